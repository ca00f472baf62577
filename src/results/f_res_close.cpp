// res_close (commit): closes the results panel: empties its eight lists and its chart (ending
// an animation that the panel started), sets RES_LIMIT back to 0.0 and res_node to node 0,
// undims the main panel, hides the results panel and makes the main panel active again.
// Returns 0.
#include "results/results.h"
#include "ui/ui.h"

int res_close(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    const int p = model.res_pnl;
    static const int lists[] = {RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,   RES_LIST_RX,
                                RES_LIST_RY, RES_LIST_RZ, RES_NODE_LIST, RES_OVERALL_LIST};
    for (int list : lists)
        ClearListCtrl(p, list);
    res_stop_animation();
    SetChartData(p, RES_CHART, chart_data());
    SetCtrlVal(p, RES_LIMIT, 0.0);
    model.res_node = 0;
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 0);
    HidePanel(p);
    SetActivePanel(model.main_pnl);
    return 0;
}
