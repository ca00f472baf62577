// zoom_view: on a changed MAIN_ZOOM (event 2) rescales the drawing about the shift point
// (trans_x, trans_y) from the old factor f_zoom to the new one, in place in plot_nodes, keeps
// the new factor and redraws. The triad is not touched. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

int zoom_view(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    double v = 1.0;
    GetCtrlVal(model.main_pnl, MAIN_ZOOM, &v);
    if (model.memory_flag == 1) {
        const double tx = model.trans_x;
        const double ty = model.trans_y;
        double* gx = model.plot_nodes[0].data();
        double* gy = model.plot_nodes[1].data();
        for (int n = 0; n < model.nodes_a; n++) {
            gx[n] = (gx[n] - tx) / model.f_zoom * v + tx;
            gy[n] = (gy[n] - ty) / model.f_zoom * v + ty;
        }
    }
    model.f_zoom = v;
    display_view();
    return 0;
}
