// bench_study: a body of 8,000 nodes and 100 modes built in memory (every mode moves every
// node, Ke symmetric positive definite), one node fully held, and a study of 20 cases: gravity,
// 3 angular accelerations, 3 spins and 13 nodal loads, each with its full truncation curve
// (100 re-solves). Prints the time of each part of the whole study, of the single gravity case
// with its curve, and of the 20 cases solved one by one by the compute command. Optional
// arguments: nodes, modes, and "dense" for a Ke coupling every pair of modes (the worst case
// of the re-solves; a body's Ke is usually diagonal or nearly so).
#include "main/app.h"
#include "solver/solver.h"
#include "study/study.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;
double since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

void set_case(int c, int nodes) {
    for (int k = 0; k < nodes; k++)
        for (int j = 0; j < 6; j++)
            model.v_force[k][j] = 0.0;
    for (double& a : model.v_acc)
        a = 0.0;
    if (c == 0) {
        model.v_acc[2] = -9.81;
    } else if (c <= 3) {
        model.v_acc[2 + c] = 0.5 * c; // ddALPHA, ddBETA, ddGAMMA
    } else if (c <= 6) {
        model.v_acc[6 + c - 4] = 1.5 * 1.5; // one angular velocity of 1.5 squared
    } else {
        const int k = (c - 6) * (nodes / 14);
        model.v_force[k][(c % 3)] = 1000.0;
        model.v_force[k][3 + (c % 3)] = 50.0;
    }
}

struct figures {
    double tmarker, begin, add, run;
    double total() const {
        return tmarker + begin + add + run;
    }
};

figures study_of(int cases, int nodes, std::vector<case_result>* res) {
    figures f{};
    auto t = clock_type::now();
    study_build_tmarker();
    f.tmarker = since(t);
    study_state s;
    t = clock_type::now();
    study_begin(&s);
    f.begin = since(t);
    t = clock_type::now();
    for (int c = 0; c < cases; c++) {
        set_case(c, nodes);
        study_add_case(&s, "case" + std::to_string(c));
    }
    f.add = since(t);
    t = clock_type::now();
    study_run(s, 1.0, res);
    f.run = since(t);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 100;
    const bool dense = argc > 3 && std::string(argv[3]) == "dense";
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (!init_panels())
        return 1;
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    if (nodes < 2 || modes < 1 || !alloc_model_tables()) {
        std::fprintf(stderr, "bench_study: cannot hold the model\n");
        return 1;
    }
    model.memory_flag = 1;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes; k++)
        for (int d = 0; d < 3; d++) {
            model.pos_nodes[d][k] = (d == 0 ? 20.0 : 1.0) * u(rng);
            for (int i = 0; i < modes; i++) {
                model.phi_nodes[d][i][k] = u(rng);
                model.psi_nodes[d][i][k] = 0.1 * u(rng);
            }
        }
    for (int i = 0; i < modes; i++) {
        model.m_ke[i][i] = 100.0 * (i + 1) * (i + 1);
        for (int l = 0; l < i; l++)
            if (dense || l == i - 1)
                model.m_ke[i][l] = model.m_ke[l][i] = 10.0 / (1.0 + i - l);
        for (int j = 0; j < 3; j++) {
            model.m_ct[i][j] = u(rng);
            model.m_cr[i][j] = u(rng);
        }
        for (int j = 0; j < 6; j++)
            model.m_oe[i][j] = u(rng);
    }
    model.body_mass = 5000.0;
    for (int j = 0; j < 3; j++) {
        model.m_dcm[j] = 100.0 * u(rng);
        model.m_inertia[j][j] = 1e4 * (j + 1);
    }
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 1;

    std::vector<case_result> one, all;
    figures f1 = study_of(1, nodes, &one);
    figures f20 = study_of(20, nodes, &all);

    // the 20 cases one by one through the compute command, without curves
    auto t = clock_type::now();
    for (int c = 0; c < 20; c++) {
        set_case(c, nodes);
        comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    }
    const double separate = since(t);

    int solved = 0;
    for (const case_result& r : all)
        solved += r.status == CASE_SOLVED;
    std::printf("study of %d nodes x %d modes (%s Ke), one node held: %d of 20 cases solved, "
                "keep %zu modes\n",
                nodes, modes, dense ? "dense" : "banded", solved, study_selection(all).size());
    std::printf("%-34s %9s %9s\n", "", "1 case", "20 cases");
    std::printf("%-34s %9.3f %9.3f\n", "frame rows [s]", f1.tmarker, f20.tmarker);
    std::printf("%-34s %9.3f %9.3f\n", "coupling and R of the shapes [s]", f1.begin, f20.begin);
    std::printf("%-34s %9.3f %9.3f\n", "cases taken in (matrix, loads) [s]", f1.add, f20.add);
    std::printf("%-34s %9.3f %9.3f\n", "solves, curves, k* [s]", f1.run, f20.run);
    std::printf("%-34s %9.3f %9.3f   ratio %.2f\n", "whole study [s]", f1.total(), f20.total(),
                f20.total() / f1.total());
    std::printf("20 cases one by one by the compute command (no curves): %.3f s\n", separate);
    return 0;
}
