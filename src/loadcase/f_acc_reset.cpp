// acc_reset: commit of the acceleration panel's reset button. Sets the panel's nine numerics to
// 0.0; v_acc and the main panel's indicators change only with done. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int acc_reset(int, int, int event, void*, int, int) {
    static const int panel_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,
                                       ACC_DD_ALPHA, ACC_DD_BETA, ACC_DD_GAMMA,
                                       ACC_D_ALPHA,  ACC_D_BETA,  ACC_D_GAMMA};
    if (event != EVENT_COMMIT)
        return 0;
    for (int i = 0; i < 9; i++)
        SetCtrlVal(model.acc_pnl, panel_ctrls[i], 0.0);
    return 0;
}
