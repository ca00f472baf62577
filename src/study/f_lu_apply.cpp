// lu_apply: solves with an elimination kept by lu_factor. gauss_solve exchanges b's entries
// with the rows and subtracts b[i] * f from b[j] at step i for every row j that took part; each
// entry of b follows its row, and a step reads only the pivot row's entry, which no later step
// changes. So the exchanges of all steps first, then the subtractions step by step with the
// factors kept in the rows, give every entry the same operations in the same order. Back
// substitution as gauss_solve: from the last row up, s = b[i] minus a[i][j] * x[j] for
// j = n-1 down to i+1, x[i] = s / a[i][i].
#include "study/study.h"

#include <utility>

void lu_apply(const lu_factors& f, row_d& b, row_d& x) {
    const int n = f.n;
    for (int i = 0; i < n; i++)
        if (f.pivot_row[i] != i)
            std::swap(b[f.pivot_row[i]], b[i]);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            if (f.used[j][i])
                b[j] = b[j] - b[i] * f.a[j][i];
    for (int i = n - 1; i >= 0; i--) {
        const double* ai = f.a[i].data();
        double s = b[i];
        for (int j = n - 1; j > i; j--)
            s = s - ai[j] * x[j];
        x[i] = s / ai[i];
    }
}
