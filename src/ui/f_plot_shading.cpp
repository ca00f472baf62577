// Per-point shading of a graph's point sets (depth, colours, names) and the graph's colour
// scale: kept with the plot (or the graph) in the ui layer, so both backends hold the same; the
// desktop graph draws them, the headless backend only keeps them (and the batch command's not
// even that: keeps_plot_points).
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <algorithm>
#include <cmath>

namespace {

// The point set `plot_handle` of graph (panel, control) with `count` points (or count 0);
// nullptr after a bad call has been reported.
plot_rec* point_set(const char* op, int panel, int control, int plot_handle, int count,
                    ui_panel** p, ui_ctrl** c) {
    *c = ui_ctrl_of(op, panel, control, p);
    if (!*c)
        return nullptr;
    if ((*c)->def->kind != KIND_GRAPH) {
        ui_bad_call(op, panel, control, "not a graph", UI_ERR_TYPE);
        return nullptr;
    }
    for (plot_rec& r : (*c)->plots)
        if (r.handle == plot_handle) {
            if (r.kind != PLOT_XY) {
                ui_bad_call(op, panel, control, "not a point set", UI_ERR_TYPE);
                return nullptr;
            }
            if (count != 0 && count != r.points) {
                ui_bad_call(op, panel, control, "not one value a point", UI_ERR_TYPE);
                return nullptr;
            }
            return &r;
        }
    ui_bad_call(op, panel, control, "no such plot", UI_ERR_INDEX);
    return nullptr;
}

template <class T>
int set_per_point(const char* op, int panel, int control, int plot_handle, const T* values,
                  int count, std::vector<T> plot_rec::*member) {
    ui_panel* p = nullptr;
    ui_ctrl* c = nullptr;
    if (count > 0 && !values)
        return ui_bad_call(op, panel, control, "no values", UI_ERR_TYPE);
    plot_rec* r = point_set(op, panel, control, plot_handle, count, &p, &c);
    if (!r)
        return ui_last_error();
    if (ui_backend_now().keeps_plot_points())
        (r->*member).assign(values, values + count);
    ui_backend_now().ctrl_changed(*p, *c, CH_SHADING);
    return 0;
}

} // namespace

int PlotPointsKept() {
    return ui_backend_now().keeps_plot_points() ? 1 : 0;
}

int SetPlotPointDepth(int panel, int control, int plot_handle, const double* depth, int count) {
    return set_per_point("SetPlotPointDepth", panel, control, plot_handle, depth, count,
                         &plot_rec::depth);
}

int SetPlotPointColors(int panel, int control, int plot_handle, const int* colors, int count) {
    return set_per_point("SetPlotPointColors", panel, control, plot_handle, colors, count,
                         &plot_rec::colors);
}

int SetPlotPointNames(
    int panel, int control, int plot_handle, const std::string* names, int count) {
    return set_per_point("SetPlotPointNames", panel, control, plot_handle, names, count,
                         &plot_rec::names);
}

int SetGraphColorScale(int panel, int control, double low, double high, const char* caption) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetGraphColorScale", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->def->kind != KIND_GRAPH)
        return ui_bad_call("SetGraphColorScale", panel, control, "not a graph", UI_ERR_TYPE);
    graph_scale s;
    if (caption) {
        s.shown = true;
        s.low = low;
        s.high = high;
        s.caption = caption;
    }
    if (!s.shown && !c->scale.shown)
        return 0; // nothing to take away: no redraw either
    c->scale = s;
    ui_backend_now().ctrl_changed(*p, *c, CH_SHADING);
    return 0;
}

int scale_color(double t) {
    // Stops of the scale; between them the colour goes linearly, in 16 steps over the whole.
    static const int stops[6] = {0x1A237E, 0x1E6FFF, 0x00D8E0, 0x2EDB3A, 0xFFE000, 0xE8141B};
    if (!(t > 0.0))
        t = 0.0;
    t = std::min(1.0, std::round(t * 15.0) / 15.0);
    const double at = t * 5.0;
    const int i = std::min(4, static_cast<int>(at));
    const double f = at - i;
    int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int a = (stops[i] >> shift) & 0xff, b = (stops[i + 1] >> shift) & 0xff;
        out |= static_cast<int>(std::lround(a + (b - a) * f)) << shift;
    }
    return out;
}
