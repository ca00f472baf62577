// save_case: the main panel's SAVE CASE command. Asks for a file name and writes the current
// load case (holds, loads, the signed motion shown on the main panel) as a load-case file.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "results/results.h"
#include "ui/ui.h"

int save_case(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || model.memory_flag != 1)
        return 0;
    std::string path;
    if (FileSelectPopup("", "*.json", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path) == 0)
        return 0;
    std::string error;
    // Written as the report is: the old file is replaced only by a complete new one.
    if (!write_report_file(path, {format_load_case()}, &error)) {
        MessagePopup("VELMORA: ERROR", (path + ": " + error).c_str());
        return 0;
    }
    MessagePopup("VELMORA", "Load case file successfully written");
    return 0;
}
