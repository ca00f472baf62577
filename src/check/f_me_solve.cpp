// me_solve: X = Me^-1 C for the symmetric part of Me (an LDLT factor) and a modes x 3 matrix
// C given as rows (Ct or Cr of the model), X row-major modes x 3. False when Me is singular or
// not finite (X is then NaN).
#include "check/check.h"

#include <Eigen/Dense>
#include <cmath>

bool me_solve(const std::vector<double>& me, const table_d& c, int modes, std::vector<double>* x) {
    const int n = modes;
    x->assign((size_t)n * 3, NAN);
    Eigen::MatrixXd b(n, n), rhs(n, 3);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            b(i, j) = 0.5 * me[(size_t)i * n + j] + 0.5 * me[(size_t)j * n + i];
        for (int d = 0; d < 3; d++)
            rhs(i, d) = c[i][d];
    }
    if (!b.allFinite() || !rhs.allFinite())
        return false;
    fixed_eigen_blocking blocking;
    Eigen::LDLT<Eigen::MatrixXd> ldlt(b);
    if (ldlt.info() != Eigen::Success || !ldlt.isPositive())
        return false;
    const Eigen::MatrixXd sol = ldlt.solve(rhs);
    if (!sol.allFinite())
        return false;
    for (int i = 0; i < n; i++)
        for (int d = 0; d < 3; d++)
            (*x)[(size_t)i * 3 + d] = sol(i, d);
    return true;
}
