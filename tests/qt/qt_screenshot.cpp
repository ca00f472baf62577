// Tool (not a test): builds the GUI on the offscreen platform, optionally loads an SID file
// through the main panel's LOAD command (its file dialog answered with the given path) and
// opens the panel named by its command (node: right click; acc: SET ACC; res: COMPUTE, then
// SHOW RES), and saves that panel (main when none is named) as a PNG.
// Usage: qt_screenshot OUT.png [FILE.SID_FEM|-] [PANEL]
#include "main/app.h"
#include "model/model.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qt_screenshot OUT.png [FILE.SID_FEM|-] [main|node|acc|res]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!qt_backend_install(argc, argv) || !init_panels())
        return 1;
    qt_test_never_block(true);
    std::string which = argc > 3 ? argv[3] : "main";
    if (argc > 2 && std::string(argv[2]) != "-") {
        // With a model, the panel named is opened by its own command, as a user would.
        qt_test_answer_files({argv[2]});
        user_commit(model.main_pnl, MAIN_LOAD);
        if (which == "node")
            user_right_click(model.main_pnl, MAIN_NODE_LIST);
        if (which == "acc")
            user_commit(model.main_pnl, MAIN_SET_ACC);
        if (which == "res") {
            // A load case: the first node held in all six degrees of freedom, a force at the
            // last one.
            user_right_click(model.main_pnl, MAIN_NODE_LIST);
            for (int c : {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ})
                user_set_value(model.node_pnl, c, 1);
            user_commit(model.node_pnl, NODE_DONE);
            user_select_row(model.main_pnl, MAIN_NODE_LIST, model.nodes_a - 2);
            user_right_click(model.main_pnl, MAIN_NODE_LIST);
            user_set_value(model.node_pnl, NODE_FY, -250.0);
            user_set_value(model.node_pnl, NODE_FZ, 100.0);
            user_commit(model.node_pnl, NODE_DONE);
            user_commit(model.main_pnl, MAIN_COMPUTE);
            user_commit(model.main_pnl, MAIN_SHOW_RES);
            user_select_row(model.res_pnl, RES_NODE_LIST, model.nodes_a - 2);
        }
        for (const qt_popup& p : qt_test_popups())
            std::fprintf(stderr, "%s: %s\n", p.title.c_str(), p.text.c_str());
    }
    qt_test_sync_lists();
    QApplication::processEvents();
    int panel = which == "node"  ? model.node_pnl
                : which == "acc" ? model.acc_pnl
                : which == "res" ? model.res_pnl
                                 : model.main_pnl;
    // The main panel and the docked panels: the whole main window around them.
    if (!qt_test_window(panel)->window()->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "qt_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
