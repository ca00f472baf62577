// rotate_view: on a changed angle (event 2) turns the view by the change of that angle, the
// increment multiplied onto m_rot from the left; with any other control it only reprojects.
// Rewrites rows 0 and 1 of plot_nodes from pos_nodes (z reversed), redraws the axis triad
// (lettered x, y, z) in MAIN_AXES and the structure in MAIN_GRAPH. Angles come from the
// controls in degrees and are kept in alpha, beta, gamma in radians. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.141592653589793;

// Reads the angle control in degrees, returns the change against `stored` (radians) and
// stores the new angle there.
double angle_change(int control, double* stored) {
    double v = 0.0;
    GetCtrlVal(model.main_pnl, control, &v);
    double a = pi * v / 180.0;
    double d = a - *stored;
    *stored = a;
    return d;
}

} // namespace

int rotate_view(int, int control, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    double r[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    if (control == MAIN_ALPHA) {
        double d = angle_change(MAIN_ALPHA, &model.alpha);
        r[1][1] = std::cos(d);
        r[1][2] = -std::sin(d);
        r[2][1] = std::sin(d);
        r[2][2] = std::cos(d);
    } else if (control == MAIN_BETA) {
        double d = angle_change(MAIN_BETA, &model.beta);
        r[0][0] = std::cos(d);
        r[0][2] = std::sin(d);
        r[2][0] = -std::sin(d);
        r[2][2] = std::cos(d);
    } else if (control == MAIN_GAMMA) {
        double d = angle_change(MAIN_GAMMA, &model.gamma);
        r[0][0] = std::cos(d);
        r[0][1] = -std::sin(d);
        r[1][0] = std::sin(d);
        r[1][1] = std::cos(d);
    }

    double m[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = r[i][0] * model.m_rot[0][j] + r[i][1] * model.m_rot[1][j] +
                      r[i][2] * model.m_rot[2][j];

    // Without tables (no model, or a load that ended without one) there is nothing to project.
    if (model.memory_flag == 1) {
        const double s = model.zoom_bas * model.f_zoom;
        const double* px = model.pos_nodes[0].data();
        const double* py = model.pos_nodes[1].data();
        const double* pz = model.pos_nodes[2].data();
        double* gx = model.plot_nodes[0].data();
        double* gy = model.plot_nodes[1].data();
        for (int n = 0; n < model.nodes_a; n++) {
            double p0 = px[n], p1 = py[n], p2 = -pz[n];
            gx[n] = (m[0][0] * p0 + m[1][0] * p1 + m[2][0] * p2) * s + model.trans_x;
            gy[n] = (m[0][1] * p0 + m[1][1] * p1 + m[2][1] * p2) * s + model.trans_y;
        }
    }

    // The triad: the model's axes, 30 units long in the reversed-z space, from (40, 40).
    static const double triad[3][3] = {{30.0, 0.0, 0.0}, {0.0, 30.0, 0.0}, {0.0, 0.0, -30.0}};
    static const int colour[3] = {0x000000, 0xFF0000, 0x00FF00};
    int end_x[3], end_y[3];
    for (int i = 0; i < 3; i++) {
        const double* t = triad[i];
        end_x[i] = static_cast<int>(m[0][0] * t[0] + m[1][0] * t[1] + m[2][0] * t[2] + 40.0);
        end_y[i] = static_cast<int>(m[0][1] * t[0] + m[1][1] * t[1] + m[2][1] * t[2] + 40.0);
    }

    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            model.m_rot[i][j] = m[i][j];

    // Each axis is lettered a little beyond its end, on its line (the letter's middle there),
    // kept inside the 80 x 80 units of the triad's graph.
    static const char* const letter[3] = {"x", "y", "z"};
    auto inside = [](double v) { return std::min(std::max(v, 6.0), 74.0); };
    DeleteGraphPlot(model.main_pnl, MAIN_AXES, -1, 1);
    for (int i = 0; i < 3; i++)
        PlotLine(model.main_pnl, MAIN_AXES, 40.0, 40.0, end_x[i], end_y[i], colour[i]);
    for (int i = 0; i < 3; i++)
        PlotText(model.main_pnl, MAIN_AXES, inside(40.0 + (end_x[i] - 40.0) * 1.25) - 3.0,
                 inside(40.0 + (end_y[i] - 40.0) * 1.25), letter[i], colour[i]);
    display_view();
    return 0;
}
