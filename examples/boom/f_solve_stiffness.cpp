// solve_stiffness: u = K^-1 f for the boom's free degrees of freedom, by forward and backward
// substitution with the Cholesky factor of factor_stiffness, both walking the rows of L within
// their profile. f and u hold n_free values each (they may be the same array).
#include "boom/boom.h"

void solve_stiffness(const boom_model& b, const double* f, double* u) {
    int n = b.n_free;
    const std::vector<double>& l = b.factor;
    for (int i = 0; i < n; i++) {
        double s = f[i];
        const double* li = &l[(size_t)i * n];
        for (int k = b.profile[i]; k < i; k++)
            s -= li[k] * u[k];
        u[i] = s / li[i];
    }
    // L^T u = y, taken row by row of L: once u[i] is known, remove it from the rows above
    for (int i = n - 1; i >= 0; i--) {
        const double* li = &l[(size_t)i * n];
        u[i] /= li[i];
        for (int k = b.profile[i]; k < i; k++)
            u[k] -= li[k] * u[i];
    }
}
