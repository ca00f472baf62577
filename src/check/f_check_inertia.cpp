// check_inertia: the inertia tensor J must be positive definite (its smallest eigenvalue
// above 1e-9 of its largest) and its principal moments must satisfy the triangle inequality
// Ja + Jb >= Jc for every order, to 1e-9 of the largest, as every real mass distribution does.
// Returns the check with the principal moments.
#include "check/check.h"

#include <Eigen/Eigenvalues>
#include <cmath>

check_item check_inertia(const model_state& m) {
    check_item r{"inertia", CHECK_PASS, ""};
    Eigen::Matrix3d j;
    bool finite = true;
    for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++) {
            j(a, b) = m.m_inertia[a][b];
            finite = finite && std::isfinite(j(a, b));
        }
    if (!finite) {
        r.status = CHECK_WARNING;
        r.text = "J holds a value that is not finite";
        return r;
    }
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eig(j, Eigen::EigenvaluesOnly);
    const Eigen::Vector3d p = eig.eigenvalues(); // ascending
    r.text = "principal moments " + check_number(p[0]) + ", " + check_number(p[1]) + ", " +
             check_number(p[2]);
    const double largest = std::fmax(std::fabs(p[0]), std::fabs(p[2]));
    if (!(p[0] > 1e-9 * largest)) {
        r.status = CHECK_WARNING;
        r.text += "; J is not positive definite";
    }
    bool triangle = true;
    for (int k = 0; k < 3; k++)
        triangle = triangle && p[(k + 1) % 3] + p[(k + 2) % 3] >= p[k] - 1e-9 * largest;
    if (!triangle) {
        r.status = CHECK_WARNING;
        r.text += "; the triangle inequality fails: no mass distribution has these moments";
    }
    if (r.status == CHECK_PASS)
        r.text += "; positive definite, triangle inequality holds";
    return r;
}
