// fit_view: the FIT VIEW command (event 1) and the routine behind it. Zooms and centres so that
// every slot of the drawing (the nodes and the frame's origin, as drawn now) fits the graph area
// less the fitting margin: ZOOM is set to the largest value of two decimals that fits (within its
// range) and zoom_view applies it, then both shift fields move the box's centre to the area's
// centre (shift_view). The fields show what was used. Does nothing without a model or for a
// drawing of a single point.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

namespace {

struct box {
    double xmin, xmax, ymin, ymax;
};

box drawn_box() {
    box b{model.plot_nodes[0][0], model.plot_nodes[0][0], model.plot_nodes[1][0],
          model.plot_nodes[1][0]};
    for (int n = 0; n < model.nodes_a; n++) {
        b.xmin = std::fmin(b.xmin, model.plot_nodes[0][n]);
        b.xmax = std::fmax(b.xmax, model.plot_nodes[0][n]);
        b.ymin = std::fmin(b.ymin, model.plot_nodes[1][n]);
        b.ymax = std::fmax(b.ymax, model.plot_nodes[1][n]);
    }
    return b;
}

} // namespace

void fit_whole_view() {
    if (model.memory_flag != 1 || model.nodes_a < 1)
        return;
    box b = drawn_box();
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    const double factor = std::fmin(490.0 / w, 405.0 / h); // the area less the margin of 40
    if (std::isfinite(factor) && factor > 0.0) {
        double zoom = std::floor(model.f_zoom * factor * 100.0) / 100.0;
        zoom = std::fmax(0.01, std::fmin(1000.0, zoom));
        if (zoom != model.f_zoom) {
            SetCtrlVal(model.main_pnl, MAIN_ZOOM, zoom);
            zoom_view(model.main_pnl, MAIN_ZOOM, EVENT_VAL_CHANGED, nullptr, 0, 0);
        }
        b = drawn_box();
    }
    shift_view(model.trans_x + (530.0 - b.xmax - b.xmin) / 2.0,
               model.trans_y + (445.0 - b.ymax - b.ymin) / 2.0);
}

int fit_view(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT)
        fit_whole_view();
    return 0;
}
