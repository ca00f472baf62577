// LOAD in the Qt backend, with real widgets: the file is read under the real progress dialog,
// named LOAD; CANCEL clicked on that dialog's button stops the read, the dialog goes, and the
// model loaded before stays in the main panel (its node list, counts and file name) as it was.
#include "main/app.h"
#include "qt_fixture.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"

#include <string>

#include <QProgressDialog>
#include <QTest>

namespace {

using qt_load_progress = qt_progress_shown_test;

// A body of `nodes` nodes of 8 modes, every shape entry written.
std::string body_text(int nodes) {
    sid_body_spec b;
    b.modes.assign(8, " mode");
    for (int p = 0; p < nodes; p++) {
        sid_node_spec n{"n" + std::to_string(p + 1), {0.5 * p, 1.0, -0.25 * p}, {}, {}};
        for (int m = 0; m < 8; m++) {
            n.phi.push_back({1.0 + p, 0.5 * m, -1.0 / (p + m + 1)});
            n.psi.push_back({0.25 * m, 2.0 + p, 1.0 / (p + 1)});
        }
        b.nodes.push_back(n);
    }
    b.ke.assign(8, std::vector<double>(8, 1.0));
    return sid_text(b);
}

std::string text_of(int control) {
    std::string s;
    GetCtrlVal(model.main_pnl, control, &s);
    return s;
}

int rows_of(int control) {
    int n = -1;
    GetNumListItems(model.main_pnl, control, &n);
    return n;
}

} // namespace

TEST_F(qt_load_progress, cancel_on_the_dialog_keeps_the_model_loaded_before) {
    ASSERT_EQ(load_path(write_temp_file("small.SID_FEM", body_text(3))), 1);
    EXPECT_EQ(qt_progress_dialog(), nullptr);
    ASSERT_EQ(rows_of(MAIN_NODE_LIST), 3);
    const std::string big = write_temp_file("big.SID_FEM", body_text(1500));

    bool seen = cancel_when_progress_shows("LOAD", [&] { EXPECT_EQ(load_path(big), 0); });
    ASSERT_TRUE(seen) << "the progress dialog showed";
    EXPECT_EQ(qt_progress_dialog(), nullptr) << "the dialog is gone";
    EXPECT_EQ(model.nodes_a, 4);
    EXPECT_EQ(rows_of(MAIN_NODE_LIST), 3);
    EXPECT_EQ(text_of(MAIN_NODES), "3");
    EXPECT_EQ(text_of(MAIN_SID_FILE), "small.SID_FEM");
    EXPECT_TRUE(qt_test_widget(model.main_pnl, MAIN_COMPUTE)->isEnabled());

    // Not cancelled, the same file loads.
    ASSERT_EQ(load_path(big), 1);
    EXPECT_EQ(rows_of(MAIN_NODE_LIST), 1500);
    EXPECT_EQ(text_of(MAIN_SID_FILE), "big.SID_FEM");
}
