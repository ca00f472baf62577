// The results panel's truncation curve: made once when the panel opens on a solution, read by
// the chart and the modes-to-keep field, dropped when the panel closes.
#include "results/results.h"
#include "ui/ui.h"

static std::vector<truncation_point> kept;

void res_compute_curve() {
    double tolerance = 1.0;
    GetCtrlVal(model.res_pnl, RES_TOLERANCE, &tolerance);
    solution_curve(tolerance, &kept);
}

void res_forget_curve() {
    std::vector<truncation_point>().swap(kept);
}

const std::vector<truncation_point>& res_curve() {
    return kept;
}
