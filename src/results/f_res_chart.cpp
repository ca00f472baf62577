// The results panel's chart: res_draw_chart draws it for the current solution (bars in the
// order RES_CHART_BY_RANK asks for, the truncation curve with TOLERANCE and k*); res_chart
// turns a click on a bar into the choice of that bar's mode in the main panel's mode list;
// res_chart_order redraws after the order changed.
#include "results/results.h"
#include "ui/ui.h"

static bool by_rank() {
    int on = 0;
    GetCtrlVal(model.res_pnl, RES_CHART_BY_RANK, &on);
    return on != 0;
}

void res_draw_chart() {
    double tolerance = 1.0;
    GetCtrlVal(model.res_pnl, RES_TOLERANCE, &tolerance);
    chart_options o = res_curve().options ? res_curve().options(tolerance) : chart_options();
    o.by_rank = by_rank();
    SetChartData(model.res_pnl, RES_CHART, results_chart(model, mode_list_labels(), o));
}

int res_chart(int, int, int event, void*, int position, int) {
    if (event != EVENT_COMMIT)
        return 0;
    int mode = chart_bar_mode(model, by_rank(), position);
    if (mode >= 1)
        SetCtrlIndex(model.main_pnl, MAIN_MODE_LIST, mode - 1);
    return 0;
}

int res_chart_order(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT)
        res_draw_chart();
    return 0;
}
