// SHOW RES of a body of many modes in the Qt backend, with real widgets: the results panel is
// up, lists, bars and degree-of-freedom lists filled, while the truncation curve is computed
// under the real progress dialog; CANCEL clicked on that dialog's button is answered at once
// (the panel stays, without the curve), and an uncancelled opening shows the curve and the
// modes to keep. COMPUTE under its dialog, cancelled by a click, keeps the old solution. How fast
// CANCEL answers on the big body is measured by bench/progress/bench_show_res_qt; here the bound is
// generous, for slow machines.
#include "qt_fixture.h"
#include "solver/solver.h"
#include "study/study.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <QProgressDialog>
#include <QTest>

namespace {

class qt_show_res_progress : public qt_progress_shown_test {
  protected:
    void click(int panel, int control) {
        QWidget* b = qt_test_widget(panel, control);
        ASSERT_TRUE(b && b->isEnabled() && b->window()->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// `modes` modes on 12 nodes, a dense symmetric positive definite Ke, every mode moving every
// node; node 0 held fully, node 1 loaded; COMPUTE usable, and computed.
void computed_body(int modes) {
    const int nodes = 12;
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    ASSERT_EQ(alloc_model_tables(), 1);
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes; k++) {
        for (int d = 0; d < 3; d++) {
            model.pos_nodes[d][k] = 4.0 * u(rng);
            for (int i = 0; i < modes; i++) {
                model.phi_nodes[d][i][k] = u(rng) / (1.0 + 0.01 * i);
                model.psi_nodes[d][i][k] = 0.1 * u(rng);
            }
        }
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, ("Node " + std::to_string(k)).c_str(),
                       k);
    }
    for (int i = 0; i < modes; i++) {
        model.m_ke[i][i] = 100.0 * (i + 1) * (i + 1);
        for (int l = 0; l < i; l++)
            model.m_ke[i][l] = model.m_ke[l][i] = 10.0 / (1.0 + i - l);
    }
    model.body_mass = 50.0;
    for (int j = 0; j < 3; j++)
        model.m_inertia[j][j] = 10.0 * (j + 1);
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 1;
    model.v_force[1][2] = -1000.0;
    model.memory_flag = 1;
    SetCtrlAttribute(model.main_pnl, MAIN_COMPUTE, ATTR_DIMMED, 0); // as a load leaves it
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(model.sol_flag, 1);
}

int rows_of(int panel, int list) {
    int n = -1;
    GetNumListItems(panel, list, &n);
    return n;
}

std::string keep_text() {
    std::string s;
    GetCtrlVal(model.res_pnl, RES_KEEP, &s);
    return s;
}

} // namespace

TEST_F(qt_show_res_progress, the_panel_is_up_during_the_curve_and_cancel_answers_at_once) {
    const int modes = 600;
    computed_body(modes);
    ASSERT_TRUE(qt_test_widget(model.main_pnl, MAIN_SHOW_RES)->isEnabled());

    // Uncancelled: the curve and the modes to keep.
    click(model.main_pnl, MAIN_SHOW_RES);
    EXPECT_EQ(qt_progress_dialog(), nullptr);
    EXPECT_EQ(static_cast<int>(res_keep_curve().size()), modes);
    EXPECT_EQ(keep_text().rfind("k* = ", 0), 0u) << keep_text();
    const int ranked = rows_of(model.res_pnl, RES_OVERALL_LIST);
    EXPECT_GT(ranked, 0);
    click(model.res_pnl, RES_CLOSE);

    // Opened again, a timer looks at the dialog whenever the work lets events through; once it
    // is up, it checks the panel behind it and clicks CANCEL as a user would.
    bool panel_up = false, curve_pending = false;
    int overall_rows = -1, tx_rows = -1, nodes_rows = -1;
    std::chrono::steady_clock::time_point clicked;
    const bool seen = cancel_when_progress_shows(
        "SHOW RESULTS", [&] { click(model.main_pnl, MAIN_SHOW_RES); },
        [&] {
            panel_up = qt_test_window(model.res_pnl)->isVisible();
            nodes_rows = rows_of(model.res_pnl, RES_NODE_LIST);
            overall_rows = rows_of(model.res_pnl, RES_OVERALL_LIST);
            tx_rows = rows_of(model.res_pnl, RES_LIST_TX);
            curve_pending = res_keep_curve().empty() && keep_text().empty();
            clicked = std::chrono::steady_clock::now();
        });
    const double answer_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked)
            .count();
    ASSERT_TRUE(seen) << "the progress dialog showed";
    std::printf("CANCEL answered in %.1f ms (SHOW RES of %d modes)\n", answer_ms, modes);
    EXPECT_LT(answer_ms, 1000.0);
    EXPECT_TRUE(panel_up) << "the results panel is up before the curve is done";
    EXPECT_EQ(nodes_rows, 12);
    EXPECT_EQ(overall_rows, ranked);
    EXPECT_GT(tx_rows, 0) << "the degree-of-freedom lists are filled before the curve";
    EXPECT_TRUE(curve_pending) << "the curve of the earlier opening is not shown meanwhile";

    EXPECT_EQ(qt_progress_dialog(), nullptr) << "the dialog is gone";
    EXPECT_TRUE(qt_test_window(model.res_pnl)->isVisible()) << "the panel stays, without curve";
    EXPECT_TRUE(res_keep_curve().empty());
    EXPECT_EQ(keep_text(), "");
    EXPECT_EQ(rows_of(model.res_pnl, RES_OVERALL_LIST), ranked);
    click(model.res_pnl, RES_CLOSE);
}

class qt_compute_progress : public qt_show_res_progress {};

// On one thread the elimination of 1,512 unknowns reports several times; CANCEL clicked on the
// dialog as soon as it is up leaves the solution of the run before to the bit, with SHOW RES
// usable and no message.
TEST_F(qt_compute_progress, cancel_clicked_during_compute_keeps_the_old_solution) {
    setenv("VELMORA_THREADS", "1", 1);
    computed_body(1500);
    const row_d before = model.v_sol;
    model.v_force[1][2] = 0.0;
    model.v_force[1][0] = 250.0;
    qt_test_clear_popups();
    const bool clicked =
        cancel_when_progress_shows("COMPUTE", [&] { click(model.main_pnl, MAIN_COMPUTE); });
    unsetenv("VELMORA_THREADS");
    ASSERT_TRUE(clicked) << "the progress dialog showed";
    EXPECT_EQ(qt_progress_dialog(), nullptr);
    EXPECT_TRUE(qt_test_popups().empty()) << "a cancelled COMPUTE says nothing";
    ASSERT_EQ(model.v_sol.size(), before.size());
    EXPECT_EQ(std::memcmp(model.v_sol.data(), before.data(), before.size() * sizeof(double)), 0);
    EXPECT_EQ(model.sol_case.nodes[1].load[2], -1000.0) << "the old solution's load case";
    EXPECT_TRUE(qt_test_widget(model.main_pnl, MAIN_SHOW_RES)->isEnabled());
}
