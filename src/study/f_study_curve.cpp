// study_curve: the truncation curve of one solved case. For k = 1 .. modes_a, S_k is the first
// k modes of `order`; the system of the frame coordinates, the modes of S_k in mode order and
// every multiplier is the full system's matrix and right-hand side restricted to those rows and
// columns (the same assembly). e_k = ||Phi (q_M - q_k)|| / ||Phi q_M|| with q_k the truncated
// system's modal coordinates (0 outside S_k), both norms taken through R; no e_k when the
// truncated system cannot be solved or Phi q_M is 0.
// The systems are nested, so nested_curve finds the whole curve in one pass. Each system where
// that does not apply (see nested_curve), and every system while study_curve_by_elimination is
// set, is solved by its own elimination (lu_solve: gauss_solve's, on up to `threads` threads, the
// bits of lu_factor_in_place and lu_apply, small pivots counted, with one set of rows reused).
// go_on, when given, hears the share of the work done now and then, also from within each of
// those eliminations, and may stop it (the curve then empty).
#include "study/study.h"
#include "truncation/truncation.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> by_elimination{false};

// One truncated system by its own elimination: p.solved, p.small_pivots and e_k; false when
// go_on stopped it.
bool solve_by_elimination(const study_state& s,
                          const table_d& a_full,
                          const row_d& b_full,
                          const std::vector<double>& q_m,
                          double den,
                          table_d& rows,
                          truncation_point& p,
                          const std::function<bool(double)>& go_on,
                          int threads) {
    const int m = static_cast<int>(q_m.size());
    const int n_g = s.n_g;
    const int n = static_cast<int>(a_full.size());
    const int h = n - n_g;
    if (rows.size() < static_cast<size_t>(n))
        rows.assign(n, row_d(n, 0.0));
    std::vector<int> idx;
    for (int r = 0; r < 6; r++)
        idx.push_back(r);
    for (int i : p.modes)
        idx.push_back(5 + i);
    for (int q = 0; q < h; q++)
        idx.push_back(n_g + q);
    const int kn = static_cast<int>(idx.size());
    row_d b(kn, 0.0), x(kn, 0.0);
    for (int r = 0; r < kn; r++) {
        const double* src = a_full[idx[r]].data();
        double* dst = rows[r].data();
        for (int c = 0; c < kn; c++)
            dst[c] = src[idx[c]];
        b[r] = b_full[idx[r]];
    }
    const int ok = lu_solve(rows, b, x, kn, &p.small_pivots, go_on, threads);
    if (ok < 0)
        return false;
    p.solved = ok;
    if (!p.solved)
        return true;
    std::vector<double> d = q_m;
    for (int t = 0; t < p.k; t++)
        d[p.modes[t] - 1] = q_m[p.modes[t] - 1] - x[6 + t];
    if (den > 0.0 && std::isfinite(den)) {
        p.error = r_norm(s.r, d, m) / den;
        p.has_error = std::isfinite(p.error);
    }
    return true;
}

} // namespace

void study_curve_by_elimination(bool on) {
    by_elimination.store(on, std::memory_order_relaxed);
}

bool study_curve_by_elimination_on() {
    return by_elimination.load(std::memory_order_relaxed);
}

int study_curve(const study_state& s,
                const table_d& a_full,
                const row_d& b_full,
                const row_d& v_sol,
                const std::vector<int>& order,
                std::vector<truncation_point>* curve,
                int full_small_pivots,
                const std::function<bool(double)>& go_on,
                int threads) {
    const int m = static_cast<int>(order.size());
    std::vector<double> q_m(m);
    for (int i = 0; i < m; i++)
        q_m[i] = v_sol[6 + i];
    const double den = r_norm(s.r, q_m, m);

    std::vector<nested_point> nested;
    std::string why;
    const bool tried = !study_curve_by_elimination_on();
    if (tried && nested_curve(a_full, b_full, s.n_g, s.r, v_sol, order, den, &nested, &why, go_on,
                              threads) < 0) {
        curve->clear();
        return 0;
    }
    table_d rows; // the truncated systems' rows, reused
    std::vector<char> in(m, 0);
    curve->assign(m, truncation_point());
    for (int k = 1; k <= m; k++) {
        in[order[k - 1]] = 1;
        truncation_point& p = (*curve)[k - 1];
        p.k = k;
        for (int i = 0; i < m; i++)
            if (in[i])
                p.modes.push_back(i + 1);
        if (tried && nested[k - 1].done) {
            p.solved = 1;
            p.has_error = nested[k - 1].has_error;
            p.error = nested[k - 1].error;
            if (k == m) // the full system itself: its elimination's small pivots
                p.small_pivots = full_small_pivots;
            continue;
        }
        if (go_on && !go_on(static_cast<double>(k - 1) / m)) {
            curve->clear();
            return 0;
        }
        p.by_elimination = tried ? 1 : 0;
        std::function<bool(double)> within; // this system's share mapped onto the curve's
        if (go_on)
            within = [&go_on, k, m](double share) { return go_on((k - 1 + share) / m); };
        if (!solve_by_elimination(s, a_full, b_full, q_m, den, rows, p, within, threads)) {
            curve->clear();
            return 0;
        }
    }
    return 1;
}
