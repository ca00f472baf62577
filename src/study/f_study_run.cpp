// study_run: solves every case of a study. Each set of holds is eliminated once (lu_factor),
// and each of its cases solved with those row operations (lu_apply), so that its v_sol is what
// the compute command gives for it alone, to the bit. A solved case whose modal coordinates are
// all 0 is trivial; the others get their mode order, truncation curve and k*.
#include "study/study.h"

#include <utility>

void study_run(const study_state& s, double tolerance_pct, std::vector<case_result>* results) {
    results->assign(s.cases.size(), case_result());
    const int m = s.n_g - 6;
    for (size_t g = 0; g < s.groups.size(); g++) {
        const table_d& a = s.groups[g].a;
        const int n = static_cast<int>(a.size());
        lu_factors f;
        const int ok = lu_factor(a, n, &f);
        for (size_t c = 0; c < s.cases.size(); c++) {
            if (s.cases[c].group != static_cast<int>(g))
                continue;
            case_result& r = (*results)[c];
            r.small_steps = f.small_steps;
            r.failed_step = f.failed_step;
            if (!ok) {
                r.status = CASE_NOT_SOLVED;
                continue;
            }
            row_d b_full, b;
            study_rhs(s, s.cases[c], &b_full);
            b = b_full;
            r.v_sol.assign(n, 0.0);
            lu_apply(f, b, r.v_sol);
            bool all_zero = true;
            for (int i = 0; i < m; i++)
                all_zero = all_zero && r.v_sol[6 + i] == 0.0;
            r.status = all_zero ? CASE_TRIVIAL : CASE_SOLVED;
            if (r.status == CASE_TRIVIAL)
                continue;
            r.order = mode_order(r.v_sol, m);
            study_curve(s, a, b_full, r.v_sol, r.order, &r.curve);
            study_keep(r.curve, tolerance_pct, &r);
        }
    }
}
