// save_case: the main panel's SAVE CASE command. Asks for a file name and writes the current
// load case (holds, loads, the signed motion shown on the main panel) as a load-case file. The
// dialog proposes "<model>_case.json" in the folder a case file was last opened or saved in,
// else beside the model (the desktop proposes the case's own file, see case_file); a name
// typed without extension gets ".json" from the dialog's filter.
#include "files/files.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "recent/recent.h"
#include "ui/ui.h"

int save_case(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || model.memory_flag != 1)
        return 0;
    std::string path;
    std::string name = proposed_name("_case.json");
    if (name.empty())
        name = "*.json";
    ProposeFile(case_file()); // the desktop offers the file the case was kept in
    if (FileSelectPopup(dialog_folder(FILE_CASE).c_str(), name.c_str(), "", "VELMORA",
                        VAL_SAVE_BUTTON, 0, 0, 1, 1, &path) == 0)
        return 0;
    std::string error;
    // Written as the report is: the old file is replaced only by a complete new one.
    if (!write_report_file(path, {format_load_case()}, &error)) {
        MessagePopup("VELMORA: ERROR", (path + ": " + error).c_str());
        return 0;
    }
    note_dialog_folder(FILE_CASE, path);
    note_case_kept(path);
    MessagePopup("VELMORA", "Load case file successfully written");
    return 0;
}
