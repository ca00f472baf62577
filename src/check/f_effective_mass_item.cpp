// effective_mass_item: the effective-mass check from the sums per direction d of the modes'
// mass terms t[d] and inertia terms q[d]: shares 100 t / mass and 100 q / J[d][d] in percent
// (NaN where J[d][d] is 0, and for the mass when it is not positive and finite, which the
// mass check reports). A warning when a share exceeds 100.5 %; a note when every Ct entry is
// 0 (free-free modes).
#include "check/check.h"

#include <cmath>

check_item effective_mass_item(const model_state& m,
                               const double t[3],
                               const double q[3],
                               double mass_percent[3],
                               double inertia_percent[3]) {
    check_item r{"effective_mass", CHECK_PASS, ""};
    bool all_zero = true;
    const bool mass_known = std::isfinite(m.body_mass) && m.body_mass > 0.0; // else: the mass check
    for (int d = 0; d < 3; d++) {
        for (int i = 0; i < m.modes_a; i++)
            all_zero = all_zero && m.m_ct[i][d] == 0.0;
        mass_percent[d] = mass_known ? 100.0 * t[d] / m.body_mass : NAN;
        inertia_percent[d] = m.m_inertia[d][d] != 0.0 ? 100.0 * q[d] / m.m_inertia[d][d] : NAN;
    }
    const char* axis[3] = {"x", "y", "z"};
    std::string over;
    r.text = "mass";
    for (int d = 0; d < 3; d++) {
        r.text += std::string(d ? ", " : " ") + axis[d] + " " +
                  (mass_known ? check_number(mass_percent[d]) + " %" : std::string("-"));
        if (mass_known && !(mass_percent[d] <= 100.5))
            over += std::string(over.empty() ? "" : ", ") + "mass " + axis[d];
    }
    r.text += "; inertia";
    for (int d = 0; d < 3; d++) {
        r.text +=
            std::string(d ? ", " : " ") + axis[d] + " " +
            (std::isnan(inertia_percent[d]) ? std::string("- (J") + axis[d] + axis[d] + " = 0)"
                                            : check_number(inertia_percent[d]) + " %");
        if (!std::isnan(inertia_percent[d]) && !(inertia_percent[d] <= 100.5))
            over += std::string(over.empty() ? "" : ", ") + "inertia " + axis[d];
    }
    if (!over.empty()) {
        r.status = CHECK_WARNING;
        r.text += "; above 100.5 %: " + over;
    }
    if (all_zero) {
        if (r.status == CHECK_PASS)
            r.status = CHECK_NOTE;
        r.text += "; free-free modes: hold the body for a load case; effective mass says "
                  "nothing here";
    }
    return r;
}
