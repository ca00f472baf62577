// strain_energy_percent: each mode's share of the strain energy of the solution in m,
// 100 q_i (Ke q)_i / E with E = q^T Ke q = sum_i q_i (Ke q)_i; (Ke q)_i summed over l
// ascending, E over i ascending, one rounding per operation. NaN for every mode when E is 0 or
// not finite (no strain energy to share).
#include "diagnose/diagnose.h"

#include <cmath>
#include <limits>

std::vector<double> strain_energy_percent(const model_state& m) {
    const int n = m.modes_a;
    std::vector<double> e(static_cast<size_t>(n), 0.0);
    double total = 0.0;
    bool held =
        m.m_ke.size() >= static_cast<size_t>(n) && m.v_sol.size() >= static_cast<size_t>(n) + 6;
    for (int i = 0; held && i < n; i++)
        held = m.m_ke[i].size() >= static_cast<size_t>(n);
    if (!held) // a solution without its body's Ke (a document made from parts)
        total = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; held && i < n; i++) {
        double kq = 0.0;
        for (int l = 0; l < n; l++)
            kq += m.m_ke[i][l] * m.v_sol[6 + l];
        e[i] = m.v_sol[6 + i] * kq;
        total += e[i];
    }
    for (int i = 0; i < n; i++)
        e[i] = total != 0.0 && std::isfinite(total) ? 100.0 * e[i] / total
                                                    : std::numeric_limits<double>::quiet_NaN();
    return e;
}
