// load_alignment_of: the alignment of the nodal loads and of the reference frame's motion with
// the body's modes. For the loads, g_i = sum over the loaded columns c of f_c * shape_i(c) (the
// columns in ascending order), ||s_j|| the norm of mode j's six shape entries at every node
// that carries a load, ||f|| the norm of the loads; for the motion, g_i = mode i's row of the
// inertia coupling (-Ct, -Cr, -Oe) times v_acc, ||s_j|| the norm of that row and ||f|| the norm
// of v_acc. r = max |g_i| / (max ||s_j|| * ||f||); 0 when no mode is touched.
#include "diagnose/diagnose.h"

#include <cmath>

namespace {

// max |g_i| / (max norm_j * norm_f) from the modal loads and the modes' squared norms.
double ratio(const std::vector<double>& g, const std::vector<double>& s2, double f2) {
    double gmax = 0.0, smax = 0.0;
    for (size_t i = 0; i < g.size(); i++) {
        gmax = std::fmax(gmax, std::fabs(g[i]));
        smax = std::fmax(smax, std::sqrt(s2[i]));
    }
    const double d = smax * std::sqrt(f2);
    return d > 0.0 ? gmax / d : 0.0;
}

} // namespace

load_alignment load_alignment_of(const model_state& m,
                                 const std::vector<std::pair<int, double>>& loads,
                                 const double acc[12]) {
    load_alignment a;
    const int modes = m.modes_a;
    std::vector<double> g(modes, 0.0), s2(modes, 0.0);
    double f2 = 0.0;
    int last_node = -1;
    for (const std::pair<int, double>& l : loads) {
        if (l.second == 0.0)
            continue;
        a.loads.given = 1;
        f2 += l.second * l.second;
        const int k = l.first / 6;
        for (int i = 0; i < modes; i++) {
            g[i] += l.second * tmarker_mode(m, i, static_cast<size_t>(l.first));
            if (k != last_node)
                for (int j = 0; j < 6; j++) {
                    const double v = tmarker_mode(m, i, static_cast<size_t>(6 * k + j));
                    s2[i] += v * v;
                }
        }
        last_node = k;
    }
    if (a.loads.given)
        a.loads.r = ratio(g, s2, f2);

    f2 = 0.0;
    for (int s = 0; s < 12; s++) {
        f2 += acc[s] * acc[s];
        a.motion.given = a.motion.given || acc[s] != 0.0;
    }
    if (!a.motion.given)
        return a;
    if (m.m_ct.size() < static_cast<size_t>(modes) || m.m_cr.size() < static_cast<size_t>(modes) ||
        m.m_oe.size() < static_cast<size_t>(modes)) {
        a.motion.r = std::nan(""); // a solution kept without its body's coupling
        return a;
    }
    for (int i = 0; i < modes; i++) {
        double gi = 0.0, si = 0.0;
        for (int s = 0; s < 12; s++) {
            const double c = s < 3 ? m.m_ct[i][s] : s < 6 ? m.m_cr[i][s - 3] : m.m_oe[i][s - 6];
            gi += -c * acc[s];
            si += c * c;
        }
        g[i] = gi;
        s2[i] = si;
    }
    a.motion.r = ratio(g, s2, f2);
    return a;
}
