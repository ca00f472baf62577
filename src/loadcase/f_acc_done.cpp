// acc_done: commit of the acceleration panel's done button. For the nine values in the order
// ddX, ddY, ddZ, ddALPHA, ddBETA, ddGAMMA, dALPHA, dBETA, dGAMMA: read the panel's numeric,
// show it on the main panel's indicator and store it in v_acc[0..8]; then v_acc[9..11] get the
// products dALPHA*dBETA, dBETA*dGAMMA, dGAMMA*dALPHA of the signed values, and v_acc[6..8] are
// squared in place. Closes the panel and makes the main panel usable and active. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int acc_done(int panel, int control, int event, void*, int, int) {
    static const int panel_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,
                                       ACC_DD_ALPHA, ACC_DD_BETA, ACC_DD_GAMMA,
                                       ACC_D_ALPHA,  ACC_D_BETA,  ACC_D_GAMMA};
    static const int main_ctrls[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                      MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                      MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};
    if (event != EVENT_COMMIT)
        return 0;
    double* v = model.v_acc;
    for (int i = 0; i < 9; i++) {
        double value = 0.0;
        GetCtrlVal(model.acc_pnl, panel_ctrls[i], &value);
        SetCtrlVal(model.main_pnl, main_ctrls[i], value);
        v[i] = value;
    }
    v[9] = v[6] * v[7];
    v[10] = v[7] * v[8];
    v[11] = v[8] * v[6];
    v[6] = v[6] * v[6];
    v[7] = v[7] * v[7];
    v[8] = v[8] * v[8];
    // Closing the panel is what cancel does: main panel usable and active, this one hidden.
    acc_cancel(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    return 0;
}
