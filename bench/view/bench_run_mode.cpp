// Benchmark of one animation frame on the headless backend: run_mode on a 100,000-node body
// draws a number of frames (each the projection of every slot and one display_view), stopped
// by a posted stop press. Prints ms per frame, and display_view alone for comparison. The
// frame delay is recorded, not slept, so the figures are the work per frame only.
#include "bench_body.h"
#include "main/app.h"
#include "ui/headless/headless.h"
#include "view/view.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

static double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 500;
    headless_reset();
    headless_print_popups(PRINT_ERRORS_ONLY);
    if (!init_panels() || !bench_build_body(nodes, 4) || frames < 1)
        return 1;

    // The closing redraw alone (a stop press while idle), to take it out of the run's time.
    auto t0 = std::chrono::steady_clock::now();
    const int closings = 50;
    for (int i = 0; i < closings; i++)
        run_mode(model.main_pnl, MAIN_STOP_MODE, EVENT_COMMIT, nullptr, 0, 0);
    const double closing_ms = ms_since(t0) / closings;

    for (int i = 0; i < frames - 1; i++)
        headless_post([] {});
    headless_post([] { user_commit(model.main_pnl, MAIN_STOP_MODE); });
    t0 = std::chrono::steady_clock::now();
    run_mode(model.main_pnl, MAIN_RUN_MODE, EVENT_COMMIT, nullptr, 0, 0);
    const double run_ms = ms_since(t0);
    const size_t drawn = headless_delays().size();
    // The run holds two closing redraws: the stop press's and its own.
    const double frame_ms = (run_ms - 2.0 * closing_ms) / static_cast<double>(drawn);

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++)
        display_view();
    const double display_ms = ms_since(t0) / frames;

    std::printf("headless, %d nodes, %zu frames\n", nodes, drawn);
    std::printf("  one frame (projection + display_view): %.3f ms\n", frame_ms);
    std::printf("  display_view alone:                    %.3f ms\n", display_ms);
    std::printf("  projection (difference):               %.3f ms\n", frame_ms - display_ms);
    std::printf("  closing redraw (rotate_view):          %.3f ms\n", closing_ms);
    std::printf("  budget at speed 1.0:                   20 ms per frame\n");
    return 0;
}
