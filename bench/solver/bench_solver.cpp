// Benchmark of the solver: gauss_solve on a dense random system of size n (default 4000) on
// one thread and on all, beside LAPACK's dgesv (OpenBLAS, one thread and all) on the same
// matrix, in GFLOP/s of the 2/3 n^3 elimination; checked against the plain form that updates
// every row in full (the same bits) when n is at most 2500, since that form is slow; and the
// whole compute command on a body with many nodes, modes and held nodes.
// Usage: bench_solver [n] [file nodes] [modes] [held nodes] [rounds]
#include "full_row_solve.h"
#include "main/app.h"
#include "model/model.h"
#include "parallel/parallel.h"
#include "solver/solver.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

static double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

#ifdef VELMORA_HAVE_OPENBLAS
extern "C" void dgesv_(const int* n,
                       const int* nrhs,
                       double* a,
                       const int* lda,
                       int* ipiv,
                       double* b,
                       const int* ldb,
                       int* info);
extern "C" void openblas_set_num_threads(int);
#endif

static double gflops(int n, double ms) {
    return 2.0 / 3.0 * n * static_cast<double>(n) * n / (ms * 1e6);
}

static void line(const char* what, double ms, int n) {
    std::printf("  %-44s %9.1f ms  %6.1f GFLOP/s\n", what, ms, gflops(n, ms));
}

// One run of gauss_solve on a copy of the system with `threads` threads, in ms.
static double time_gauss(const table_d& a0, const row_d& b0, row_d& x, int threads) {
    const std::string t = std::to_string(threads);
    setenv("VELMORA_THREADS", t.c_str(), 1);
    table_d a = a0;
    row_d b = b0;
    auto t0 = std::chrono::steady_clock::now();
    gauss_solve(a, b, x, static_cast<int>(b.size()), nullptr);
    const double ms = ms_since(t0);
    unsetenv("VELMORA_THREADS");
    return ms;
}

#ifdef VELMORA_HAVE_OPENBLAS
// One run of dgesv on a column-major copy of the system with `threads` threads, in ms.
static double time_dgesv(const table_d& a, const row_d& b, int threads) {
    const int n = static_cast<int>(b.size());
    openblas_set_num_threads(threads);
    std::vector<double> cm(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            cm[static_cast<size_t>(j) * n + i] = a[i][j];
    row_d rhs = b;
    std::vector<int> ipiv(n);
    int nrhs = 1, info = 0;
    auto t0 = std::chrono::steady_clock::now();
    dgesv_(&n, &nrhs, cm.data(), &n, ipiv.data(), rhs.data(), &n, &info);
    return ms_since(t0);
}
#endif

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

static double load_average() {
    double l = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1)
            l = -1;
        std::fclose(f);
    }
    return l;
}

