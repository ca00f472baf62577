// acc_cancel: commit of the acceleration panel's cancel button (also what closing its window
// does). Hides the panel and makes the main panel usable and active again; v_acc and the main
// panel's indicators stay as they were. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int acc_cancel(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 0);
    HidePanel(model.acc_pnl);
    SetActivePanel(model.main_pnl);
    return 0;
}
