// velmora: the GUI program. `velmora [FILE]` loads FILE at start as LOAD would with it chosen;
// --help and --version print and end before any display is needed. Installs the Qt backend,
// makes LOAD and OPEN CASE ask before a changed load case is lost, fits each model's first view
// and turns the view about the body's centre, then starts up and runs the
// event loop; returns the loop's result.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "ui/qt/qt_backend.h"
#include "view/view.h"

#include <string>

int main(int argc, char** argv) {
    std::string file;
    int status = gui_args(argc, argv, false, &file);
    if (status >= 0)
        return status;
    if (!qt_backend_install(argc, argv))
        return 1;
    status = gui_args(argc, argv, true, &file);
    if (status >= 0)
        return status;
    // At the desk, LOAD and OPEN CASE ask before a changed load case is given up, as EXIT does.
    ask_before_replacing_case(true);
    // The first view of a model shows all of it; a turn by the mouse keeps the body in place.
    fit_first_view(true);
    turn_about_centre(true);
    return start_up(file);
}
