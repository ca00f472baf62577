// mode_results: every mode of the solution in m, in mode order, with q = v_sol[6+i], |q|, the
// percentage 100 * |q| / W (W the sum of all |q|, added in mode order) and the dense rank by
// |q| descending (ties share a rank, ranks count distinct values; 0 for |q| not above 0), and
// the mode's share of the strain energy.
#include "diagnose/diagnose.h"
#include "export/export.h"
#include "results/results.h"

#include <algorithm>
#include <cmath>

std::vector<mode_result> mode_results(const model_state& m) {
    const int n = m.modes_a;
    std::vector<double> w(static_cast<size_t>(n));
    const double total = overall_weights(m, w.data());
    std::vector<mode_result> out(static_cast<size_t>(n));
    std::vector<double> distinct;
    const std::vector<double> energy = strain_energy_percent(m);
    for (int i = 0; i < n; i++) {
        out[i] = {i + 1, m.v_sol[6 + i], w[i], 100.0 * w[i] / total, 0, energy[i]};
        if (w[i] > 0.0)
            distinct.push_back(w[i]);
    }
    std::sort(distinct.begin(), distinct.end(), [](double a, double b) { return a > b; });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (mode_result& r : out)
        if (r.abs_q > 0.0)
            r.rank = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), r.abs_q,
                                                       [](double a, double b) { return a > b; }) -
                                      distinct.begin()) +
                     1;
    return out;
}