// Rounds of gauss_solve and dgesv on one thread and on all, each pair back to back, so that
// the ratios compare runs under the same load; medians of the rounds.
static void dense_solve(int n, int rounds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    table_d a(n, row_d(n));
    row_d b(n);
    for (int i = 0; i < n; i++) {
        for (double& v : a[i])
            v = u(rng);
        b[i] = u(rng);
    }
    const int hw = thread_count();
    std::printf("dense random system, n = %d, %d paired rounds, %d threads at most\n", n, rounds,
                hw);
    row_d x1(n), xt(n);
    std::vector<double> g1, gt, d1, dt, r1, rt;
    for (int r = 0; r < rounds; r++) {
        const double load = load_average();
        g1.push_back(time_gauss(a, b, x1, 1));
#ifdef VELMORA_HAVE_OPENBLAS
        d1.push_back(time_dgesv(a, b, 1));
        r1.push_back(g1.back() / d1.back());
#endif
        gt.push_back(time_gauss(a, b, xt, hw));
#ifdef VELMORA_HAVE_OPENBLAS
        dt.push_back(time_dgesv(a, b, hw));
        rt.push_back(gt.back() / dt.back());
        std::printf("  round %d (load %.1f): 1 thread %.1f / %.1f ms = %.3f, %d threads %.1f / "
                    "%.1f ms = %.3f\n",
                    r + 1, load, g1.back(), d1.back(), r1.back(), hw, gt.back(), dt.back(),
                    rt.back());
#endif
    }
    line("gauss_solve, 1 thread (median):", median(g1), n);
    const std::string all = "gauss_solve, " + std::to_string(hw) + " threads (median):";
    line(all.c_str(), median(gt), n);
    const bool same_t = std::memcmp(x1.data(), xt.data(), n * sizeof(double)) == 0;
    std::printf("  same solution to the bit on 1 and %d threads:    %s\n", hw,
                same_t ? "yes" : "NO");
#ifdef VELMORA_HAVE_OPENBLAS
    line("OpenBLAS dgesv, 1 thread (median):", median(d1), n);
    const std::string dall = "OpenBLAS dgesv, " + std::to_string(hw) + " threads (median):";
    line(dall.c_str(), median(dt), n);
    std::printf("  gauss_solve / dgesv, median of the rounds: 1 thread %.3f, %d threads %.3f\n",
                median(r1), hw, median(rt));
#else
    std::printf("  (no OpenBLAS: dgesv not measured)\n");
#endif
    if (n <= 2500) {
        table_d a2 = a;
        row_d b2 = b, x2(n);
        auto t0 = std::chrono::steady_clock::now();
        const int r2 = full_row_solve(a2, b2, x2, n);
        line("full-row updates (textbook form):", ms_since(t0), n);
        const bool same = r2 == 1 && std::memcmp(x1.data(), x2.data(), n * sizeof(double)) == 0;
        std::printf("  same solution to the bit as the textbook form:   %s\n", same ? "yes" : "NO");
    }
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
    // the reader names every node; the diagnosis of small pivots names the held ones
    model.name_nodes.resize(file_nodes);
    for (int k = 0; k < file_nodes; k++) {
        model.name_nodes[k] = std::to_string(k + 1);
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

// The cost of many small-pivot warnings in the batch command (redundant holds at 1,000 nodes
// of a large body give 5,894): the warnings lin_solve shows, each recorded by the headless
// backend and printed to stderr (sent to a file, as `2> file` does), timed on their own; the
// elimination calls them between its steps and does nothing else for them.
static void many_warnings(int count) {
    headless_clear_popups();
    headless_print_popups(PRINT_ERRORS_ONLY);
    std::fflush(stderr);
    const int saved = dup(2);
    const std::string log = "/tmp/velmora-bench-warnings-" + std::to_string(getpid()) + ".txt";
    if (!std::freopen(log.c_str(), "w", stderr))
        return;
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < count; k++)
        MessagePopup("VELMORA: WARNING",
                     "Pivot element is very small, matrix is ill-conditioned.\n"
                     "Computed results may not be very accurate. Try to change\n"
                     "the constraints or their number or the loads.");
    std::fflush(stderr);
    const double ms = ms_since(t0);
    dup2(saved, 2);
    close(saved);
    std::remove(log.c_str());
    headless_print_popups(PRINT_NONE);
    const size_t recorded = headless_popups().size();
    headless_clear_popups();
    std::printf("small-pivot warnings in the batch command: %d warnings (%zu recorded)\n", count,
                recorded);
    std::printf("  shown, recorded and printed to a file:        %9.1f ms\n", ms);
}

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int modes = argc > 3 ? std::atoi(argv[3]) : 1000;
    const int held = argc > 4 ? std::atoi(argv[4]) : 160;
    const int rounds = argc > 5 ? std::atoi(argv[5]) : 3;
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (n < 1 || held < 1 || nodes < held || modes < 1 || rounds < 1 || !init_panels())
        return 1;
    dense_solve(n, rounds);
    many_warnings(5894);
    whole_compute(nodes, modes, held);
    return 0;
}
