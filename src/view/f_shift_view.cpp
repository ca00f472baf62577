// shift_view: sets SHIFT X and SHIFT Y to (tx, ty) as the fields hold them (whole units within
// their range) and moves the drawing there through translate_view, as typing the values would;
// nothing when both keep their values. A right or middle drag in the graph shifts this way.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

static int shift_in_range(double v) {
    return static_cast<int>(std::fmax(-1000000.0, std::fmin(1000000.0, std::round(v))));
}

void shift_view(double tx, double ty) {
    if (!std::isfinite(tx) || !std::isfinite(ty))
        return;
    const int nx = shift_in_range(tx), ny = shift_in_range(ty);
    int ox = 0, oy = 0;
    GetCtrlVal(model.main_pnl, MAIN_TRANS_X, &ox);
    GetCtrlVal(model.main_pnl, MAIN_TRANS_Y, &oy);
    if (nx == ox && ny == oy)
        return;
    SetCtrlVal(model.main_pnl, MAIN_TRANS_X, nx);
    SetCtrlVal(model.main_pnl, MAIN_TRANS_Y, ny);
    translate_view(model.main_pnl, MAIN_TRANS_X, EVENT_VAL_CHANGED, nullptr, 0, 0);
}
