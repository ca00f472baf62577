// study_solution: the study of the solution in the model state alone, for the load case it
// was computed with (model.sol_case), whatever the panels hold now: that case's system and
// right-hand side as the compute command assembles them, the solution v_sol itself (the same
// elimination would give it again to the bit), and with them the truncation curve and k*.
// Used by the results panel and by the batch command's chart of a single case; with a command's
// name the curve shows its progress (ReportProgress) and CANCEL leaves no study. The curve
// runs on the machine's threads.
#include "parallel/parallel.h"
#include "results/results.h"
#include "study/study.h"
#include "ui/ui.h"

#include <new>

static int study_of_solution(double tolerance_pct, case_result* r, const char* progress);

int study_solution(double tolerance_pct, case_result* r, const char* progress) {
    const int made = study_of_solution(tolerance_pct, r, progress);
    if (progress)
        ReportProgress(progress, 1.0);
    return made;
}

static int study_of_solution(double tolerance_pct, case_result* r, const char* progress) {
    *r = case_result();
    if (!solution_usable(model))
        return 0;
    std::function<bool(double)> go_on;
    if (progress)
        go_on = [progress](double share) { return ReportProgress(progress, share) == 1; };
    try {
        if (go_on && !go_on(0.0))
            return 0;
        study_state s;
        if (!study_begin(&s) || !study_add_load_case(&s, "", model.sol_case))
            return 0;
        const int m = model.modes_a;
        const table_d& a = s.groups[s.cases[0].group].a;
        if (model.v_sol.size() != a.size())
            return 0;
        r->v_sol = model.v_sol;
        bool all_zero = true;
        for (int i = 0; i < m; i++)
            all_zero = all_zero && r->v_sol[6 + i] == 0.0;
        r->status = all_zero ? CASE_TRIVIAL : CASE_SOLVED;
        if (r->status == CASE_SOLVED) {
            row_d b;
            study_rhs(s, s.cases[0], &b);
            r->order = mode_order(r->v_sol, m);
            if (!study_curve(s, a, b, r->v_sol, r->order, &r->curve, 0, go_on, thread_count())) {
                *r = case_result();
                return 0;
            }
            study_keep(r->curve, tolerance_pct, r);
        }
    } catch (const std::bad_alloc&) {
        *r = case_result();
        return 0;
    }
    return 1;
}
