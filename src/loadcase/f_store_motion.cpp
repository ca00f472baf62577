// store_motion: makes the reference frame's motion `values` (ddX, ddY, ddZ, ddALPHA, ddBETA,
// ddGAMMA, dALPHA, dBETA, dGAMMA, angular velocities signed): each is shown on its main-panel
// indicator, and v_acc is made from them by motion_products.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

void store_motion(const double values[9]) {
    static const int main_ctrls[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                      MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                      MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};
    for (int i = 0; i < 9; i++)
        SetCtrlVal(model.main_pnl, main_ctrls[i], values[i]);
    motion_products(values, model.v_acc);
}
