// node_run_weights: dof_weights of `count` consecutive file nodes from `first`, in all six
// degrees of freedom at once, taken mode by mode so that each mode's shape row is read once for
// the whole run (consecutive nodes share its cache lines) instead of once per node and degree
// of freedom; every weight and total has the bits dof_weights gives.
#include "results/results.h"

#include <cmath>

void node_run_weights(const model_state& m, int first, int count, double* x, double* totals) {
    const int modes = m.modes_a;
    const int ahead = 16;
    for (int s = 0; s < 6 * count; s++)
        totals[s] = 0.0;
    for (int d = 0; d < 6; d++) {
        const table_d& shapes = d < 3 ? m.phi_nodes[d] : m.psi_nodes[d - 3];
        for (int i = 0; i < modes; i++) {
            const double v = m.v_sol[6 + i];
            const double* row = shapes[i].data() + first;
            if (i + ahead < modes) // the rows are apart: ask for a later one's run now
                for (int g = 0; g < count; g += 8)
                    __builtin_prefetch(shapes[i + ahead].data() + first + g);
            for (int g = 0; g < count; g++) {
                const double w = std::fabs(v * row[g]);
                x[static_cast<size_t>(6 * g + d) * modes + i] = w;
                totals[6 * g + d] += w;
            }
        }
    }
}
