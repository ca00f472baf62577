// first_order_terms: how the body values change with the modal coordinates, summed over the
// lumped masses of every node (mass m at r, rotary inertia I; per mode a the translation phi_a
// and rotation psi_a, Psi_a = [psi_a]x its cross-product matrix, B_a = Psi_a I). The rotary
// inertia of a node turned by the modes is R I R^T with R = exp(sum q_a Psi_a).
//   dJ/dq_a      = sum m (2 r.phi_a 1 - phi_a r^T - r phi_a^T) + (B_a + B_a^T)
//   Gr_a         = sum 2 m ((r.phi_a) 1 - phi_a r^T) + (B_a + B_a^T)     so sym(Gr_a) = dJ/dq_a
//   dCr_a/dq_k   = sum m phi_k x phi_a + (B_k + B_k^T) psi_a
//   dOe_a/dq_k   = -(1/2, 1/2, 1/2, 1, 1, 1) of the components xx, yy, zz, xy, yz, xz of
//                  d2J/dq_a dq_k = sum m (2 phi_a.phi_k 1 - phi_a phi_k^T - phi_k phi_a^T)
//                  + (Psi_a Psi_k + Psi_k Psi_a) I / 2 + I (Psi_a Psi_k + Psi_k Psi_a) / 2
//                  - (Psi_a I Psi_k + Psi_k I Psi_a)
// (Oe itself is -(1/2, ..., 1) of dJ/dq: its relation to J's first-order terms holds.) Ct does
// not change with q (sum m phi), nor do the mode shapes (no geometric stiffening). De: modal
// damping of 2 % of critical, 2 zeta w_i on the diagonal.
#include "boom/boom.h"

#include <cmath>

namespace {

struct mat3 {
    double v[3][3];
};

mat3 cross_matrix(const double* p) {
    return {{{0.0, -p[2], p[1]}, {p[2], 0.0, -p[0]}, {-p[1], p[0], 0.0}}};
}

mat3 mul(const mat3& a, const mat3& b) {
    mat3 c{};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                c.v[i][j] += a.v[i][k] * b.v[k][j];
    return c;
}

} // namespace

void first_order_terms(boom_model& b) {
    const int nq = b.n_modes;
    b.j1.assign(6 * nq, 0.0);
    b.gr.assign(9 * nq, 0.0);
    b.cr1.assign(3 * nq * nq, 0.0);
    b.oe1.assign(6 * nq * nq, 0.0);
    b.de.assign(nq, 0.0);
    const int comp[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}}; // J's rows
    const int oe_comp[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {0, 2}};
    const double oe_f[6] = {-0.5, -0.5, -0.5, -1.0, -1.0, -1.0};
    for (size_t n = 0; n < b.nodes.size(); n++) {
        const double m = b.node_mass[n];
        const double* r = b.nodes[n].r;
        mat3 rot;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                rot.v[i][j] = b.node_rotary[9 * n + 3 * i + j];
        std::vector<mat3> psi_x(nq), bsym(nq);
        for (int a = 0; a < nq; a++) {
            psi_x[a] = cross_matrix(&b.shape[a][6 * n + 3]);
            const mat3 ba = mul(psi_x[a], rot);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    bsym[a].v[i][j] = ba.v[i][j] + ba.v[j][i];
        }
        for (int a = 0; a < nq; a++) {
            const double* pa = &b.shape[a][6 * n];
            const double* sa = pa + 3;
            const double rp = r[0] * pa[0] + r[1] * pa[1] + r[2] * pa[2];
            double dj[3][3], g[3][3];
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) {
                    dj[i][j] = m * ((i == j ? 2.0 * rp : 0.0) - pa[i] * r[j] - r[i] * pa[j]) +
                               bsym[a].v[i][j];
                    g[i][j] = 2.0 * m * ((i == j ? rp : 0.0) - pa[i] * r[j]) + bsym[a].v[i][j];
                }
            for (int c = 0; c < 6; c++)
                b.j1[6 * a + c] += dj[comp[c][0]][comp[c][1]];
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    b.gr[9 * a + 3 * i + j] += g[i][j];
            for (int k = 0; k < nq; k++) {
                const double* pk = &b.shape[k][6 * n];
                const double cross[3] = {pk[1] * pa[2] - pk[2] * pa[1],
                                         pk[2] * pa[0] - pk[0] * pa[2],
                                         pk[0] * pa[1] - pk[1] * pa[0]};
                for (int j = 0; j < 3; j++)
                    b.cr1[(a * nq + k) * 3 + j] += m * cross[j] + bsym[k].v[j][0] * sa[0] +
                                                   bsym[k].v[j][1] * sa[1] +
                                                   bsym[k].v[j][2] * sa[2];
                const double pp = pa[0] * pk[0] + pa[1] * pk[1] + pa[2] * pk[2];
                const mat3 ak = mul(psi_x[a], psi_x[k]), ka = mul(psi_x[k], psi_x[a]);
                mat3 s;
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++)
                        s.v[i][j] = 0.5 * (ak.v[i][j] + ka.v[i][j]);
                const mat3 si = mul(s, rot), is = mul(rot, s);
                const mat3 aik = mul(mul(psi_x[a], rot), psi_x[k]);
                const mat3 kia = mul(mul(psi_x[k], rot), psi_x[a]);
                for (int c = 0; c < 6; c++) {
                    const int i = oe_comp[c][0], j = oe_comp[c][1];
                    const double h =
                        m * ((i == j ? 2.0 * pp : 0.0) - pa[i] * pk[j] - pk[i] * pa[j]) +
                        si.v[i][j] + is.v[i][j] - aik.v[i][j] - kia.v[i][j];
                    b.oe1[(a * nq + k) * 6 + c] += oe_f[c] * h;
                }
            }
        }
    }
    for (int a = 0; a < nq; a++)
        b.de[a] = 2.0 * 0.02 * std::sqrt(b.lambda[a]);
}
