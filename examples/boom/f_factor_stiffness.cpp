// factor_stiffness: Cholesky factor K = L L^T of the boom's free stiffness into b.factor (lower
// triangle, row-major). The boom's numbering keeps K banded, so every row starts at its first
// non-zero column (the profile) and L keeps that profile.
// Returns 1, or 0 when a pivot is not positive (K singular or indefinite).
#include "boom/boom.h"

#include <cmath>

int factor_stiffness(boom_model& b) {
    int n = b.n_free;
    b.factor = b.stiff;
    std::vector<double>& l = b.factor;
    b.profile.assign(n, 0);
    std::vector<int>& first = b.profile;
    for (int i = 0; i < n; i++) {
        int j = 0;
        while (j < i && l[(size_t)i * n + j] == 0.0)
            j++;
        first[i] = j;
    }
    for (int j = 0; j < n; j++) {
        double* lj = &l[(size_t)j * n];
        double d = lj[j];
        for (int k = first[j]; k < j; k++)
            d -= lj[k] * lj[k];
        if (!(d > 0.0))
            return 0;
        lj[j] = std::sqrt(d);
        for (int i = j + 1; i < n; i++) {
            double* li = &l[(size_t)i * n];
            if (first[i] > j)
                continue;
            double s = li[j];
            int k0 = first[i] > first[j] ? first[i] : first[j];
            for (int k = k0; k < j; k++)
                s -= li[k] * lj[k];
            li[j] = s / lj[j];
        }
    }
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            l[(size_t)i * n + j] = 0.0;
    return 1;
}
