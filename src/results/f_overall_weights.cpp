// overall_weights: the overall weight of every mode, |q| of its weighing coefficient
// v_sol[6+i], into x[0..modes_a-1]; returns their total, summed in mode order.
#include "results/results.h"

#include <cmath>

double overall_weights(const model_state& m, double* x) {
    double total = 0.0;
    for (int i = 0; i < m.modes_a; i++) {
        x[i] = std::fabs(m.v_sol[6 + i]);
        total += x[i];
    }
    return total;
}
