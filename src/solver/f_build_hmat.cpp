// build_hmat: the right-hand side v_hmat. For each generalised coordinate r (frame and modes)
// the nodal loads through row r of the degree-of-freedom transformation (a frame row from the
// node positions or a mode's shapes), then the frame motion v_acc through row r of
// m_coupl, summed term by term in increasing index into one accumulator that starts at 0.
// The multiplier entries stay 0: a held degree of freedom does not move.
#include "solver/solver.h"

void build_hmat() {
    const int n_r = model.nodes_a - 1;
    const int n_c = 6 * n_r;
    const int n_g = model.modes_a + 6;
    for (int r = 0; r < n_g; r++) {
        const double* cp = model.m_coupl[r].data();
        double s = 0.0;
        if (r < 6) {
            for (int c = 0; c < n_c; c++)
                s = s + model.v_force[c / 6][c % 6] * tmarker_frame(model, r, c);
        } else {
            // Column 6k + j of a mode row is the mode's shape at node k: the same terms in the
            // same order, node by node and TX..RZ within a node.
            const double* shape[6];
            for (int j = 0; j < 3; j++) {
                shape[j] = model.phi_nodes[j][r - 6].data();
                shape[3 + j] = model.psi_nodes[j][r - 6].data();
            }
            for (int k = 0; k < n_r; k++) {
                const double* f = model.v_force[k].data();
                for (int j = 0; j < 6; j++)
                    s = s + f[j] * shape[j][k];
            }
        }
        for (int k = 0; k < 12; k++)
            s = s + cp[k] * model.v_acc[k];
        model.v_hmat[r] = s;
    }
}
