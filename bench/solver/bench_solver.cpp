// Benchmark of the solver: gauss_solve on a dense random system of size n (default 2000),
// against the plain form that updates every row in full (checked to give the same bits), and
// the whole compute command on a body with many nodes, modes and held nodes.
// Usage: bench_solver [n] [file nodes] [modes] [held nodes]
#include "full_row_solve.h"
#include "main/app.h"
#include "model/model.h"
#include "solver/solver.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

static double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

static void dense_solve(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    table_d a(n, row_d(n));
    row_d b(n);
    for (int i = 0; i < n; i++) {
        for (double& v : a[i])
            v = u(rng);
        b[i] = u(rng);
    }
    table_d a2 = a;
    row_d b2 = b, x1(n), x2(n);
    auto t0 = std::chrono::steady_clock::now();
    const int r1 = gauss_solve(a, b, x1, n, nullptr);
    const double ms1 = ms_since(t0);
    t0 = std::chrono::steady_clock::now();
    const int r2 = full_row_solve(a2, b2, x2, n);
    const double ms2 = ms_since(t0);
    const bool same = r1 == r2 && std::memcmp(x1.data(), x2.data(), n * sizeof(double)) == 0;
    std::printf("dense random system, n = %d\n", n);
    std::printf("  gauss_solve (steps grouped by 32):          %9.1f ms\n", ms1);
    std::printf("  full-row updates:                            %9.1f ms\n", ms2);
    std::printf("  same solution to the bit:                    %s\n", same ? "yes" : "NO");
}

// A body whose held degrees of freedom fix the frame and part of the modes: mode shapes of no
// pattern, so that the constraints are independent.
static void whole_compute(int file_nodes, int modes, int held) {
    model.nodes_a = file_nodes + 1;
    model.modes_a = modes;
    if (!alloc_model_tables()) {
        std::fprintf(stderr, "cannot hold a body of %d nodes\n", file_nodes);
        return;
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < file_nodes; k++) {
        model.pos_nodes[0][k] = 10.0 * k / file_nodes;
        model.pos_nodes[1][k] = u(rng);
        model.pos_nodes[2][k] = u(rng);
        for (int i = 0; i < modes; i++)
            for (int d = 0; d < 3; d++) {
                model.phi_nodes[d][i][k] = u(rng);
                model.psi_nodes[d][i][k] = 0.1 * u(rng);
            }
        model.v_force[k][2] = k % 7 == 0 ? 1.0 : 0.0;
    }
    for (int i = 0; i < modes; i++)
        model.m_ke[i][i] = 1.0 + i * i;
    for (int h = 0; h < held; h++)
        for (int j = 0; j < 6; j++)
            model.v_constr[(long long)h * file_nodes / held][j] = 1;
    const int n = modes + 6 + 6 * held;
    auto t0 = std::chrono::steady_clock::now();
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    const double ms = ms_since(t0);
    std::printf("compute command: %d nodes, %d modes, %d fully held nodes (N = %d)\n", file_nodes,
                modes, held, n);
    std::printf("  comp_mpf (assembly, solve, release):         %9.1f ms\n", ms);
    int warnings = 0;
    for (const popup_rec& p : headless_popups()) {
        if (p.title == "VELMORA: WARNING")
            warnings++;
        else
            std::printf("  popup: %s: %s\n", p.title.c_str(), p.text.c_str());
    }
    std::printf("  small-pivot warnings: %d\n", warnings);
    free_memory();
    free_sol();
}

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int modes = argc > 3 ? std::atoi(argv[3]) : 1000;
    const int held = argc > 4 ? std::atoi(argv[4]) : 160;
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (n < 1 || held < 1 || nodes < held || modes < 1 || !init_panels())
        return 1;
    dense_solve(n);
    whole_compute(nodes, modes, held);
    return 0;
}
