// load_file: on a commit (event 1) asks for an SID file first and loads it with load_path. A
// cancelled dialog changes nothing: the loaded model, its load case, the solution and the view
// stay as they were. Returns 0.
#include "main/app.h"
#include "ui/ui.h"

#include <string>

int load_file(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path) == 0)
        return 0;
    load_path(path);
    return 0;
}
