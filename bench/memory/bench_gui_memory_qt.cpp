// bench_gui_memory_qt: the memory of the desktop program's commands on a large body, in the Qt
// backend (offscreen unless QT_QPA_PLATFORM says) as the program runs them, each through its
// command with the file dialogs answered: LOAD, OPEN CASE, SAVE CASE, COMPUTE, SHOW RES, SAVE
// (the report), EXPORT (the JSON document), CLOSE of the results, CHECK. For each it prints the
// process's peak resident memory while the command ran (VmHWM, reset before it through
// /proc/self/clear_refs) and the resident memory after it, beside the shape tables (phi and psi, 48
// bytes a node and mode) as the yardstick. The events are let through after each command, as the
// event loop would, so that the lists and the graph are brought up to date and painted. LOAD also
// says how long it went on after the last moment it let events through (its last progress report).
// Usage: bench_gui_memory_qt MODEL.SID_FEM CASE.json OUT_DIR [--no-check]
#include "main/app.h"
#include "model/model.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui_input.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <QApplication>
#include <QTimer>

namespace {

long status_kib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void let_events_through() {
    for (int k = 0; k < 3; k++) {
        qt_test_sync_lists();
        QCoreApplication::processEvents();
    }
}

double tables_mb = 0.0;

void step(const char* name, int panel, int control, const std::string& answer) {
    if (!answer.empty())
        qt_test_answer_files({answer});
    let_events_through();
    reset_peak();
    const long before = status_kib("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    user_commit(panel, control);
    let_events_through();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long peak = status_kib("VmHWM:"), after = status_kib("VmRSS:");
    std::printf("%-10s %6.2f s  before %7.1f MB  peak %7.1f MB (%.2fx tables)  after %7.1f MB\n",
                name, s, before * 1.024 / 1000.0, peak * 1.024 / 1000.0,
                peak * 1.024 / 1000.0 / tables_mb, after * 1.024 / 1000.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_gui_memory_qt MODEL.SID_FEM CASE.json OUT_DIR "
                             "[--no-check]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string model_path = argv[1], case_path = argv[2], out = argv[3];
    const bool check = !(argc > 4 && std::strcmp(argv[4], "--no-check") == 0);
    if (!qt_backend_install(argc, argv))
        return 1;
    qt_test_never_block(true);
    fit_first_view(true);
    if (!init_panels())
        return 1;
    let_events_through();
    std::printf("start: %.1f MB resident\n", status_kib("VmRSS:") * 1.024 / 1000.0);
    qt_test_answer_files({model_path});
    reset_peak();
    // The last moment that LOAD let events through (its progress reports do): what comes after
    // it, the program does without a word.
    using clock_type = std::chrono::steady_clock;
    const clock_type::time_point load_start = clock_type::now();
    clock_type::time_point last_events = load_start;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] { last_events = clock_type::now(); });
    probe.start();
    user_commit(model.main_pnl, MAIN_LOAD);
    probe.stop();
    const clock_type::time_point load_end = clock_type::now();
    std::printf("LOAD: %.2f s, the last %.2f s of it without events\n",
                std::chrono::duration<double>(load_end - load_start).count(),
                std::chrono::duration<double>(load_end - last_events).count());
    tables_mb = 48.0 * (model.nodes_a - 1) * model.modes_a / 1e6;
    std::printf("%d nodes x %d modes: shape tables %.1f MB (1.3x: %.1f MB)\n", model.nodes_a - 1,
                model.modes_a, tables_mb, 1.3 * tables_mb);
    let_events_through();
    std::printf("%-10s peak %7.1f MB (%.2fx tables)  after %7.1f MB\n", "LOAD",
                status_kib("VmHWM:") * 1.024 / 1000.0,
                status_kib("VmHWM:") * 1.024 / 1000.0 / tables_mb,
                status_kib("VmRSS:") * 1.024 / 1000.0);
    step("OPEN CASE", model.main_pnl, MAIN_OPEN_CASE, case_path);
    step("SAVE CASE", model.main_pnl, MAIN_SAVE_CASE, out + "/bench_gui_memory_case.json");
    step("COMPUTE", model.main_pnl, MAIN_COMPUTE, "");
    step("SHOW RES", model.main_pnl, MAIN_SHOW_RES, "");
    step("SAVE", model.res_pnl, RES_SAVE, out + "/bench_gui_memory.MPF");
    step("EXPORT", model.res_pnl, RES_EXPORT, out + "/bench_gui_memory.json");
    step("CLOSE", model.res_pnl, RES_CLOSE, "");
    if (check)
        step("CHECK", model.main_pnl, MAIN_CHECK, "");
    for (const qt_popup& p : qt_test_popups())
        std::printf("popup: %s\n", p.text.c_str());
    return 0;
}
