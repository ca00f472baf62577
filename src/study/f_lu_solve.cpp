// lu_solve: one system solved once, as lu_factor_in_place and lu_apply solve it, but by
// gauss_solve itself: its blocked elimination (on up to `threads` threads) performs the same
// operations on the matrix and on b, in the same order for each entry, and its back
// substitution is lu_apply's; a pivot below 1e-10 is counted as lu_factor_in_place lists it
// (gauss_solve reports it, on the calling thread, before using it), also before a zero pivot.
#include "solver/solver.h"
#include "study/study.h"

namespace {

thread_local int small_met = 0;

void count_small() {
    small_met++;
}

} // namespace

int lu_solve(table_d& a,
             row_d& b,
             row_d& x,
             int n,
             int* small_pivots,
             const std::function<bool(double)>& go_on,
             int threads) {
    small_met = 0;
    const int ok = gauss_solve(a, b, x, n, count_small, go_on, nullptr, threads);
    *small_pivots = small_met;
    return ok;
}
