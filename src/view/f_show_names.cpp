// show_names: SHOW NAMES on commit redraws the structure (with a model), which then writes the
// nodes' names beside their markers or no longer does. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

int show_names(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT && model.memory_flag == 1)
        display_view();
    return 0;
}
