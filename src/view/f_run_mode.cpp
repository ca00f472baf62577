// run_mode: the mode-shape animation, bound to MAIN_RUN_MODE (start) and MAIN_STOP_MODE (stop).
// On commit, the start button sets mode_flag and swings every node about its rest position
// along the selected mode's translational shape, one frame per pass, polling the mode, the
// amplitude and the speed and handling pending events between frames; the stop button (or a
// load) clears mode_flag. With AUTO AMPLITUDE checked, the amplitude is set (and shown) so
// that the mode's largest deflection is 10 % of the body's size (auto_amplitude). Each frame
// colours the nodes by their deflection (show_deflection); the closing redraw reprojects the
// body at rest, uncoloured. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

// The deflected shape of mode m at s times its amplitude, projected as the view projects the
// rest position: graph x and y into rows 0 and 1 of plot_nodes, for every slot.
static void project_deflected(int m, double s) {
    const int n = model.nodes_a;
    const double* px = model.pos_nodes[0].data();
    const double* py = model.pos_nodes[1].data();
    const double* pz = model.pos_nodes[2].data();
    const double* fx = model.phi_nodes[0][m].data();
    const double* fy = model.phi_nodes[1][m].data();
    const double* fz = model.phi_nodes[2][m].data();
    double* gx = model.plot_nodes[0].data();
    double* gy = model.plot_nodes[1].data();
    const double(&r)[3][3] = model.m_rot;
    const double zb = model.zoom_bas;
    const double fz_user = model.f_zoom;
    const double tx = model.trans_x;
    const double ty = model.trans_y;
    for (int k = 0; k < n; k++) {
        const double X = px[k] + fx[k] * s;
        const double Y = py[k] + fy[k] * s;
        const double Z = pz[k] + fz[k] * s;
        gx[k] = (r[0][0] * X + r[1][0] * Y - r[2][0] * Z) * zb * fz_user + tx;
        gy[k] = (r[0][1] * X + r[1][1] * Y - r[2][1] * Z) * zb * fz_user + ty;
    }
}

// A frame may read the tables only while a whole model is loaded and the mode index names one
// of its modes (an empty mode list gives -1). The table shapes are checked too, so a frame can
// never index past a row whatever the counts say.
static bool frame_can_draw(int m) {
    if (model.memory_flag != 1 || m < 0 || m >= model.modes_a || model.nodes_a < 1)
        return false;
    const size_t n = static_cast<size_t>(model.nodes_a);
    if (model.pos_nodes.size() < 3 || model.plot_nodes.size() < 2 || model.phi_nodes.size() < 3)
        return false;
    for (int d = 0; d < 3; d++) {
        if (model.pos_nodes[d].size() < n || model.phi_nodes[d].size() <= size_t(m) ||
            model.phi_nodes[d][m].size() < n)
            return false;
    }
    return model.plot_nodes[0].size() >= n && model.plot_nodes[1].size() >= n;
}

// The closing redraw reads the tables through the view. A load that interrupted the run and
// ended without a usable model (dialog cancelled, file rejected) has released them or left
// them half read, and has left the model-dependent controls dimmed: skip the redraw then.
static bool model_usable(int panel) {
    if (model.memory_flag != 1)
        return false;
    int dimmed = 1;
    if (GetCtrlAttribute(panel, MAIN_RUN_MODE, ATTR_DIMMED, &dimmed) < 0)
        return false;
    return dimmed == 0;
}

// The speed's lowest value: its control's minimum, which keeps the frame delay finite.
static double speed_floor() {
    const ctrl_def* d = find_ctrl_def(MAIN_SPEED);
    return d && d->min > 0.0 ? d->min : 0.05;
}

int run_mode(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2) {
    (void)callback_data;
    (void)event_data1;
    (void)event_data2;
    if (event != EVENT_COMMIT)
        return 0;
    double phase = 0.0;
    int auto_mode = -1; // the mode whose automatic amplitude auto_value is
    double auto_value = 0.0;
    if (control == MAIN_STOP_MODE)
        model.mode_flag = 0;
    if (control == MAIN_RUN_MODE)
        model.mode_flag = 1;

    while (model.mode_flag == 1) {
        int m = -1;
        double a = 0.0;
        double v = 1.0;
        GetCtrlIndex(panel, MAIN_MODE_LIST, &m);
        GetCtrlVal(panel, MAIN_AMPLITUDE, &a);
        GetCtrlVal(panel, MAIN_SPEED, &v);
        int automatic = 0;
        GetCtrlVal(panel, MAIN_AUTO_AMPLITUDE, &automatic);
        if (automatic && frame_can_draw(m)) {
            // AUTO AMPLITUDE: the largest deflection 10 % of the body's size; the fields (the
            // main panel's and the results panel's) show the amplitude used.
            if (m != auto_mode) {
                auto_mode = m;
                auto_value = auto_amplitude(m);
            }
            if (auto_value > 0.0 && auto_value != a) {
                a = auto_value;
                SetCtrlVal(panel, MAIN_AMPLITUDE, a);
                if (model.res_pnl > 0)
                    SetCtrlVal(model.res_pnl, RES_AMPLITUDE, a);
            }
        }
        if (!(v > 0.0))
            v = speed_floor();

        const double s = std::sin(phase) * a;
        if (!(phase < 6.283185307179586))
            phase = 0.0;
        phase = phase + 0.1;

        if (frame_can_draw(m)) {
            project_deflected(m, s);
            show_deflection(m, a);
            display_view();
        }
        Delay(1.0 / (50.0 * v));
        ProcessSystemEvents();
    }

    // At rest the nodes are no longer coloured by the deflection. No angle control: the rest
    // shape is reprojected with the unchanged rotation.
    show_deflection(-1, 0.0);
    if (model_usable(panel))
        rotate_view(panel, MAIN_RUN_MODE, EVENT_VAL_CHANGED, nullptr, 0, 0);
    return 0;
}
