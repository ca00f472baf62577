// reduced_case_error: the truncation error that a reduced body leaves for one case of a study.
// Its system is the full one in the coordinates (frame, the new modal coordinates, the same
// multipliers): for a subset the full matrix's rows and columns of these coordinates (exactly as
// the study's truncated solves take them, so that a subset equal to S_k gives e_k to the bit),
// otherwise P^T A P and P^T b with P = diag(I6, T, I), each entry one sum in ascending index. It
// is solved by the study's elimination (that of the compute command), and the error is
// ||R (q_M - T q')|| / ||R q_M|| with R the study's factor of the translational mode shapes.
#include "reduce/reduce.h"
#include "study/study.h"
#include "truncation/truncation.h"

#include <cmath>

int reduced_case_error(const study_state& s,
                       const case_input& c,
                       const std::vector<double>& v_sol,
                       const reduce_plan& plan,
                       double* error) {
    const table_d& a = s.groups[c.group].a;
    row_d b_full;
    study_rhs(s, c, &b_full);
    const int n_g = s.n_g, m = n_g - 6, n = static_cast<int>(a.size()), h = n - n_g;
    const int m2 = plan.full ? plan.t.cols : static_cast<int>(plan.kept.size());
    const int n2 = 6 + m2 + h;
    lu_factors f;
    f.a.assign(n2, row_d(n2, 0.0));
    row_d b(n2, 0.0), x(n2, 0.0);
    if (!plan.full) {
        std::vector<int> idx;
        for (int r = 0; r < 6; r++)
            idx.push_back(r);
        for (int k : plan.kept)
            idx.push_back(6 + k);
        for (int q = 0; q < h; q++)
            idx.push_back(n_g + q);
        for (int r = 0; r < n2; r++) {
            for (int col = 0; col < n2; col++)
                f.a[r][col] = a[idx[r]][idx[col]];
            b[r] = b_full[idx[r]];
        }
    } else {
        // P as the coordinates it combines: new coordinate r is sum over old p of p_of(r, p).
        const reduce_matrix& t = plan.t;
        auto p_of = [&](int old_row, int r) -> double {
            const bool old_modal = old_row >= 6 && old_row < n_g;
            const bool new_modal = r >= 6 && r < 6 + m2;
            if (old_modal && new_modal)
                return t(old_row - 6, r - 6);
            if (old_modal || new_modal)
                return 0.0;
            const int old_other = old_row < 6 ? old_row : old_row - n_g + 6 + m2;
            return old_other == r ? 1.0 : 0.0;
        };
        // B = A P (n x n2), then P^T B.
        table_d ap(n, row_d(n2, 0.0));
        for (int i = 0; i < n; i++)
            for (int col = 0; col < n2; col++) {
                double sum = 0.0;
                for (int l = 0; l < n; l++) {
                    const double p = p_of(l, col);
                    if (p != 0.0)
                        sum = sum + a[i][l] * p;
                }
                ap[i][col] = sum;
            }
        for (int r = 0; r < n2; r++) {
            double sb = 0.0;
            for (int col = 0; col < n2; col++) {
                double sum = 0.0;
                for (int l = 0; l < n; l++) {
                    const double p = p_of(l, r);
                    if (p != 0.0)
                        sum = sum + p * ap[l][col];
                }
                f.a[r][col] = sum;
            }
            for (int l = 0; l < n; l++) {
                const double p = p_of(l, r);
                if (p != 0.0)
                    sb = sb + p * b_full[l];
            }
            b[r] = sb;
        }
    }
    if (!lu_factor_in_place(&f, n2))
        return 0;
    lu_apply(f, b, x);
    std::vector<double> q_m(m), d(m);
    for (int i = 0; i < m; i++)
        q_m[i] = v_sol[6 + i];
    for (int i = 0; i < m; i++) {
        double u = 0.0;
        if (plan.full) {
            for (int k = 0; k < m2; k++)
                u = u + plan.t(i, k) * x[6 + k];
        }
        d[i] = q_m[i] - u;
    }
    if (!plan.full)
        for (int k = 0; k < m2; k++)
            d[plan.kept[k]] = q_m[plan.kept[k]] - x[6 + k];
    const double den = r_norm(s.r, q_m, m);
    if (!(den > 0.0) || !std::isfinite(den))
        return 0;
    *error = r_norm(s.r, d, m) / den;
    return std::isfinite(*error);
}
