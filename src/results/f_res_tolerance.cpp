// res_tolerance (commit of RES_TOLERANCE): the modes to keep for the new tolerance: k*, the
// smallest k whose truncation error is within it, and S_{k*}, shown in RES_KEEP and marked on
// the chart. keep_text and curve_chart_options say it for any curve (the panel's and a file's).
#include "results/results.h"
#include "ui/ui.h"

#include <limits>

std::string keep_text(const std::vector<truncation_point>& curve, double tolerance) {
    if (curve.empty())
        return "no truncation error (no solved deflection)";
    case_result r;
    study_keep(curve, tolerance, &r);
    if (r.keep == 0)
        return "no mode set meets the tolerance";
    std::string s;
    AppendPrintf(&s, "k* = %d: ", r.keep);
    for (size_t i = 0; i < r.keep_modes.size(); i++)
        AppendPrintf(&s, "%s%d", i ? " " : "", r.keep_modes[i]);
    AppendPrintf(&s, " (e = %.3g %%)", 100.0 * curve[r.keep - 1].error);
    return s;
}

chart_options curve_chart_options(const std::vector<truncation_point>& curve, double tolerance) {
    chart_options o;
    o.tolerance = tolerance;
    for (const truncation_point& p : curve)
        o.error.push_back(p.has_error ? p.error : std::numeric_limits<double>::quiet_NaN());
    case_result r;
    study_keep(curve, tolerance, &r);
    o.keep = r.keep;
    return o;
}

int res_tolerance(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || !solution_usable(model))
        return 0;
    double tolerance = 1.0;
    GetCtrlVal(model.res_pnl, RES_TOLERANCE, &tolerance);
    SetCtrlVal(model.res_pnl, RES_KEEP, keep_text(res_curve(), tolerance));
    res_draw_chart();
    return 0;
}
