// check_close (commit of CHECK_CLOSE, or closing the window): empties the check panel's lists
// and title, hides it, undims the main panel and makes it active again. Returns 0.
#include "check/check.h"
#include "ui/ui.h"

int check_close(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    const int p = model.check_pnl;
    ClearListCtrl(p, CHECK_LIST);
    ClearListCtrl(p, CHECK_FREQ_LIST);
    ClearListCtrl(p, CHECK_MODES_LIST);
    SetCtrlVal(p, CHECK_TITLE, "");
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 0);
    HidePanel(p);
    SetActivePanel(model.main_pnl);
    return 0;
}
