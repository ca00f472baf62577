// translate_view: on a changed MAIN_TRANS_X or MAIN_TRANS_Y (event 2) reads both shift
// controls and moves the drawing in place from the old shift (trans_x, trans_y) to the new
// one, keeps it and redraws. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

int translate_view(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    int nx = 0, ny = 0;
    GetCtrlVal(model.main_pnl, MAIN_TRANS_X, &nx);
    GetCtrlVal(model.main_pnl, MAIN_TRANS_Y, &ny);
    if (model.memory_flag == 1) {
        double* gx = model.plot_nodes[0].data();
        double* gy = model.plot_nodes[1].data();
        for (int n = 0; n < model.nodes_a; n++) {
            gx[n] = gx[n] - model.trans_x + nx;
            gy[n] = gy[n] - model.trans_y + ny;
        }
    }
    model.trans_x = nx;
    model.trans_y = ny;
    display_view();
    return 0;
}
