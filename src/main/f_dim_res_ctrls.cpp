// dim_res_ctrls: mode 2 empties the main panel (counts, file name, both lists, the node
// filter, the view and animation fields, the nine motion indicators, the view label "VIEW 4")
// and dims every
// control that needs a loaded model; mode 1 changes no value and makes the same controls
// usable again. Other modes do nothing.
#include "main/app.h"
#include "model/model.h"
#include "ui/ui.h"

namespace {

const int motion_indicators[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                  MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                  MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};

// Every control that needs a loaded model. The group captions and the motion captions are
// dimmed with their controls so the empty panel reads as inactive.
const int model_ctrls[] = {
    MAIN_NODES,      MAIN_MODES,        MAIN_SID_FILE,    MAIN_NODE_LIST,    MAIN_MODE_LIST,
    MAIN_ALPHA,      MAIN_BETA,         MAIN_GAMMA,       MAIN_ZOOM,         MAIN_TRANS_X,
    MAIN_TRANS_Y,    MAIN_VIEW,         MAIN_RESET_VIEW,  MAIN_AMPLITUDE,    MAIN_SPEED,
    MAIN_RUN_MODE,   MAIN_STOP_MODE,    MAIN_DD_X,        MAIN_DD_Y,         MAIN_DD_Z,
    MAIN_DD_ALPHA,   MAIN_DD_BETA,      MAIN_DD_GAMMA,    MAIN_D_ALPHA,      MAIN_D_BETA,
    MAIN_D_GAMMA,    MAIN_CENTER_VIEW,  MAIN_COMPUTE,     MAIN_SET_ACC,      MAIN_OPEN_CASE,
    MAIN_SAVE_CASE,  MAIN_CAP_VIEW,     MAIN_CAP_ANIM,    MAIN_CAP_DD_X,     MAIN_CAP_DD_Y,
    MAIN_CAP_DD_Z,   MAIN_CAP_DD_ALPHA, MAIN_CAP_DD_BETA, MAIN_CAP_DD_GAMMA, MAIN_CAP_D_ALPHA,
    MAIN_CAP_D_BETA, MAIN_CAP_D_GAMMA,  MAIN_CHECK,       MAIN_NODE_FILTER,  MAIN_FIT_VIEW, MAIN_AUTO_AMPLITUDE, MAIN_SHOW_NAMES,
};

void set_dimmed(int dimmed) {
    for (int id : model_ctrls)
        SetCtrlAttribute(model.main_pnl, id, ATTR_DIMMED, dimmed);
}

} // namespace

void dim_res_ctrls(int mode) {
    const int p = model.main_pnl;
    if (mode == 2) {
        SetCtrlVal(p, MAIN_NODES, "");
        SetCtrlVal(p, MAIN_MODES, "");
        SetCtrlVal(p, MAIN_SID_FILE, "");
        SetCtrlVal(p, MAIN_ZOOM, 1.0);
        SetCtrlVal(p, MAIN_AMPLITUDE, 1.0);
        SetCtrlVal(p, MAIN_TRANS_Y, 0);
        SetCtrlVal(p, MAIN_TRANS_X, 0);
        SetCtrlVal(p, MAIN_GAMMA, 0.0);
        SetCtrlVal(p, MAIN_BETA, 0.0);
        SetCtrlVal(p, MAIN_ALPHA, 0.0);
        SetCtrlVal(p, MAIN_SPEED, 1.0);
        SetCtrlVal(p, MAIN_NODE_FILTER, ""); // the emptied list shows every row again
        ClearListCtrl(p, MAIN_NODE_LIST);
        ClearListCtrl(p, MAIN_MODE_LIST);
        SetCtrlAttribute(p, MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 4");
        for (int id : motion_indicators)
            SetCtrlVal(p, id, 0.0);
        set_dimmed(1);
    } else if (mode == 1) {
        set_dimmed(0);
    }
}
