// velmora: the GUI program. It takes no arguments: everything is chosen in its panels.
// Installs the Qt backend, then starts up and runs the event loop; returns the loop's result.
#include "main/app.h"
#include "ui/qt/qt_backend.h"

int main(int argc, char** argv) {
    if (!qt_backend_install(argc, argv))
        return 1;
    return start_up();
}
