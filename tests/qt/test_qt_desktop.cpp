// The desktop habits through the real Qt widgets: OPEN CASE applies a case without showing a
// panel (the panels open again afterwards), and the mouse, keyboard and window behaviour of
// the main panel and its graph.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <filesystem>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

namespace fs = std::filesystem;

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

// Redundant holds give a warning per small pivot: the GUI shows them as one dialog that says
// how many there were, then the computation's own message.
TEST_F(qt_desktop, repeated_warnings_of_one_command_are_one_dialog_with_their_count) {
    const int main = model.main_pnl;
    load_example();
    const std::string hold = R"("hold": ["TX","TY","TZ","RX","RY","RZ"], "FZ": 1.0)";
    qt_test_answer_files({write_temp_file(
        "redundant.json", R"({"nodes": [{"index": 0, )" + hold + R"(}, {"index": 7, )" + hold +
                              R"(}, {"index": 14, )" + hold + "}]}")});
    click(main, MAIN_OPEN_CASE);
    qt_test_clear_popups();
    click(main, MAIN_COMPUTE);
    const std::vector<qt_popup> grouped = qt_test_popups();
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].title, "VELMORA: WARNING");
    EXPECT_EQ(grouped[1].title.rfind("VELMORA", 0), 0u);
    EXPECT_NE(grouped[1].title, "VELMORA: WARNING");

    // Without grouping (as the batch command shows them) each warning is its own message.
    ui_set_popup_grouping(false);
    qt_test_clear_popups();
    click(main, MAIN_COMPUTE);
    ui_set_popup_grouping(true);
    const std::vector<qt_popup> each = qt_test_popups();
    ASSERT_GT(each.size(), 3u);
    const int warnings = static_cast<int>(each.size()) - 1;
    for (int i = 0; i < warnings; i++)
        EXPECT_EQ(each[i].text + "\n\n(This message came " + std::to_string(warnings) + " times.)",
                  grouped[0].text);
    EXPECT_EQ(each.back().text, grouped[1].text);
}

// SAVE CASE through the real dialog: it opens beside the model with "<model>_case.json"
// proposed; a name typed without extension gets ".json" from the filter, none under "All
// files"; the next dialog opens in the folder used last.
TEST_F(qt_desktop, the_save_dialog_proposes_the_model_name_and_adds_the_filter_extension) {
    const int main = model.main_pnl;
    load_example();
    const std::string dir = temp_dir();
    std::vector<std::string> opened_in, proposed;
    std::string typed = "held";
    bool all_files = false;
    qt_test_on_dialog([&](QDialog* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f)
            return d->accept();
        opened_in.push_back(f->directory().absolutePath().toStdString());
        QLineEdit* name = f->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        proposed.push_back(name->text().toStdString());
        f->setDirectory(QString::fromStdString(dir));
        if (all_files) {
            QComboBox* types = f->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            // What the combo box sends when the user picks its last entry.
            const int last = types->count() - 1;
            types->setCurrentIndex(last);
            emit types->activated(last);
            emit types->textActivated(types->itemText(last));
        }
        name->setText(QString::fromStdString(typed));
        d->accept();
    });
    click(main, MAIN_SAVE_CASE);
    typed = "plain";
    all_files = true;
    click(main, MAIN_SAVE_CASE);
    qt_test_on_dialog(nullptr);

    ASSERT_EQ(opened_in.size(), 2u);
    EXPECT_EQ(fs::path(opened_in[0]), fs::canonical(source_dir() + "/examples"));
    EXPECT_EQ(proposed[0], "lattice_boom_case.json");
    EXPECT_EQ(fs::path(opened_in[1]), fs::canonical(dir));
    EXPECT_EQ(proposed[1], "lattice_boom_case.json");
    EXPECT_TRUE(fs::exists(dir + "/held.json"));
    EXPECT_TRUE(fs::exists(dir + "/plain"));
    EXPECT_FALSE(fs::exists(dir + "/plain.json"));
    EXPECT_EQ(qt_test_popups().back().text, "Load case file successfully written");
}

