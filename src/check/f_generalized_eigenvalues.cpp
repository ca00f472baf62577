// generalized_eigenvalues: the eigenvalues lambda of Ke x = lambda Me x with the symmetric
// parts of Ke and Me (Eigen's GeneralizedSelfAdjointEigenSolver: a Cholesky factor of Me and
// the symmetric eigensolver of the reduced matrix), ascending. Empty when an entry is not
// finite or Me is not positive definite. Throws std::bad_alloc when the machine cannot hold
// the matrices.
#include "check/check.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <new>

std::vector<double> generalized_eigenvalues(const model_state& m, const std::vector<double>& me) {
    const int n = m.modes_a;
    std::vector<double> lambda;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (!std::isfinite(m.m_ke[i][j]) || !std::isfinite(me[(size_t)i * n + j]))
                return lambda;
    if (!memory_fits(40.0 * n * static_cast<double>(n))) // both matrices, the factor, the work
        throw std::bad_alloc();
    Eigen::MatrixXd k(n, n), b(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            k(i, j) = 0.5 * m.m_ke[i][j] + 0.5 * m.m_ke[j][i];
            b(i, j) = 0.5 * me[(size_t)i * n + j] + 0.5 * me[(size_t)j * n + i];
        }
    fixed_eigen_blocking blocking;
    Eigen::LLT<Eigen::MatrixXd> llt(b);
    if (llt.info() != Eigen::Success)
        return lambda;
    Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> eig(
        k, b, Eigen::EigenvaluesOnly | Eigen::Ax_lBx);
    if (eig.info() != Eigen::Success)
        return lambda;
    lambda.assign(eig.eigenvalues().data(), eig.eigenvalues().data() + n);
    return lambda;
}
