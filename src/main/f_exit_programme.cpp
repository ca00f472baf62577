// exit_programme: on a commit (event 1) releases the model and the solution and ends the
// process at once with exit status 1; nothing is saved on the way out. Returns 0 otherwise.
#include "main/app.h"
#include "model/model.h"
#include "ui/ui.h"

int exit_programme(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    free_memory();
    free_sol();
    ExitProcess(1);
}
