// node_cancel: commit of the node panel's cancel button (also what closing its window does).
// Hides the panel and makes the main panel usable and active again; the model and the node's
// row stay as they were, and the results command stays dimmed. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int node_cancel(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 0);
    HidePanel(model.node_pnl);
    SetActivePanel(model.main_pnl);
    return 0;
}
