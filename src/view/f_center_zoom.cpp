// center_zoom: the box of the drawing in graph units, every slot widened by its deflection in
// the selected mode (MAIN_MODE_LIST) at the amplitude of MAIN_AMPLITUDE, rotated but not
// scaled. Mode 0 shifts the drawing by whole units so that the box's centre lands at the
// middle of the 530 x 445 graph area, redraws and shows the new shift; mode 1 sets zoom_bas
// so that the box fits the area less a margin of 40; any other mode changes nothing.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

// The centring shift, truncated toward zero. A body with an infinite or undefined coordinate
// has no centre: it is not moved. The shift is held so that the view's total shift stays
// within the range of the shift controls.
static int centring_shift(double half, int trans) {
    const double limit = 1000000.0;
    if (!std::isfinite(half))
        return 0;
    double shift = std::trunc(half);
    if (trans + shift > limit)
        shift = limit - trans;
    if (trans + shift < -limit)
        shift = -limit - trans;
    return static_cast<int>(shift);
}

void center_zoom(int mode) {
    if (model.memory_flag != 1)
        return;
    double a = 0.0;
    int m = 0;
    GetCtrlVal(model.main_pnl, MAIN_AMPLITUDE, &a);
    GetCtrlVal(model.main_pnl, MAIN_MODE_LIST, &m);
    if (m < 0 || m >= model.modes_a)
        return;

    double* gx = model.plot_nodes[0].data();
    double* gy = model.plot_nodes[1].data();
    const double* f0 = model.phi_nodes[0][m].data();
    const double* f1 = model.phi_nodes[1][m].data();
    const double* f2 = model.phi_nodes[2][m].data();
    const double(*r)[3] = model.m_rot;
    double xmin = gx[0], xmax = gx[0], ymin = gy[0], ymax = gy[0];
    for (int n = 0; n < model.nodes_a; n++) {
        double dx = (f0[n] * r[0][0] + f1[n] * r[1][0] - f2[n] * r[2][0]) * a;
        double dy = (f0[n] * r[0][1] + f1[n] * r[1][1] - f2[n] * r[2][1]) * a;
        // The box holds both extremes of the swing, whichever sign the deflection has.
        const double xs[2] = {gx[n] - dx, gx[n] + dx};
        const double ys[2] = {gy[n] - dy, gy[n] + dy};
        for (int k = 0; k < 2; k++) {
            if (xs[k] < xmin)
                xmin = xs[k];
            if (xs[k] > xmax)
                xmax = xs[k];
            if (ys[k] < ymin)
                ymin = ys[k];
            if (ys[k] > ymax)
                ymax = ys[k];
        }
    }

    if (mode == 0) {
        const int ox = centring_shift((530.0 - xmax - xmin) / 2.0, model.trans_x);
        const int oy = centring_shift((445.0 - ymax - ymin) / 2.0, model.trans_y);
        for (int n = 0; n < model.nodes_a; n++) {
            gx[n] += ox;
            gy[n] += oy;
        }
        display_view();
        model.trans_x += ox;
        model.trans_y += oy;
        SetCtrlVal(model.main_pnl, MAIN_TRANS_X, model.trans_x);
        SetCtrlVal(model.main_pnl, MAIN_TRANS_Y, model.trans_y);
    } else if (mode == 1) {
        const double fx = 490 / (xmax - xmin);
        const double fy = 405 / (ymax - ymin);
        const double f = fy > fx ? fx : fy;
        // A single point without deflection has no extent: keep the scale it has.
        if (std::isfinite(f))
            model.zoom_bas = f;
    }
}
