// body_integrals: the rigid-body and modal mass values of the SID file, summed over the lumped
// masses of every node (the clamped ones included): node mass m at r, rotary inertia I, and
// per mode the translation phi and rotation psi of the node.
//   mass = sum m,  mdCM = sum m r,  J = sum m (r.r 1 - r r^T) + I
//   Ct = sum m phi,  Cr = sum (m r x phi + I psi)
//   Oe: the centrifugal load of a mode is -(Oe . w) with w = (wx^2, wy^2, wz^2, wx wy, wy wz,
//   wz wx); see examples/README.md for the terms.
#include "boom/boom.h"

void body_integrals(boom_model& b) {
    b.body_mass = 0.0;
    for (int i = 0; i < 3; i++) {
        b.dcm[i] = 0.0;
        for (int j = 0; j < 3; j++)
            b.inertia[i][j] = 0.0;
    }
    b.ct.assign(3 * b.n_modes, 0.0);
    b.cr.assign(3 * b.n_modes, 0.0);
    b.oe.assign(6 * b.n_modes, 0.0);
    for (size_t k = 0; k < b.nodes.size(); k++) {
        double m = b.node_mass[k];
        const double* r = b.nodes[k].r;
        const double* rot = &b.node_rotary[9 * k];
        double rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        b.body_mass += m;
        for (int i = 0; i < 3; i++) {
            b.dcm[i] += m * r[i];
            for (int j = 0; j < 3; j++)
                b.inertia[i][j] += m * ((i == j ? rr : 0.0) - r[i] * r[j]) + rot[3 * i + j];
        }
        for (int md = 0; md < b.n_modes; md++) {
            const double* phi = &b.shape[md][6 * k];
            const double* psi = phi + 3;
            double* ct = &b.ct[3 * md];
            double* cr = &b.cr[3 * md];
            double* oe = &b.oe[6 * md];
            double rxphi[3] = {r[1] * phi[2] - r[2] * phi[1], r[2] * phi[0] - r[0] * phi[2],
                               r[0] * phi[1] - r[1] * phi[0]};
            for (int i = 0; i < 3; i++) {
                ct[i] += m * phi[i];
                cr[i] += m * rxphi[i] +
                         (rot[3 * i] * psi[0] + rot[3 * i + 1] * psi[1] + rot[3 * i + 2] * psi[2]);
            }
            // point mass: -phi.(w x (w x r)) = -(phi.w)(r.w) + (phi.r)|w|^2
            oe[0] += -m * (r[1] * phi[1] + r[2] * phi[2]);
            oe[1] += -m * (r[0] * phi[0] + r[2] * phi[2]);
            oe[2] += -m * (r[0] * phi[0] + r[1] * phi[1]);
            oe[3] += m * (r[0] * phi[1] + r[1] * phi[0]);
            oe[4] += m * (r[1] * phi[2] + r[2] * phi[1]);
            oe[5] += m * (r[2] * phi[0] + r[0] * phi[2]);
            // rotary inertia: -psi.(w x I w) = w^T B w with B = [psi]x I
            double bm[3][3];
            for (int j = 0; j < 3; j++) {
                bm[0][j] = psi[1] * rot[6 + j] - psi[2] * rot[3 + j];
                bm[1][j] = psi[2] * rot[j] - psi[0] * rot[6 + j];
                bm[2][j] = psi[0] * rot[3 + j] - psi[1] * rot[j];
            }
            oe[0] -= bm[0][0];
            oe[1] -= bm[1][1];
            oe[2] -= bm[2][2];
            oe[3] -= bm[0][1] + bm[1][0];
            oe[4] -= bm[1][2] + bm[2][1];
            oe[5] -= bm[2][0] + bm[0][2];
        }
    }
}
