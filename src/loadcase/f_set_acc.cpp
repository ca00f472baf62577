// set_acc: commit of the main panel's SET ACC command. Fills the acceleration panel from v_acc:
// the six accelerations as stored, and the three angular velocities with the sign of the last
// commit when the main panel's indicator still holds it (its square equals the stored square),
// else as the square root of the stored square. Then opens the panel as a modal dialog over
// the dimmed main panel; the results command is left as it is. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

#include <cmath>

int set_acc(int, int, int event, void*, int, int) {
    static const int acc_ctrls[6] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,
                                     ACC_DD_ALPHA, ACC_DD_BETA, ACC_DD_GAMMA};
    static const int rate_ctrls[3] = {ACC_D_ALPHA, ACC_D_BETA, ACC_D_GAMMA};
    static const int rate_shown[3] = {MAIN_D_ALPHA, MAIN_D_BETA, MAIN_D_GAMMA};
    if (event != EVENT_COMMIT)
        return 0;
    for (int i = 0; i < 6; i++)
        SetCtrlVal(model.acc_pnl, acc_ctrls[i], model.v_acc[i]);
    for (int i = 0; i < 3; i++) {
        double square = model.v_acc[6 + i];
        double rate = std::sqrt(square);
        double signed_rate = 0.0;
        // v_acc keeps only the square; the indicator shows the signed value last committed.
        if (GetCtrlVal(model.main_pnl, rate_shown[i], &signed_rate) == 0 &&
            signed_rate * signed_rate == square)
            rate = signed_rate;
        SetCtrlVal(model.acc_pnl, rate_ctrls[i], rate);
    }
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 1);
    DisplayPanel(model.acc_pnl);
    SetActiveCtrl(model.acc_pnl, ACC_FOCUS);
    SetActivePanel(model.acc_pnl);
    return 0;
}
