// SetChartData: replaces what a chart control shows; the backend redraws it. A chart whose
// per-position series do not fit its bars is a bad call.
#include "ui/chart_data.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

int SetChartData(int panel, int control, const chart_data& data) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetChartData", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->def->kind != KIND_CHART)
        return ui_bad_call("SetChartData", panel, control, "not a chart", UI_ERR_TYPE);
    const size_t n = data.bars.size();
    if (data.bar_labels.size() != n || data.bar_tips.size() != n ||
        (!data.line.empty() && data.line.size() != n) ||
        (!data.curve.empty() && data.curve.size() != n) || data.mark < 0 ||
        data.mark > static_cast<int>(n))
        return ui_bad_call("SetChartData", panel, control, "series do not fit", UI_ERR_TYPE);
    c->chart = data;
    ui_backend_now().ctrl_changed(*p, *c, CH_PLOTS);
    return 0;
}
