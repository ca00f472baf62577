// dof_weights: each mode's contribution to degree of freedom d (0..5 = TX..RZ) of file node k,
// x[i] = |v_sol[6+i] * (mode i's shape at node k in d)| for the modes_a modes; returns their total,
// summed in mode order.
#include "results/results.h"

#include <cmath>

double dof_weights(const model_state& m, int k, int d, double* x) {
    const size_t col = 6 * static_cast<size_t>(k) + d;
    double total = 0.0;
    for (int i = 0; i < m.modes_a; i++) {
        x[i] = std::fabs(m.v_sol[6 + i] * tmarker_mode(m, i, col));
        total += x[i];
    }
    return total;
}
