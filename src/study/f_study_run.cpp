// study_run: solves every case of a study. Each set of holds is eliminated once (lu_factor),
// and each of its cases solved with those row operations (lu_apply), so that its v_sol is what
// the compute command gives for it alone, to the bit. A solved case whose modal coordinates are
// all 0 is trivial, one with an entry that is not finite is not solved (as the compute command
// refuses it); the others get their mode order, truncation curve and k*. The cases are
// independent of one another and run on the machine's threads (parallel_for); each one's
// numbers are the same on any number of threads. Each case also gets the alignment of its loads
// with the modes and, when its set of holds fails or meets small pivots, the diagnosis of them.
#include "parallel/parallel.h"
#include "study/study.h"

#include <atomic>
#include <cmath>
#include <new>
#include <utility>

void study_run(const study_state& s, double tolerance_pct, std::vector<case_result>* results) {
    results->assign(s.cases.size(), case_result());
    const int m = s.n_g - 6;
    std::vector<lu_factors> f(s.groups.size());
    std::vector<int> ok(s.groups.size());
    for (size_t g = 0; g < s.groups.size(); g++)
        ok[g] = lu_factor(s.groups[g].a, static_cast<int>(s.groups[g].a.size()), &f[g]);

    // Why a set of holds fails or meets small pivots, found once per set.
    std::vector<std::vector<std::string>> why(s.groups.size());
    for (size_t g = 0; g < s.groups.size(); g++)
        if (!ok[g] || !f[g].small_steps.empty())
            why[g] = constraint_diagnosis(model, s.groups[g].held);

    std::atomic<bool> out_of_memory(false);
    parallel_for(static_cast<int>(s.cases.size()), thread_count(), [&](int c, int) {
        try {
            const int g = s.cases[c].group;
            case_result& r = (*results)[c];
            r.small_steps = f[g].small_steps;
            r.failed_step = f[g].failed_step;
            r.diagnosis = why[g];
            r.alignment = load_alignment_of(model, s.cases[c].loads, s.cases[c].acc);
            if (!ok[g]) {
                r.status = CASE_NOT_SOLVED;
                return;
            }
            row_d b_full, b;
            study_rhs(s, s.cases[c], &b_full);
            b = b_full;
            r.v_sol.assign(f[g].n, 0.0);
            lu_apply(f[g], b, r.v_sol);
            for (double x : r.v_sol)
                r.not_finite = r.not_finite || !std::isfinite(x);
            if (r.not_finite) {
                r.status = CASE_NOT_SOLVED;
                r.v_sol.clear();
                return;
            }
            bool all_zero = true;
            for (int i = 0; i < m; i++)
                all_zero = all_zero && r.v_sol[6 + i] == 0.0;
            r.status = all_zero ? CASE_TRIVIAL : CASE_SOLVED;
            if (r.status == CASE_TRIVIAL)
                return;
            r.order = mode_order(r.v_sol, m);
            study_curve(s, s.groups[g].a, b_full, r.v_sol, r.order, &r.curve,
                        static_cast<int>(r.small_steps.size()));
            study_keep(r.curve, tolerance_pct, &r);
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
    });
    if (out_of_memory)
        throw std::bad_alloc();
}
