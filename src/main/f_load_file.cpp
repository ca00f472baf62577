// load_file: on a commit (event 1) asks for an SID file first and loads it with load_path. A
// cancelled dialog changes nothing: the loaded model, its load case, the solution and the view
// stay as they were. A load case changed since it was last kept is asked about first, as EXIT
// does (keep_changed_case); Cancel there changes nothing either. Returns 0.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "ui/ui.h"

#include <string>

int load_file(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path) == 0)
        return 0;
    if (asking_before_replacing_case() &&
        !keep_changed_case(panel, control, "loading another model"))
        return 0;
    load_path(path);
    return 0;
}
