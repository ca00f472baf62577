// center_view: on a commit (event 1) centres the drawing in the graph (center_zoom(0)).
// Returns 0.
#include "ui/ui.h"
#include "view/view.h"

int center_view(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT)
        center_zoom(0);
    return 0;
}
