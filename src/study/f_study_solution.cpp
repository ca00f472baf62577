// study_solution: the study of the solution in the model state alone, for the load case it
// was computed with (model.sol_case), whatever the panels hold now: the same elimination gives
// its v_sol again, and with it the truncation curve and k*. Used by the results panel and by
// the batch command's chart of a single case.
#include "results/results.h"
#include "study/study.h"

#include <new>

int study_solution(double tolerance_pct, case_result* r) {
    *r = case_result();
    if (!solution_usable(model))
        return 0;
    try {
        study_state s;
        std::vector<case_result> res;
        if (!study_begin(&s) || !study_add_load_case(&s, "", model.sol_case))
            return 0;
        study_run(s, tolerance_pct, &res);
        *r = res[0];
    } catch (const std::bad_alloc&) {
        *r = case_result();
        return 0;
    }
    return 1;
}
