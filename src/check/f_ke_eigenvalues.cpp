// ke_eigenvalues: the eigenvalues of the symmetric part (Ke + Ke^T) / 2 of the modal stiffness
// matrix, ascending. A diagonal Ke gives its diagonal entries themselves, sorted; a coupled one
// Eigen's symmetric eigensolver (Householder tridiagonalisation and implicit QR). Empty when
// an entry of Ke is not finite. Throws std::bad_alloc when the machine cannot hold the matrix.
#include "check/check.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <new>

std::vector<double> ke_eigenvalues(const model_state& m) {
    const int n = m.modes_a;
    std::vector<double> lambda;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (!std::isfinite(m.m_ke[i][j]))
                return lambda;
    if (ke_is_diagonal(m)) {
        for (int i = 0; i < n; i++)
            lambda.push_back(m.m_ke[i][i]);
        std::sort(lambda.begin(), lambda.end());
        return lambda;
    }
    if (!memory_fits(16.0 * n * static_cast<double>(n))) // the matrix and the solver's copy
        throw std::bad_alloc();
    Eigen::MatrixXd s(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            s(i, j) = 0.5 * m.m_ke[i][j] + 0.5 * m.m_ke[j][i];
    fixed_eigen_blocking blocking;
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(s, Eigen::EigenvaluesOnly);
    if (eig.info() != Eigen::Success)
        return lambda;
    lambda.assign(eig.eigenvalues().data(), eig.eigenvalues().data() + n);
    return lambda;
}
