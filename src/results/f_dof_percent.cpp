// dof_percent: every mode's participation at file node k in degree of freedom d (0..5 = TX..RZ),
// in percent: out[i] = 100 * c_i / C, c_i the weights of dof_weights and C their sum, and 0 for
// every mode where C is not above 0. The results documents and the Python module give these.
#include "results/results.h"

void dof_percent(const model_state& m, int k, int d, double* out) {
    const double total = dof_weights(m, k, d, out);
    for (int i = 0; i < m.modes_a; i++)
        out[i] = total > 0.0 ? 100.0 * out[i] / total : 0.0;
}
