// Benchmark of the node list's filter and of the load case's markers with the Qt backend
// (offscreen unless QT_QPA_PLATFORM says) on a 100,000-node body whose nodes are named by
// numbers as model files name them: each text typed into the filter field (the list narrowed,
// synced and painted) and the matching alone; then the structure drawn and painted with a case
// that holds and loads every 50th node, against the same drawing without a case.
#include "bench_body.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui_input.h"
#include "ui/ui_state.h"
#include "view/view.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace {

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double paint_ms(int repeats) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; i++) {
        display_view();
        qt_test_grab(model.main_pnl, MAIN_GRAPH);
    }
    return ms_since(t0) / repeats;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (!qt_backend_install(argc, argv))
        return 1;
    qt_test_never_block(true);
    if (!init_panels() || !bench_build_body(nodes, 4))
        return 1;
    model.memory_flag = 1;
    char row[256];
    for (int k = 0; k < nodes; k++) {
        const std::string name = std::to_string(k + 1);
        model.name_nodes.push_back(name);
        std::snprintf(row, sizeof row,
                      "Node %s:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", name.c_str(),
                      model.pos_nodes[0][k], model.pos_nodes[1][k], model.pos_nodes[2][k]);
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row, k);
    }
    for (int c : {MAIN_NODE_LIST, MAIN_NODE_FILTER})
        SetCtrlAttribute(model.main_pnl, c, ATTR_DIMMED, 0);
    qt_test_sync_lists();
    qt_test_grab(model.main_pnl, MAIN_NODE_LIST);

    std::printf("Qt platform %s, %d nodes\n", QGuiApplication::platformName().toUtf8().constData(),
                nodes);
    std::printf("  filter text   rows shown   typed, synced, painted   matching alone\n");
    for (const char* text : {"1", "12", "123", "1234", "12345", "9", ""}) {
        auto t0 = std::chrono::steady_clock::now();
        if (user_set_text(model.main_pnl, MAIN_NODE_FILTER, text) != 0)
            return 1;
        qt_test_sync_lists();
        qt_test_grab(model.main_pnl, MAIN_NODE_LIST);
        const double typed = ms_since(t0);
        t0 = std::chrono::steady_clock::now();
        const size_t found = node_filter_rows(model.name_nodes, text).size();
        const double alone = ms_since(t0);
        std::printf("  %-12s %11zu %20.2f ms %13.2f ms\n", *text ? text : "(empty)", found, typed,
                    alone);
    }

    qt_test_grab(model.main_pnl, MAIN_GRAPH);
    const double plain = paint_ms(20);
    for (int k = 0; k < nodes; k += 50) {
        model.v_constr[k][0] = model.v_constr[k][1] = model.v_constr[k][2] = 1;
        model.v_force[k][2] = -9.81;
    }
    const double marked = paint_ms(20);
    std::printf("  structure drawn and painted, no case:              %.2f ms\n", plain);
    std::printf("  the same with every 50th node held and loaded:     %.2f ms\n", marked);
    return 0;
}
