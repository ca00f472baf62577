// bench_show_res_qt: SHOW RES of the body of 3,994 modes (666 nodes, dense Ke, node 0 held
// fully, node 1 loaded) in the Qt backend (offscreen unless QT_QPA_PLATFORM says), as the
// program runs it: the real progress dialog (shown after 0.5 s), the results panel, CANCEL
// clicked on the dialog's button. A timer looks every 2 ms (its events come whenever the work
// lets events through, as a user's would). Per round:
//   open: from the commit until the results panel is up with its node and overall lists;
//   dialog: until the progress dialog is seen; gap: the longest time without events while the
//   dialog is up (the longest a click on CANCEL can wait before the work hears it);
//   full: the whole SHOW RES with its curve; cancel: from the click on CANCEL (at a given time
//   after the dialog showed) until SHOW RES has returned with the panel usable.
// Arguments: [modes [nodes]]; threads from VELMORA_THREADS (default: every core).
#include "dense_body.h"
#include "main/app.h"
#include "parallel/parallel.h"
#include "solver/solver.h"
#include "study/study.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

using clock_type = std::chrono::steady_clock;
double ms(clock_type::time_point from, clock_type::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int count_of(int list) {
    int n = 0;
    GetNumListItems(model.res_pnl, list, &n);
    return n;
}

struct round_figures {
    double open = -1, dialog = -1, gap = 0, total = 0, cancel = -1;
    double gap_at = 0; // ms after the dialog showed
    int gap_value = 0; // the bar's value (of 1000) when it began
};

// SHOW RES, CANCEL clicked `cancel_after` ms after the dialog showed (-1: never).
round_figures show_res_round(double cancel_after) {
    round_figures f;
    const clock_type::time_point t0 = clock_type::now();
    clock_type::time_point last = t0, shown{}, clicked{};
    int last_value = -1;
    bool has_clicked = false;
    QTimer probe;
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const clock_type::time_point now = clock_type::now();
        if (f.dialog >= 0 && ms(last, now) > f.gap) { // CANCEL can be clicked
            f.gap = ms(last, now);
            f.gap_at = ms(shown, last);
            f.gap_value = last_value;
        }
        last = now;
        last_value = qt_progress_dialog() ? qt_progress_dialog()->value() : -1;
        QWidget* panel = qt_test_window(model.res_pnl);
        if (f.open < 0 && panel && panel->isVisible() && count_of(RES_OVERALL_LIST) > 0)
            f.open = ms(t0, now);
        QProgressDialog* d = qt_progress_dialog();
        if (f.dialog < 0 && d && d->isVisible()) {
            f.dialog = ms(t0, now);
            shown = now;
        }
        if (cancel_after >= 0 && f.dialog >= 0 && !has_clicked && ms(shown, now) >= cancel_after) {
            if (QPushButton* b = d ? d->findChild<QPushButton*>() : nullptr) {
                b->click();
                clicked = clock_type::now();
                has_clicked = true;
            }
        }
    });
    probe.start();
    user_commit(model.main_pnl, MAIN_SHOW_RES);
    const clock_type::time_point end = clock_type::now();
    probe.stop();
    f.total = ms(t0, end);
    if (has_clicked)
        f.cancel = ms(clicked, end);
    user_commit(model.res_pnl, RES_CLOSE);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int modes = argc > 1 ? std::atoi(argv[1]) : 3994;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 666;
    if (!qt_backend_install(argc, argv))
        return 1;
    qt_test_never_block(true);
    if (!init_panels() || modes < 1 || nodes < 3 || !dense_body(nodes, modes)) {
        std::fprintf(stderr, "bench_show_res_qt: cannot hold the model\n");
        return 1;
    }
    dense_case(0, nodes, true);
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    std::printf("SHOW RES, body of %d nodes x %d modes, node 0 held, node 1 loaded, %d threads\n",
                nodes, modes, thread_count());
    std::printf("%-14s %9s %9s %9s %9s %9s\n", "round", "open ms", "dialog ms", "gap ms",
                "total ms", "cancel ms");
    std::vector<double> opens, gaps, cancels, totals;
    for (int round = 0; round < 3; round++) {
        for (double after : {-1.0, 50.0, 400.0, 1500.0}) {
            const round_figures f = show_res_round(after);
            char name[32];
            std::snprintf(name, sizeof name, after < 0 ? "%d full" : "%d cancel+%.0f", round + 1,
                          after);
            std::printf("%-14s %9.1f %9.1f %9.1f %9.1f %9.1f   (gap at +%.0f ms, bar %d/1000)\n",
                        name, f.open, f.dialog, f.gap, f.total, f.cancel, f.gap_at, f.gap_value);
            opens.push_back(f.open);
            if (after < 0) {
                gaps.push_back(f.gap);
                totals.push_back(f.total);
            } else if (f.cancel >= 0)
                cancels.push_back(f.cancel);
        }
    }
    std::printf("medians: open %.1f ms, full SHOW RES %.1f ms, longest gap %.1f ms, CANCEL "
                "answered in %.1f ms (largest %.1f ms)\n",
                median(opens), median(totals), median(gaps), median(cancels),
                cancels.empty() ? 0.0 : *std::max_element(cancels.begin(), cancels.end()));
    return 0;
}
