// gauss_solve: Gaussian elimination with partial pivoting by rows, then back substitution, on
// the row table a (n x n) and the vector b, both overwritten; the solution goes into x.
// small_pivot (may be null) is called for each pivot of magnitude below 1e-10.
// Returns 1 with x written, 0 at the first pivot that is zero or not a number (x untouched).
#include "solver/solver.h"

#include <cmath>
#include <utility>

// Row j minus f times row i, from column `from` on. Each entry is independent of the others,
// so the loop may be vectorised without changing a single bit.
static void sub_row(double* __restrict aj, const double* __restrict ai, double f, int from, int n) {
    for (int k = from; k < n; k++)
        aj[k] = aj[k] - ai[k] * f;
}

int gauss_solve(table_d& a, row_d& b, row_d& x, int n, void (*small_pivot)()) {
    for (int i = 0; i < n; i++) {
        int p = i;
        double best = std::fabs(a[i][i]);
        for (int j = i + 1; j < n; j++)
            if (std::fabs(a[j][i]) > best) {
                p = j;
                best = std::fabs(a[j][i]);
            }
        if (!(best > 0.0))
            return 0;
        if (best < 1e-10 && small_pivot)
            small_pivot();
        if (p != i) {
            std::swap(a[p], a[i]);
            std::swap(b[p], b[i]);
        }
        const double* ai = a[i].data();
        const double piv = ai[i];
        for (int j = i + 1; j < n; j++) {
            double* aj = a[j].data();
            if (aj[i] == 0.0)
                continue;
            const double f = aj[i] / piv;
            // Columns left of i are never read again once row j is below the pivot row: they
            // end below the diagonal, and each column is updated only from itself. Leaving
            // them out changes no value that is read, so every result is the same.
            sub_row(aj, ai, f, i, n);
            b[j] = b[j] - b[i] * f;
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        const double* ai = a[i].data();
        double s = b[i];
        for (int j = n - 1; j > i; j--)
            s = s - ai[j] * x[j];
        x[i] = s / ai[i];
    }
    return 1;
}
