// lu_factor: Gaussian elimination of a (n x n) by the rule of gauss_solve, kept for reuse.
// Column by column: the uppermost row of strictly largest magnitude is the pivot, a zero or NaN
// pivot ends the elimination, a pivot below 1e-10 is noted; each later row with a non-zero
// entry in the pivot column loses f times the pivot row right of that column, f = a[j][i] /
// a[i][i], one rounding per operation. f stays in a[j][i] and used[j][i] marks that row j took
// part, both exchanged with their rows, so that lu_apply repeats the same operations on b.
#include "solver/solver.h"
#include "study/study.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A larger matrix goes through gauss_solve itself, whose blocked and threaded elimination
// performs the same operations and keeps the factors and the rows' step bits when asked: used
// comes from the bits, each step's exchange from where the rows ended (the row at position i
// is the pivot of step i and never moves after it), the small steps from U's diagonal (each
// pivot stays as it was used). Where gauss_solve keeps no bits, or meets a zero pivot (whose
// step is then found again), the elimination above runs instead.
static int by_gauss_solve(const table_d& a, int n, lu_factors* f) {
    f->a.assign(a.begin(), a.begin() + n);
    std::vector<const double*> start(n);
    for (int r = 0; r < n; r++)
        start[r] = f->a[r].data();
    row_d b(n, 0.0), x(n, 0.0);
    std::vector<std::uint64_t> bits;
    if (gauss_solve(f->a, b, x, n, nullptr, {}, &bits) != 1 || bits.empty())
        return 0;
    const size_t words = (static_cast<size_t>(n) + 63) / 64;
    f->n = n;
    f->used.resize(n);
    for (int j = 0; j < n; j++) {
        f->used[j].assign(n, 0);
        const std::uint64_t* w = &bits[j * words];
        for (int i = 0; i < j; i++)
            f->used[j][i] = (w[i >> 6] >> (i & 63)) & 1u;
    }
    std::unordered_map<const double*, int> origin;
    for (int r = 0; r < n; r++)
        origin[start[r]] = r;
    std::vector<int> at(n), where(n); // at[position] = original row, where[original row]
    for (int r = 0; r < n; r++)
        at[r] = where[r] = r;
    f->pivot_row.assign(n, 0);
    f->small_steps.clear();
    f->failed_step = -1;
    for (int i = 0; i < n; i++) {
        const int p = where[origin.at(f->a[i].data())];
        f->pivot_row[i] = p;
        std::swap(at[i], at[p]);
        where[at[i]] = i;
        where[at[p]] = p;
        if (std::fabs(f->a[i][i]) < 1e-10)
            f->small_steps.push_back(i);
    }
    return 1;
}

int lu_factor(const table_d& a, int n, lu_factors* f) {
    if (n > 16 && by_gauss_solve(a, n, f))
        return 1;
    f->a.assign(a.begin(), a.begin() + n);
    return lu_factor_in_place(f, n);
}
