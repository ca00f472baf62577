// check_stiffness: the modal stiffness matrix Ke must be symmetric (max |Ke_ij - Ke_ji| over
// max |Ke_ij| at most 1e-9) and positive semi-definite (no eigenvalue of its symmetric part
// below -1e-9 times the largest in magnitude); says whether it is diagonal or coupled.
// `lambda` are the eigenvalues of ke_eigenvalues (empty when Ke is not finite).
#include "check/check.h"

#include <cmath>

check_item check_stiffness(const model_state& m, const std::vector<double>& lambda) {
    check_item r{"stiffness", CHECK_PASS, ""};
    const int n = m.modes_a;
    if (lambda.empty()) {
        r.status = CHECK_WARNING;
        r.text = "Ke holds a value that is not finite";
        return r;
    }
    double largest = 0.0, asym = 0.0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            largest = std::fmax(largest, std::fabs(m.m_ke[i][j]));
            asym = std::fmax(asym, std::fabs(m.m_ke[i][j] - m.m_ke[j][i]));
        }
    const double ratio = largest > 0.0 ? asym / largest : 0.0;
    const bool diagonal = ke_is_diagonal(m);
    double big = 0.0;
    int negative = 0;
    for (double l : lambda)
        big = std::fmax(big, std::fabs(l));
    for (double l : lambda)
        negative += l < -1e-9 * big;

    r.text = diagonal ? "diagonal" : "coupled";
    if (ratio > 1e-9) {
        r.status = CHECK_WARNING;
        r.text += ", not symmetric (asymmetry " + check_number(ratio) + ")";
    } else {
        r.text += ", symmetric (asymmetry " + check_number(ratio) + ")";
    }
    r.text +=
        "; eigenvalues " + check_number(lambda.front()) + " to " + check_number(lambda.back());
    if (negative > 0) {
        r.status = CHECK_WARNING;
        r.text += "; not positive semi-definite: " + std::to_string(negative) +
                  (negative == 1 ? " negative eigenvalue" : " negative eigenvalues");
    } else {
        r.text += "; positive semi-definite";
    }
    return r;
}
