// turn_view: sets an angle field (MAIN_ALPHA, MAIN_BETA or MAIN_GAMMA) to `degrees` as the
// field holds it (to 0.1 degree, kept within +-360) and turns the view by the change through
// rotate_view, as typing that value would; nothing when the field keeps its value. A drag in
// the graph and the arrow keys turn the view this way, so the fields show what they did.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

void turn_view(int control, double degrees) {
    if (!std::isfinite(degrees))
        return;
    double v = std::fmod(degrees, 360.0); // a whole turn more or less is the same view
    if (v != degrees && std::abs(degrees) <= 360.0)
        v = degrees;
    v = std::round(v * 10.0) / 10.0;
    double now = 0.0;
    GetCtrlVal(model.main_pnl, control, &now);
    if (v == now)
        return;
    SetCtrlVal(model.main_pnl, control, v);
    rotate_view(model.main_pnl, control, EVENT_VAL_CHANGED, nullptr, 0, 0);
}
