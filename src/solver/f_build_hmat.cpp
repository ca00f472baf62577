// build_hmat: the right-hand side v_hmat. For each generalised coordinate r (frame and modes)
// the nodal loads through row r of m_tmarker, then the frame motion v_acc through row r of
// m_coupl, summed term by term in increasing index into one accumulator that starts at 0.
// The multiplier entries stay 0: a held degree of freedom does not move.
#include "solver/solver.h"

void build_hmat() {
    const int n_c = 6 * (model.nodes_a - 1);
    const int n_g = model.modes_a + 6;
    for (int r = 0; r < n_g; r++) {
        const double* t = model.m_tmarker[r].data();
        const double* cp = model.m_coupl[r].data();
        double s = 0.0;
        for (int c = 0; c < n_c; c++)
            s = s + model.v_force[c / 6][c % 6] * t[c];
        for (int k = 0; k < 12; k++)
            s = s + cp[k] * model.v_acc[k];
        model.v_hmat[r] = s;
    }
}
