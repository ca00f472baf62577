// check_effective_mass_me: the effective mass of modes that are not mass-normalised: per
// direction d, 100 * sum over modes of Ct[i][d] (Me^-1 Ct)[i][d] / mass and likewise with Cr
// and J[d][d]. NaN shares when Me is singular; the text says that Me^-1 was used.
#include "check/check.h"

check_item check_effective_mass_me(const model_state& m,
                                   const std::vector<double>& me,
                                   double mass_percent[3],
                                   double inertia_percent[3]) {
    std::vector<double> xt, xr;
    const bool solved =
        me_solve(me, m.m_ct, m.modes_a, &xt) && me_solve(me, m.m_cr, m.modes_a, &xr);
    double t[3], q[3];
    for (int d = 0; d < 3; d++) {
        t[d] = 0.0;
        q[d] = 0.0;
        for (int i = 0; i < m.modes_a; i++) {
            t[d] += m.m_ct[i][d] * xt[(size_t)i * 3 + d];
            q[d] += m.m_cr[i][d] * xr[(size_t)i * 3 + d];
        }
    }
    check_item r = effective_mass_item(m, t, q, mass_percent, inertia_percent);
    r.text += solved ? "; with Me^-1 (the modes are not mass-normalised)"
                     : "; Me is singular: no effective mass";
    return r;
}
