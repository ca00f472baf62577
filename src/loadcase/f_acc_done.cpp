// acc_done: commit of the acceleration panel's done button. Reads the panel's nine numerics in
// the order ddX, ddY, ddZ, ddALPHA, ddBETA, ddGAMMA, dALPHA, dBETA, dGAMMA and makes them the
// reference frame's motion (store_motion: indicators, v_acc with squares and signed products).
// Closes the panel and makes the main panel usable and active. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int acc_done(int panel, int control, int event, void*, int, int) {
    static const int panel_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,
                                       ACC_DD_ALPHA, ACC_DD_BETA, ACC_DD_GAMMA,
                                       ACC_D_ALPHA,  ACC_D_BETA,  ACC_D_GAMMA};
    if (event != EVENT_COMMIT)
        return 0;
    double values[9];
    for (int i = 0; i < 9; i++) {
        values[i] = 0.0;
        GetCtrlVal(model.acc_pnl, panel_ctrls[i], &values[i]);
    }
    store_motion(values);
    // Closing the panel is what cancel does: main panel usable and active, this one hidden.
    acc_cancel(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    return 0;
}
