// res_tolerance and res_keep_refresh: the modes to keep for the solution shown in the results
// panel. res_keep_refresh (called when the panel opens) computes the truncation curve of the
// solution, from the load case it was computed with, unless the curve is wanted only on demand
// (res_keep_on_open(false)): then the panel opens without it. res_tolerance (value changed of
// RES_TOLERANCE) takes k* and S_{k*} from that curve for the tolerance now set, computing it
// first when there is none, and shows them in RES_KEEP as "k* = <k> of <M>: <modes> (error <e>
// %)". res_keep_forget drops the curve and empties RES_KEEP. Return 0.
#include "results/results.h"
#include "study/study.h"
#include "ui/ui.h"

#include <cstdio>
#include <new>

namespace {

struct keep_cache {
    bool valid = false;
    case_result r;
};

keep_cache& cache() {
    static keep_cache c;
    return c;
}

bool& curve_on_open() {
    static bool on = true;
    return on;
}

void compute_curve() {
    keep_cache& c = cache();
    c.r = case_result();
    c.valid = study_solution(1.0, &c.r, "SHOW RESULTS") == 1;
}

std::string keep_text(double tolerance) {
    keep_cache& c = cache();
    if (!c.valid || c.r.status != CASE_SOLVED)
        return "";
    study_keep(c.r.curve, tolerance, &c.r);
    if (c.r.keep == 0)
        return "no mode set meets it (no deflection)";
    std::string text =
        "k* = " + std::to_string(c.r.keep) + " of " + std::to_string(c.r.curve.size()) + ":";
    for (int m : c.r.keep_modes)
        text += " " + std::to_string(m);
    char e[48];
    std::snprintf(e, sizeof e, " (error %.3g %%)", 100.0 * c.r.curve[c.r.keep - 1].error);
    return text + e;
}

// RES_KEEP, and the chart that draws the curve with the tolerance and k*.
void show_keep() {
    const int p = model.res_pnl;
    double tolerance = 1.0;
    GetCtrlVal(p, RES_TOLERANCE, &tolerance);
    SetCtrlVal(p, RES_KEEP, keep_text(tolerance));
    res_draw_chart();
}

} // namespace

const std::vector<truncation_point>& res_keep_curve() {
    static const std::vector<truncation_point> none;
    return cache().valid && cache().r.status == CASE_SOLVED ? cache().r.curve : none;
}

void res_keep_on_open(bool on) {
    curve_on_open() = on;
}

static void refresh(bool compute) {
    try {
        if (compute)
            compute_curve();
        else
            cache() = keep_cache();
    } catch (const std::bad_alloc&) {
        cache() = keep_cache();
    }
    show_keep();
}

void res_keep_refresh() {
    refresh(curve_on_open());
}

void res_keep_forget() {
    cache() = keep_cache();
    SetCtrlVal(model.res_pnl, RES_KEEP, "");
}

int res_tolerance(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    if (!cache().valid)
        refresh(true);
    else
        show_keep();
    return 0;
}
