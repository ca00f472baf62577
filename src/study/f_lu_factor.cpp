// lu_factor: Gaussian elimination of a (n x n) by the rule of gauss_solve, kept for reuse.
// Column by column: the uppermost row of strictly largest magnitude is the pivot, a zero or NaN
// pivot ends the elimination, a pivot below 1e-10 is noted; each later row with a non-zero
// entry in the pivot column loses f times the pivot row right of that column, f = a[j][i] /
// a[i][i], one rounding per operation. f stays in a[j][i] and used[j][i] marks that row j took
// part, both exchanged with their rows, so that lu_apply repeats the same operations on b.
#include "study/study.h"

#include <cmath>
#include <utility>

int lu_factor_in_place(lu_factors* f, int n) {
    f->n = n;
    if (f->used.size() < static_cast<size_t>(n))
        f->used.resize(n);
    for (int j = 0; j < n; j++)
        f->used[j].assign(n, 0);
    f->pivot_row.assign(n, 0);
    f->small_steps.clear();
    f->failed_step = -1;
    table_d& m = f->a;
    for (int i = 0; i < n; i++) {
        int p = i;
        double best = std::fabs(m[i][i]);
        for (int j = i + 1; j < n; j++)
            if (std::fabs(m[j][i]) > best) {
                p = j;
                best = std::fabs(m[j][i]);
            }
        if (!(best > 0.0)) {
            f->failed_step = i;
            return 0;
        }
        if (best < 1e-10)
            f->small_steps.push_back(i);
        f->pivot_row[i] = p;
        if (p != i) {
            std::swap(m[p], m[i]);
            std::swap(f->used[p], f->used[i]);
        }
        const double* ai = m[i].data();
        for (int j = i + 1; j < n; j++) {
            double* aj = m[j].data();
            if (aj[i] == 0.0)
                continue;
            const double fac = aj[i] / ai[i];
            for (int k = i + 1; k < n; k++)
                aj[k] = aj[k] - ai[k] * fac;
            aj[i] = fac;
            f->used[j][i] = 1;
        }
    }
    return 1;
}

int lu_factor(table_d a, int n, lu_factors* f) {
    f->a = std::move(a);
    return lu_factor_in_place(f, n);
}
