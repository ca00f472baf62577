// zoom_view_about: zooms by 1.25 per wheel step about the graph point (x, y): ZOOM gets the new
// factor (to its 0.01, within its range) through zoom_view, which scales about the shift point,
// then the shift moves the point that was at (x, y) back there (to the nearest whole unit)
// through shift_view. The point under the pointer so stays under it.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

void zoom_view_about(double x, double y, double steps) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(steps) || steps == 0.0)
        return;
    double old = 1.0;
    GetCtrlVal(model.main_pnl, MAIN_ZOOM, &old);
    double z = std::round(old * std::pow(1.25, steps) * 100.0) / 100.0;
    if (z == old) // the smallest zooms move by the field's last digit
        z = old + (steps > 0 ? 0.01 : -0.01);
    z = std::fmax(0.01, std::fmin(1000.0, z));
    if (z == old || model.f_zoom == 0.0)
        return;
    // zoom_view scales about the shift point T by k: the point at P moves to T + (P - T) k.
    const double k = z / model.f_zoom;
    const double tx = model.trans_x, ty = model.trans_y;
    SetCtrlVal(model.main_pnl, MAIN_ZOOM, z);
    zoom_view(model.main_pnl, MAIN_ZOOM, EVENT_VAL_CHANGED, nullptr, 0, 0);
    shift_view(tx + (x - tx) * (1.0 - k), ty + (y - ty) * (1.0 - k));
}
