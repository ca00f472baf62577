// study_curve: the truncation curve of one solved case. For k = 1 .. modes_a, S_k is the first
// k modes of `order`; the system of the frame coordinates, the modes of S_k in mode order and
// every multiplier is the full system's matrix and right-hand side restricted to those rows and
// columns (the same assembly), solved by the elimination of gauss_solve (lu_factor_in_place
// and lu_apply, the same operations to the bit, small pivots counted, with one set of rows
// reused for all k). e_k = ||Phi (q_M - q_k)|| / ||Phi q_M|| with q_k the re-solve's modal
// coordinates (0 outside S_k), both norms taken through R; no e_k when the re-solve fails or Phi
// q_M is 0.
#include "study/study.h"

#include <algorithm>
#include <cmath>

namespace {

// ||R v||, scaled so that neither squares nor sums overflow.
double r_norm(const std::vector<double>& r, const std::vector<double>& v, int m) {
    std::vector<double> y(m, 0.0);
    double big = 0.0;
    for (int i = 0; i < m; i++) {
        double s = 0.0;
        for (int j = i; j < m; j++)
            s = s + r[static_cast<size_t>(i) * m + j] * v[j];
        y[i] = s;
        big = std::max(big, std::fabs(s));
    }
    if (!(big > 0.0) || !std::isfinite(big))
        return big;
    double sum = 0.0;
    for (double s : y)
        sum = sum + (s / big) * (s / big);
    return big * std::sqrt(sum);
}

} // namespace

void study_curve(const study_state& s,
                 const table_d& a_full,
                 const row_d& b_full,
                 const row_d& v_sol,
                 const std::vector<int>& order,
                 std::vector<truncation_point>* curve) {
    const int m = static_cast<int>(order.size());
    const int n_g = s.n_g;
    const int n = static_cast<int>(a_full.size());
    const int h = n - n_g;
    std::vector<double> q_m(m), d(m);
    for (int i = 0; i < m; i++)
        q_m[i] = v_sol[6 + i];
    const double den = r_norm(s.r, q_m, m);
    const bool has_den = den > 0.0 && std::isfinite(den);

    lu_factors f;
    f.a.assign(n, row_d(n, 0.0));
    row_d b(n, 0.0), x(n, 0.0);
    std::vector<int> idx;
    std::vector<char> in(m, 0);
    curve->assign(m, truncation_point());
    for (int k = 1; k <= m; k++) {
        in[order[k - 1]] = 1;
        truncation_point& p = (*curve)[k - 1];
        p.k = k;
        idx.clear();
        for (int r = 0; r < 6; r++)
            idx.push_back(r);
        for (int i = 0; i < m; i++)
            if (in[i]) {
                idx.push_back(6 + i);
                p.modes.push_back(i + 1);
            }
        for (int q = 0; q < h; q++)
            idx.push_back(n_g + q);
        const int kn = static_cast<int>(idx.size());
        for (int r = 0; r < kn; r++) {
            const double* src = a_full[idx[r]].data();
            double* dst = f.a[r].data();
            for (int c = 0; c < kn; c++)
                dst[c] = src[idx[c]];
            b[r] = b_full[idx[r]];
        }
        p.solved = lu_factor_in_place(&f, kn);
        p.small_pivots = static_cast<int>(f.small_steps.size());
        if (!p.solved)
            continue;
        lu_apply(f, b, x);
        for (int i = 0; i < m; i++)
            d[i] = q_m[i];
        for (int t = 0; t < k; t++)
            d[p.modes[t] - 1] = q_m[p.modes[t] - 1] - x[6 + t];
        if (has_den) {
            const double num = r_norm(s.r, d, m);
            p.error = num / den;
            p.has_error = std::isfinite(p.error);
        }
    }
}
