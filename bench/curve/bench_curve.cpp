// bench_curve: a body of 3,994 modes and 666 nodes built in memory (dense symmetric positive
// definite Ke, every mode moving every node), node 0 held fully and node 1 loaded. Rounds of,
// each timed in the same round so that the machine's load enters both sides of a ratio:
//   COMPUTE of the loaded case; the results panel opened as the batch command opens it (no
//   curve) and the report saved; the same body held without load (COMPUTE, then the trivial
//   solution refused), the yardstick of a report that computes no curve; the whole truncation
//   curve (study_solution, as --plot and the results panel compute it), on one thread and
//   (curve*) on every core.
// Prints the figures of every round and the medians of the ratios. With "study" it times a
// study of 20 cases of the body on every core against the same study of its first case, in
// three rounds.
// With "check" (small bodies only) it also times the curve by one elimination per k.
// Arguments: [modes [nodes]] [study|check]; VELMORA_THREADS=1 is set for the rounds.
#include "dense_body.h"
#include "main/app.h"
#include "results/results.h"
#include "solver/solver.h"
#include "study/study.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
double since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// COMPUTE from the same start every time, as in a fresh process after LOAD: the memory that
// earlier work freed handed back, so that its system's rows come from fresh pages on either
// side of a ratio (not from what the curve before it left to the allocator).
double compute() {
    return_free_memory();
    auto t = clock_type::now();
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    return since(t);
}

double study_time(int cases, int nodes) {
    auto t = clock_type::now();
    study_build_tmarker();
    study_state s;
    study_begin(&s);
    for (int c = 0; c < cases; c++) {
        dense_case(c, nodes, true);
        study_add_case(&s, "case" + std::to_string(c));
    }
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    return since(t);
}

} // namespace

int main(int argc, char** argv) {
    int modes = 3994, nodes = 666;
    std::string what;
    std::vector<int> numbers;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "study" || a == "check")
            what = a;
        else
            numbers.push_back(std::atoi(argv[i]));
    }
    if (numbers.size() > 0)
        modes = numbers[0];
    if (numbers.size() > 1)
        nodes = numbers[1];
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (!init_panels() || nodes < 3 || modes < 1 || !dense_body(nodes, modes)) {
        std::fprintf(stderr, "bench_curve: cannot hold the model\n");
        return 1;
    }
    std::printf("body of %d nodes x %d modes, dense Ke, node 0 held, node 1 loaded\n", nodes,
                modes);
    if (what == "study") {
        std::vector<double> ratio;
        for (int round = 0; round < 3; round++) {
            const double one = study_time(1, nodes), twenty = study_time(20, nodes);
            std::printf("study on every core: first case only %.2f s, 20 cases %.2f s: %.2fx\n",
                        one, twenty, twenty / one);
            ratio.push_back(twenty / one);
        }
        std::printf("median: 20 cases / first case only %.2f\n", median(ratio));
        return 0;
    }
    setenv("VELMORA_THREADS", "1", 1);
    res_keep_on_open(false);
    std::vector<double> report_ratio, curve_ratio, elim_ratio, all_ratio;
    std::printf("%8s %9s %9s %9s %9s %9s %9s\n", "round", "COMPUTE", "report", "unloaded", "curve",
                "curve*", "per-k");
    for (int round = 0; round < 3; round++) {
        dense_case(0, nodes, true);
        const double c = compute();
        auto t = clock_type::now();
        user_commit(model.main_pnl, MAIN_SHOW_RES);
        headless_answer_files({"/dev/null"});
        user_commit(model.res_pnl, RES_SAVE);
        user_commit(model.res_pnl, RES_CLOSE);
        const double report = c + since(t);
        t = clock_type::now();
        case_result r;
        study_solution(1.0, &r);
        const double curve = since(t);
        unsetenv("VELMORA_THREADS"); // the same curve on every core, as the results panel has it
        t = clock_type::now();
        case_result r_all;
        study_solution(1.0, &r_all);
        const double curve_all = since(t);
        setenv("VELMORA_THREADS", "1", 1);
        double per_k = 0.0;
        if (what == "check") {
            study_curve_by_elimination(true);
            t = clock_type::now();
            case_result e;
            study_solution(1.0, &e);
            per_k = since(t);
            study_curve_by_elimination(false);
            double worst = 0.0, bound = 0.0; // relative; against 1e-9 relative or 1e-15
            for (size_t k = 0; k < r.curve.size(); k++)
                if (r.curve[k].has_error && e.curve[k].has_error) {
                    const double diff = std::fabs(r.curve[k].error - e.curve[k].error);
                    worst = std::max(worst, diff / std::max(e.curve[k].error, 1e-300));
                    bound = std::max(bound, diff / std::max(1e-9 * e.curve[k].error, 1e-15));
                }
            std::printf("largest relative difference of e_k: %.3g (%.3g of the bound 1e-9 "
                        "relative or 1e-15); k* %d and %d\n",
                        worst, bound, r.keep, e.keep);
            elim_ratio.push_back(per_k / c);
        }
        dense_case(0, nodes, false);
        const double cu = compute();
        t = clock_type::now();
        user_commit(model.main_pnl, MAIN_SHOW_RES);
        const double unloaded = cu + since(t);
        std::printf("%8d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", round + 1, c, report, unloaded,
                    curve, curve_all, per_k);
        report_ratio.push_back(report / unloaded);
        curve_ratio.push_back(curve / c);
        all_ratio.push_back(curve_all / c);
    }
    std::printf("medians: report / unloaded %.3f, curve / COMPUTE %.3f, curve* (every core) / "
                "COMPUTE %.3f",
                median(report_ratio), median(curve_ratio), median(all_ratio));
    if (!elim_ratio.empty())
        std::printf(", per-k curve / COMPUTE %.3f", median(elim_ratio));
    std::printf("\n");
    return 0;
}
