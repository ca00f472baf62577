// The desktop habits through the real Qt widgets: OPEN CASE applies a case without showing a
// panel (the panels open again afterwards), and the mouse, keyboard and window behaviour of
// the main panel and its graph.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <string>

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

std::string example(const char* name) {
    return source_dir() + "/examples/" + name;
}

// Counts the events of one kind that reach a widget.
class event_counter final : public QObject {
  public:
    event_counter(QObject* target, QEvent::Type type) : type_(type) {
        target->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_)
            count++;
        return false;
    }

  private:
    QEvent::Type type_;
};

class qt_desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test_reset();
        ASSERT_EQ(init_panels(), 1);
        QApplication::processEvents();
    }
    void TearDown() override {
        model.mode_flag = 0;
        free_memory();
        free_sol();
        EXPECT_EQ(ui_state().bad_calls, 0) << "a ui operation was called wrongly (see stderr)";
    }
    QWidget* widget(int panel, int control) {
        QWidget* w = qt_test_widget(panel, control);
        EXPECT_NE(w, nullptr) << find_ctrl_def(control)->name;
        return w;
    }
    void click(int panel, int control) {
        QPushButton* b = qobject_cast<QPushButton*>(widget(panel, control));
        ASSERT_TRUE(b && b->isEnabled() && b->window()->isEnabled())
            << find_ctrl_def(control)->name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void click_row(int panel, int control, int row, Qt::MouseButton button = Qt::LeftButton) {
        qt_test_sync_lists();
        QListView* view = qobject_cast<QListView*>(widget(panel, control));
        QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), button, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
    void load_example() {
        qt_test_answer_files({example("lattice_boom.SID_FEM")});
        click(model.main_pnl, MAIN_LOAD);
        ASSERT_EQ(model.memory_flag, 1) << "the example did not load";
    }
};

// OPEN CASE used to open and hide the real node panel once per entry; under a window manager
// that left the panels unable to appear again. Now no panel window is shown while a case is
// applied, the graph is painted once, and the node and motion panels open as before.
TEST_F(qt_desktop, open_case_shows_no_panel_and_the_panels_open_afterwards) {
    const int main = model.main_pnl, node = model.node_pnl, acc = model.acc_pnl;
    load_example();
    QApplication::processEvents();
    event_counter node_shown(qt_test_window(node), QEvent::Show);
    event_counter acc_shown(qt_test_window(acc), QEvent::Show);
    event_counter main_disabled(qt_test_window(main), QEvent::EnabledChange);
    event_counter painted(widget(main, MAIN_GRAPH), QEvent::Paint);
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    QApplication::processEvents();
    EXPECT_EQ(node_shown.count, 0);
    EXPECT_EQ(acc_shown.count, 0);
    EXPECT_EQ(main_disabled.count, 0) << "the main panel never waited for a panel";
    EXPECT_EQ(painted.count, 1);
    EXPECT_EQ(model.v_constr[0], (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(model.v_acc[2], -9.81);
    EXPECT_TRUE(qt_test_popups().empty());

    click_row(main, MAIN_NODE_LIST, 4, Qt::RightButton);
    ASSERT_TRUE(qt_test_window(node)->isVisible());
    EXPECT_FALSE(qt_test_window(main)->isEnabled());
    click(node, NODE_CANCEL);
    EXPECT_FALSE(qt_test_window(node)->isVisible());
    click(main, MAIN_SET_ACC);
    ASSERT_TRUE(qt_test_window(acc)->isVisible());
    click(acc, ACC_CANCEL);
    EXPECT_FALSE(qt_test_window(acc)->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
}

} // namespace
