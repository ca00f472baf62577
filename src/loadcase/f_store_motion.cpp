// store_motion: makes the reference frame's motion `values` (ddX, ddY, ddZ, ddALPHA, ddBETA,
// ddGAMMA, dALPHA, dBETA, dGAMMA, angular velocities signed): each is shown on its main-panel
// indicator and kept in v_acc[0..8]; then v_acc[9..11] get the products dALPHA*dBETA,
// dBETA*dGAMMA, dGAMMA*dALPHA of the signed values, and v_acc[6..8] are squared in place.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

void store_motion(const double values[9]) {
    static const int main_ctrls[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                      MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                      MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};
    double* v = model.v_acc;
    for (int i = 0; i < 9; i++) {
        SetCtrlVal(model.main_pnl, main_ctrls[i], values[i]);
        v[i] = values[i];
    }
    v[9] = v[6] * v[7];
    v[10] = v[7] * v[8];
    v[11] = v[8] * v[6];
    v[6] = v[6] * v[6];
    v[7] = v[7] * v[7];
    v[8] = v[8] * v[8];
}
