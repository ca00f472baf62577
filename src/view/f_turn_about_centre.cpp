// turn_about_centre and centre_on_screen: whether a turn by the mouse keeps the centre of the
// body's box where it is on screen (on in the desktop program, off by default), and where that
// centre is drawn now. The box is that of the file nodes' undeflected positions; its centre is
// projected as a node is (rotation, scale, shift).
#include "model/model.h"
#include "view/view.h"

#include <cmath>

static bool about_centre = false;

void turn_about_centre(bool on) {
    about_centre = on;
}

bool turning_about_centre() {
    return about_centre;
}

bool centre_on_screen(double* x, double* y) {
    const int nodes = model.nodes_a - 1; // the file nodes, without the frame's origin
    if (model.memory_flag != 1 || nodes < 1)
        return false;
    double lo[3], hi[3];
    for (int i = 0; i < 3; i++)
        lo[i] = hi[i] = model.pos_nodes[i][0];
    for (int n = 1; n < nodes; n++)
        for (int i = 0; i < 3; i++) {
            lo[i] = std::fmin(lo[i], model.pos_nodes[i][n]);
            hi[i] = std::fmax(hi[i], model.pos_nodes[i][n]);
        }
    const double p[3] = {(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, -(lo[2] + hi[2]) / 2.0};
    const double s = model.zoom_bas * model.f_zoom;
    *x = (model.m_rot[0][0] * p[0] + model.m_rot[1][0] * p[1] + model.m_rot[2][0] * p[2]) * s +
         model.trans_x;
    *y = (model.m_rot[0][1] * p[0] + model.m_rot[1][1] * p[1] + model.m_rot[2][1] * p[2]) * s +
         model.trans_y;
    return std::isfinite(*x) && std::isfinite(*y);
}
