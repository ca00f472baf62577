// reset_view: on a commit (event 1) returns the view to the identity rotation and shift 0,
// zeroes the stored angles (the angle controls keep what they show), writes 0 into the shift
// controls, labels MAIN_VIEW "VIEW 4" and reprojects and redraws through rotate_view. The
// zoom is not touched. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

int reset_view(int panel, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    model.trans_x = 0;
    model.trans_y = 0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            model.m_rot[i][j] = i == j ? 1.0 : 0.0;
    model.alpha = 0.0;
    model.beta = 0.0;
    model.gamma = 0.0;
    SetCtrlVal(model.main_pnl, MAIN_TRANS_X, 0);
    SetCtrlVal(model.main_pnl, MAIN_TRANS_Y, 0);
    SetCtrlAttribute(model.main_pnl, MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 4");
    rotate_view(panel, MAIN_RESET_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    return 0;
}
