// open_case: the main panel's OPEN CASE command. Asks for a load-case file, reads and checks it
// against the loaded model, and makes it the current load case (apply_load_case). A file of
// several named cases offers their names to choose from and applies the chosen one. On any
// error a popup names the problem, and on an error or a cancelled choice nothing changes. The
// A load case changed since it was last kept is asked about just before it would be replaced,
// as EXIT does (keep_changed_case); Cancel there changes nothing. The
// dialog opens in the folder a case file was last opened or saved in, else beside the model.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "recent/recent.h"
#include "ui/ui.h"

int open_case(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT || model.memory_flag != 1)
        return 0;
    std::string path;
    if (FileSelectPopup(dialog_folder(FILE_CASE).c_str(), "*.json", "", "VELMORA", VAL_LOAD_BUTTON,
                        0, 0, 1, 0, &path) == 0)
        return 0;
    std::string text, error;
    std::vector<named_case> cases;
    if (!read_text_file(path, &text, &error) || !parse_load_cases(text, &cases, &error)) {
        MessagePopup("VELMORA: ERROR", (path + ": " + error).c_str());
        return 0;
    }
    note_dialog_folder(FILE_CASE, path);
    int chosen = 0;
    if (!cases[0].name.empty()) { // named cases: the user picks one
        std::vector<std::string> names;
        for (const named_case& c : cases)
            names.push_back(c.name);
        if (ListSelectPopup("VELMORA", "Load case to apply:", names, &chosen) == 0)
            return 0;
    }
    if (asking_before_replacing_case() &&
        !keep_changed_case(panel, control, "opening another load case"))
        return 0;
    apply_load_case(cases[chosen].lc);
    note_case_kept(path);
    return 0;
}
