// check_effective_mass: the share of the mass that the modes carry in each direction d,
// 100 * sum over modes of Ct[i][d]^2 / mass, and of the inertia, 100 * sum of Cr[i][d]^2 /
// J[d][d] (NaN where J[d][d] is 0), on the assumption that the modes are mass-normalised.
// A warning when a share exceeds 100.5 %; a note when every Ct entry is 0 (free-free modes).
// No mass share (NaN) when the mass is not positive and finite, which the mass check reports.
#include "check/check.h"

check_item
check_effective_mass(const model_state& m, double mass_percent[3], double inertia_percent[3]) {
    double t[3], q[3];
    for (int d = 0; d < 3; d++) {
        t[d] = 0.0;
        q[d] = 0.0;
        for (int i = 0; i < m.modes_a; i++) {
            t[d] += m.m_ct[i][d] * m.m_ct[i][d];
            q[d] += m.m_cr[i][d] * m.m_cr[i][d];
        }
    }
    return effective_mass_item(m, t, q, mass_percent, inertia_percent);
}
