// effective_mass_table: the load-independent table of the modes' shares of the body's mass and
// inertia per direction, one row per mode in mode order: 100 Ct[i][d] (Me^-1 Ct)[i][d] / mass
// (Ct[i][d]^2 for mass-normalised modes, `me` null), the same with Cr and J[d][d], and the
// running sum of the mass shares, so that the last row holds the total. "hz" is sqrt(Ke_ii)/2 pi
// only when Ke is diagonal and Me the identity (a mode then has a frequency of its own).
#include "check/check.h"

#include <cmath>

std::vector<check_mode_row> effective_mass_table(const model_state& m,
                                                 const std::vector<double>* me) {
    const double two_pi = 6.28318530717958647692;
    const int n = m.modes_a;
    std::vector<double> xt, xr;
    if (me) {
        me_solve(*me, m.m_ct, n, &xt);
        me_solve(*me, m.m_cr, n, &xr);
    }
    const bool mass_known = std::isfinite(m.body_mass) && m.body_mass > 0.0;
    const bool own_hz = !me && ke_is_diagonal(m);
    std::vector<check_mode_row> rows;
    double sum[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; i++) {
        check_mode_row r;
        r.mode = i + 1;
        r.hz = own_hz && m.m_ke[i][i] >= 0.0 ? std::sqrt(m.m_ke[i][i]) / two_pi : NAN;
        for (int d = 0; d < 3; d++) {
            const double t =
                me ? m.m_ct[i][d] * xt[(size_t)i * 3 + d] : m.m_ct[i][d] * m.m_ct[i][d];
            const double q =
                me ? m.m_cr[i][d] * xr[(size_t)i * 3 + d] : m.m_cr[i][d] * m.m_cr[i][d];
            r.mass_percent[d] = mass_known ? 100.0 * t / m.body_mass : NAN;
            r.inertia_percent[d] = m.m_inertia[d][d] != 0.0 ? 100.0 * q / m.m_inertia[d][d] : NAN;
            sum[d] += r.mass_percent[d];
            r.cumulative_mass_percent[d] = sum[d];
        }
        rows.push_back(r);
    }
    return rows;
}
