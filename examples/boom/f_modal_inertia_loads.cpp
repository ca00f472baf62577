// modal_inertia_loads: generalised d'Alembert loads of the boom's modes under a motion of the
// reference frame (translational acceleration acc, angular acceleration alpha, angular
// velocity omega, body frame), summed node by node: the force -m (acc + alpha x r +
// omega x (omega x r)) on the node's mass and the moment -(I alpha + omega x I omega) on its
// rotary inertia, each projected on the mode's translation and rotation at the node.
// Returns one value per mode. Ct, Cr and Oe must give the same loads as -(Ct.acc + Cr.alpha
// + Oe.w).
#include "boom/boom.h"

static void cross(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

std::vector<double> modal_inertia_loads(const boom_model& b,
                                        const double acc[3],
                                        const double alpha[3],
                                        const double omega[3]) {
    std::vector<double> q(b.n_modes, 0.0);
    for (size_t k = 0; k < b.nodes.size(); k++) {
        const double* r = b.nodes[k].r;
        const double* rot = &b.node_rotary[9 * k];
        double ar[3], wr[3], wwr[3], force[3], moment[3], iw[3], ia[3], wiw[3];
        cross(alpha, r, ar);
        cross(omega, r, wr);
        cross(omega, wr, wwr);
        for (int i = 0; i < 3; i++) {
            iw[i] = rot[3 * i] * omega[0] + rot[3 * i + 1] * omega[1] + rot[3 * i + 2] * omega[2];
            ia[i] = rot[3 * i] * alpha[0] + rot[3 * i + 1] * alpha[1] + rot[3 * i + 2] * alpha[2];
        }
        cross(omega, iw, wiw);
        for (int i = 0; i < 3; i++) {
            force[i] = -b.node_mass[k] * (acc[i] + ar[i] + wwr[i]);
            moment[i] = -(ia[i] + wiw[i]);
        }
        for (int m = 0; m < b.n_modes; m++) {
            const double* s = &b.shape[m][6 * k];
            for (int i = 0; i < 3; i++)
                q[m] += s[i] * force[i] + s[3 + i] * moment[i];
        }
    }
    return q;
}
