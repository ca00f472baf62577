// check_mass: the body's mass must be positive and finite; the centre of gravity
// c = mdCM / mass must lie within the file nodes' bounding box enlarged on every side by 10 %
// of its diagonal. Returns the check with the mass, c and the box.
#include "check/check.h"

#include <cmath>

check_item check_mass(const model_state& m) {
    check_item r{"mass", CHECK_PASS, ""};
    const double mass = m.body_mass;
    r.text = "mass " + check_number(mass);
    if (!(std::isfinite(mass) && mass > 0.0)) {
        r.status = CHECK_WARNING;
        r.text += " is not positive and finite: no centre of gravity";
        return r;
    }
    double c[3];
    for (int d = 0; d < 3; d++)
        c[d] = m.m_dcm[d] / mass;
    r.text += "; centre of gravity (" + check_number(c[0]) + ", " + check_number(c[1]) + ", " +
              check_number(c[2]) + ")";

    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int k = 0; k + 1 < m.nodes_a; k++) {
        double p[3] = {m.pos_nodes[0][k], m.pos_nodes[1][k], m.pos_nodes[2][k]};
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])))
            continue;
        for (int d = 0; d < 3; d++) {
            lo[d] = std::fmin(lo[d], p[d]);
            hi[d] = std::fmax(hi[d], p[d]);
        }
    }
    if (!(lo[0] <= hi[0])) {
        r.status = CHECK_WARNING;
        r.text += "; no node has a finite position to compare it with";
        return r;
    }
    const double diagonal = check_distance(lo, hi);
    const double margin = 0.1 * diagonal;
    bool inside = std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
    for (int d = 0; d < 3 && inside; d++)
        inside = c[d] >= lo[d] - margin && c[d] <= hi[d] + margin;
    if (inside) {
        r.text += " within the nodes' box";
    } else {
        r.status = CHECK_WARNING;
        r.text += " outside the nodes' box (" + check_number(lo[0]) + ".." + check_number(hi[0]) +
                  ", " + check_number(lo[1]) + ".." + check_number(hi[1]) + ", " +
                  check_number(lo[2]) + ".." + check_number(hi[2]) + ") enlarged by " +
                  check_number(margin);
    }
    return r;
}