// Every visible control of a panel (widget rectangles in the canvas), for overlap checks.
std::vector<std::pair<std::string, QRect>> placed_controls(int panel) {
    std::vector<std::pair<std::string, QRect>> out;
    for (const ui_ctrl& c : ui_panel_of(panel)->ctrls) {
        QWidget* w = qt_test_widget(panel, c.def->id);
        if (w && !w->isHidden())
            out.push_back({c.def->name, w->geometry()});
    }
    return out;
}

// The main window and the results panel are resizable: at their own size they fit a 1366 x
// 768 screen with a frame and a desktop panel; larger, the graph, lists and charts grow and
// nothing overlaps; smaller, the panel scrolls. The node and motion panels keep their size.
TEST_F(qt_desktop, main_and_results_windows_resize_without_overlap_and_fit_a_small_screen) {
    for (int resource : {PNL_MAIN, PNL_RES}) {
        const panel_def* p = find_panel_def(resource);
        EXPECT_LE(p->width, 1366 - 6) << p->title;
        EXPECT_LE(p->height, 768 - 68) << p->title << ": room for a title bar and a panel";
    }
    for (int h : {model.node_pnl, model.acc_pnl}) {
        QWidget* win = qt_test_window(h);
        EXPECT_EQ(win->minimumSize(), win->maximumSize()) << "fixed: " << h;
    }
    load_example();
    const int main = model.main_pnl;
    QWidget* win = qt_test_window(main);
    auto* graph = widget(main, MAIN_GRAPH);
    const QRect list_at_own_size = widget(main, MAIN_NODE_LIST)->geometry();
    for (QSize size : {QSize(1500, 760), QSize(1300, 1000), QSize(1900, 1050)}) {
        win->resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(size.width());
        const auto placed = placed_controls(main);
        for (size_t i = 0; i < placed.size(); i++)
            for (size_t j = i + 1; j < placed.size(); j++)
                EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                    << placed[i].first << " overlaps " << placed[j].first;
        EXPECT_GT(graph->width(), 530);
        EXPECT_GT(graph->height(), 445);
        const QRect list = widget(main, MAIN_NODE_LIST)->geometry();
        EXPECT_GT(list.width() * list.height(),
                  list_at_own_size.width() * list_at_own_size.height());
        // Every control lies inside the window: nothing to scroll.
        for (const auto& [name, r] : placed)
            EXPECT_TRUE(QRect(QPoint(), win->size()).contains(r)) << name;
        // The graph's units stay uniform: a node is painted where the uniform mapping puts it.
        const int k = 17;
        const QPointF at = static_cast<graph_widget*>(graph)->to_pixels(model.plot_nodes[0][k],
                                                                        model.plot_nodes[1][k]);
        const QImage g = qt_test_grab(main, MAIN_GRAPH);
        const double dpr = g.devicePixelRatio();
        EXPECT_EQ(g.pixelColor(QPoint(int(at.x() * dpr), int(at.y() * dpr))), QColor(Qt::black));
        const double s = static_cast<graph_widget*>(graph)->scale();
        EXPECT_DOUBLE_EQ(s, std::min(graph->width() / 530.0, graph->height() / 445.0));
    }
    // Smaller than its own size: the controls keep their places and the panel scrolls.
    win->resize(700, 400);
    QApplication::processEvents();
    EXPECT_EQ(widget(main, MAIN_NODE_LIST)->geometry(), list_at_own_size);
    EXPECT_EQ(graph->size(), QSize(530, 445));
    QScrollArea* scroll = win->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// The place and size of a resizable window are kept between runs.
TEST_F(qt_desktop, the_main_window_comes_back_at_the_size_it_was_left) {
    QWidget* win = qt_test_window(model.main_pnl);
    win->resize(1280, 720);
    QApplication::processEvents();
    QTest::qWait(400); // the window keeps its place once the user has stopped moving it
    const QVariant kept = QSettings().value(QStringLiteral("windows/%1/geometry").arg(PNL_MAIN));
    ASSERT_FALSE(kept.toByteArray().isEmpty());
    qt_test_reset();
    QSettings().setValue(QStringLiteral("windows/%1/geometry").arg(PNL_MAIN), kept);
    ASSERT_EQ(init_panels(), 1);
    EXPECT_EQ(qt_test_window(model.main_pnl)->size(), QSize(1280, 720));
}

} // namespace
