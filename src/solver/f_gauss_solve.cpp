// gauss_solve: Gaussian elimination with partial pivoting by rows, then back substitution, on
// the row table a (n x n) and the vector b, both overwritten; the solution goes into x.
// small_pivot (may be null) is called for each pivot of magnitude below 1e-10.
// Returns 1 with x written, 0 at the first pivot that is zero or not a number (x untouched).
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// Steps whose row updates are gathered and applied together to the columns right of them, and
// the width of column strips that stay in cache while they are applied.
static const int STEPS = 32;
static const int STRIP = 512;

// Row j minus f times row i over columns from..to-1. Each entry is independent of the others,
// so the loop may be vectorised without changing a single bit.
static void
sub_row(double* __restrict aj, const double* __restrict ai, double f, int from, int to) {
    for (int k = from; k < to; k++)
        aj[k] = aj[k] - ai[k] * f;
}

// Row j minus the updates of four steps in turn; each product is subtracted and rounded on its
// own, exactly as four calls of sub_row would do, with row j read and written once.
static void
sub_rows4(double* __restrict aj, const double* const* r, const double* f, int from, int to) {
    const double* __restrict r0 = r[0];
    const double* __restrict r1 = r[1];
    const double* __restrict r2 = r[2];
    const double* __restrict r3 = r[3];
    const double f0 = f[0], f1 = f[1], f2 = f[2], f3 = f[3];
    for (int k = from; k < to; k++) {
        double t = aj[k];
        t = t - r0[k] * f0;
        t = t - r1[k] * f1;
        t = t - r2[k] * f2;
        t = t - r3[k] * f3;
        aj[k] = t;
    }
}

// Step i's pivot: row exchange done; 1, or 0 for a zero or NaN pivot.
static int pivot(table_d& a, row_d& b, std::uint32_t* used, int i, int n, void (*small_pivot)()) {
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
        if (used)
            std::swap(used[p], used[i]);
    }
    return 1;
}

// Step i on rows i+1..n-1 over columns i+1..to-1, skipping a row whose entry in the pivot
// column is exactly 0. With used given, the factor is kept in a[j][i] (no longer needed there)
// and bit i-i0 of used[j] records that row j took part.
static void
eliminate_step(table_d& a, row_d& b, int i, int n, int to, std::uint32_t* used, int i0) {
    const double* ai = a[i].data();
    for (int j = i + 1; j < n; j++) {
        double* aj = a[j].data();
        if (aj[i] == 0.0)
            continue;
        const double f = aj[i] / ai[i];
        sub_row(aj, ai, f, i + 1, to);
        if (used) {
            aj[i] = f;
            used[j] |= 1u << (i - i0);
        }
        b[j] = b[j] - b[i] * f;
    }
}

// Each entry right of the pivot column receives the updates of the steps in their order, from
// the same factors and the same pivot-row values, whichever way they are grouped; and columns
// left of a pivot are never read again. So both forms give the same bits.
static int eliminate_plain(table_d& a, row_d& b, int n, void (*small_pivot)()) {
    for (int i = 0; i < n; i++) {
        if (!pivot(a, b, nullptr, i, n, small_pivot))
            return 0;
        eliminate_step(a, b, i, n, n, nullptr, 0);
    }
    return 1;
}

// Steps i0..i0+STEPS-1 update the columns of their own group at once; then the rest of every
// row gets those updates, strip by strip, rows in order so that each pivot row is complete
// before it is used.
static int
eliminate_grouped(table_d& a, row_d& b, std::uint32_t* used, int n, void (*small_pivot)()) {
    for (int i0 = 0; i0 < n; i0 += STEPS) {
        const int i1 = std::min(n, i0 + STEPS);
        std::fill(used + i0, used + n, 0u);
        for (int i = i0; i < i1; i++) {
            if (!pivot(a, b, used, i, n, small_pivot))
                return 0;
            eliminate_step(a, b, i, n, i1, used, i0);
        }
        for (int k0 = i1; k0 < n; k0 += STRIP) {
            const int k1 = std::min(n, k0 + STRIP);
            for (int j = i0 + 1; j < n; j++) {
                double* aj = a[j].data();
                const double* rows[STEPS];
                double fs[STEPS];
                int m = 0;
                for (std::uint32_t bits = used[j]; bits != 0; bits &= bits - 1) {
                    const int i = i0 + __builtin_ctz(bits);
                    rows[m] = a[i].data();
                    fs[m++] = aj[i];
                }
                int s = 0;
                for (; s + 4 <= m; s += 4)
                    sub_rows4(aj, rows + s, fs + s, k0, k1);
                for (; s < m; s++)
                    sub_row(aj, rows[s], fs[s], k0, k1);
            }
        }
    }
    return 1;
}

int gauss_solve(table_d& a, row_d& b, row_d& x, int n, void (*small_pivot)()) {
    // Small systems gain nothing from grouping; and should the flags not be obtainable, the
    // plain form gives the same result.
    std::vector<std::uint32_t> used;
    if (n > STEPS) {
        try {
            used.assign(n, 0u);
        } catch (const std::bad_alloc&) {
            used.clear();
        }
    }
    const int ok = used.empty() ? eliminate_plain(a, b, n, small_pivot)
                                : eliminate_grouped(a, b, used.data(), n, small_pivot);
    if (!ok)
        return 0;
    for (int i = n - 1; i >= 0; i--) {
        const double* ai = a[i].data();
        double s = b[i];
        for (int j = n - 1; j > i; j--)
            s = s - ai[j] * x[j];
        x[i] = s / ai[i];
    }
    return 1;
}
