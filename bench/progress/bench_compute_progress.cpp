// bench_compute_progress: what hearing CANCEL costs the compute command and how soon it
// answers, on a dense random system of n unknowns (default 4,006, the system of the body of
// 3,994 modes held at one node) and on that body itself. Paired rounds (the machine's load
// enters both sides of a ratio), medians:
//   gauss_solve without a listener against the same with one (the time between its reports,
//   the largest gap, and the time from the report that says stop to the return);
//   COMPUTE of the body in full against COMPUTE cancelled at the middle report.
// Arguments: [n [modes [nodes]]]; threads from VELMORA_THREADS (default: every core).
#include "dense_body.h"
#include "main/app.h"
#include "parallel/parallel.h"
#include "solver/solver.h"
#include "ui/headless/headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct listened {
    double ms = 0.0, largest_gap = 0.0, stop_to_return = 0.0;
    int calls = 0;
};

// gauss_solve with a listener that answers stop at call `stop_at` (-1: never).
listened solve_listened(const table_d& a0, const row_d& b0, row_d& x, int stop_at) {
    table_d a = a0;
    row_d b = b0;
    listened l;
    clock_type::time_point last = clock_type::now(), stopped{};
    const clock_type::time_point t0 = last;
    const std::function<bool(double)> go_on = [&](double) {
        const clock_type::time_point now = clock_type::now();
        l.largest_gap =
            std::max(l.largest_gap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (l.calls++ == stop_at) {
            stopped = now;
            return false;
        }
        return true;
    };
    gauss_solve(a, b, x, static_cast<int>(b.size()), nullptr, go_on);
    l.ms = ms_since(t0);
    if (stop_at >= 0)
        l.stop_to_return = ms_since(stopped);
    else
        l.largest_gap = std::max(l.largest_gap, ms_since(last));
    return l;
}

double compute_ms(int cancel_at) {
    const int from = static_cast<int>(headless_progress().size());
    headless_cancel_progress_at(cancel_at < 0 ? -1 : from + cancel_at);
    const clock_type::time_point t = clock_type::now();
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    const double ms = ms_since(t);
    headless_cancel_progress_at(-1);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 4006;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 3994;
    const int nodes = argc > 3 ? std::atoi(argv[3]) : 666;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    table_d a(n, row_d(n));
    row_d b(n);
    for (int i = 0; i < n; i++) {
        for (double& v : a[i])
            v = u(rng);
        b[i] = u(rng);
    }
    std::printf("dense random system, n = %d, %d threads\n", n, thread_count());
    std::printf("%6s %10s %10s %7s %9s %9s %10s\n", "round", "plain ms", "heard ms", "calls",
                "gap ms", "stop ms", "same bits");
    std::vector<double> ratio, gaps, stops;
    for (int round = 0; round < 3; round++) {
        row_d x0(n), x1(n), x2(n);
        table_d a0 = a;
        row_d b0 = b;
        const clock_type::time_point t = clock_type::now();
        gauss_solve(a0, b0, x0, n, nullptr);
        const double plain = ms_since(t);
        const listened heard = solve_listened(a, b, x1, -1);
        const listened stop = solve_listened(a, b, x2, heard.calls / 2);
        const bool same = std::memcmp(x0.data(), x1.data(), n * sizeof(double)) == 0;
        std::printf("%6d %10.1f %10.1f %7d %9.1f %9.2f %10s\n", round + 1, plain, heard.ms,
                    heard.calls, heard.largest_gap, stop.stop_to_return, same ? "yes" : "NO");
        ratio.push_back(heard.ms / plain);
        gaps.push_back(heard.largest_gap);
        stops.push_back(stop.stop_to_return);
    }
    std::printf("medians: heard / plain %.3f, largest gap %.1f ms, stop to return %.2f ms\n",
                median(ratio), median(gaps), median(stops));

    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (modes < 1 || nodes < 3 || !init_panels() || !dense_body(nodes, modes)) {
        std::fprintf(stderr, "bench_compute_progress: cannot hold the model\n");
        return 1;
    }
    dense_case(0, nodes, true);
    std::printf("COMPUTE, body of %d nodes x %d modes, node 0 held, node 1 loaded\n", nodes, modes);
    std::vector<double> full, cancelled;
    for (int round = 0; round < 3; round++) {
        const int from = static_cast<int>(headless_progress().size());
        full.push_back(compute_ms(-1));
        const int calls = static_cast<int>(headless_progress().size()) - from;
        cancelled.push_back(compute_ms(calls / 2));
        std::printf("  round %d: full %.1f ms (%d reports), cancelled at report %d: %.1f ms\n",
                    round + 1, full.back(), calls, calls / 2, cancelled.back());
    }
    std::printf("medians: full %.1f ms, cancelled at the middle %.1f ms\n", median(full),
                median(cancelled));
    return 0;
}
