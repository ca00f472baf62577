// exit_programme: on a commit (event 1) leaves the program. When the load case changed since it
// was last kept (loaded with its model, opened or saved), the user is asked first
// (keep_changed_case): Save (leaving only once it was written), Discard, or Cancel (or closing
// the question: stay). Then releases the model and the solution and ends the process at once
// with exit status 1. Returns 0 otherwise.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "ui/ui.h"

int exit_programme(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    if (!keep_changed_case(panel, control, "leaving"))
        return 0;
    free_memory();
    free_sol();
    ExitProcess(1);
}
