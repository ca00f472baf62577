// The desktop habits through the real Qt widgets: OPEN CASE applies a case without showing a
// panel (the panels open again afterwards), and the mouse, keyboard and window behaviour of
// the main panel and its graph.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "qt_fixture.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLineF>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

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

class qt_desktop : public qt_panels_test {
  protected:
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
    const std::string home = dir + "/home";
    fs::create_directories(home);
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", QByteArray(home.c_str()));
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
    load_example(); // the case has no file of its own again
    typed = "plain";
    all_files = true;
    click(main, MAIN_SAVE_CASE);
    qt_test_on_dialog(nullptr);
    qputenv("HOME", old_home);

    // Beside the shipped example the name would be the example's own case file: the home
    // folder instead; after a load, beside the case last saved.
    ASSERT_EQ(opened_in.size(), 2u);
    EXPECT_EQ(fs::path(opened_in[0]), fs::canonical(home));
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

// The main window and the results panel are resizable: at its own size the main window, with
// the results docked beside the model, fits a 1366 x 768 screen with a frame and a desktop panel
// and shows no scroll bar, the chart at least 400 x 300; larger, the graph, lists and charts
// grow and nothing overlaps; smaller, the panel scrolls. The node and motion panels keep their
// size.
TEST_F(qt_desktop, main_and_results_windows_resize_without_overlap_and_fit_a_small_screen) {
    for (int h : {model.node_pnl, model.acc_pnl}) {
        QWidget* win = qt_test_window(h);
        EXPECT_EQ(win->minimumSize(), win->maximumSize()) << "fixed: " << h;
    }
    load_example();
    const int main = model.main_pnl;
    QWidget* central = qt_test_window(main);
    QWidget* win = central->window();
    ASSERT_NE(win, central) << "the main panel sits in the main window";
    const QSize room(1366 - 6, 768 - 32 - 24); // a frame, a desktop panel, a title bar
    const QSize own = win->size();
    EXPECT_LE(own.width(), room.width());
    EXPECT_LE(own.height(), room.height());
    auto scrolls = [](QWidget* w) {
        QScrollArea* scroll = w->findChild<QScrollArea*>();
        return scroll && (scroll->horizontalScrollBar()->isVisible() ||
                          scroll->verticalScrollBar()->isVisible());
    };
    EXPECT_FALSE(scrolls(central));
    const QRect list_at_own_size = widget(main, MAIN_NODE_LIST)->geometry();
    // Results beside the model: the window keeps fitting, the graph shows, nothing scrolls.
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    click(main, MAIN_COMPUTE);
    click(main, MAIN_SHOW_RES);
    QApplication::processEvents();
    QWidget* res = qt_test_window(model.res_pnl);
    ASSERT_TRUE(res->isVisible());
    EXPECT_EQ(res->window(), win);
    win->resize(win->size().boundedTo(room));
    QApplication::processEvents();
    EXPECT_LE(win->minimumSizeHint().width(), room.width());
    EXPECT_LE(win->minimumSizeHint().height(), room.height());
    EXPECT_FALSE(scrolls(central));
    EXPECT_FALSE(scrolls(res));
    QWidget* graph = widget(main, MAIN_GRAPH);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_GE(graph->width(), 530);
    QWidget* chart = widget(model.res_pnl, RES_CHART);
    EXPECT_GE(chart->width(), 400);
    EXPECT_GE(chart->height(), 300);
    click(model.res_pnl, RES_CLOSE);
    QApplication::processEvents();
    EXPECT_FALSE(res->isVisible());

    for (QSize size : {QSize(1500, 760), QSize(1400, 1000), QSize(1900, 1050)}) {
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
            EXPECT_TRUE(QRect(QPoint(), central->size()).contains(r)) << name;
        // The graph's units stay uniform: a node is painted where the uniform mapping puts it.
        const int k = 17;
        const QPointF at = static_cast<graph_widget*>(graph)->to_pixels(model.plot_nodes[0][k],
                                                                        model.plot_nodes[1][k]);
        const QImage g = qt_test_grab(main, MAIN_GRAPH);
        const double dpr = g.devicePixelRatio();
        // (black, faded by its depth at most to 60 % of the background)
        EXPECT_LE(qGray(g.pixel(QPoint(int(at.x() * dpr), int(at.y() * dpr)))),
                  qGray(graph_widget::background().rgb()) * 61 / 100);
        const double s = static_cast<graph_widget*>(graph)->scale();
        EXPECT_DOUBLE_EQ(s, std::min(graph->width() / 530.0, graph->height() / 445.0));
    }
    // Smaller than its own size: the controls keep their places and the panel scrolls.
    win->resize(700, 400);
    QApplication::processEvents();
    EXPECT_EQ(widget(main, MAIN_NODE_LIST)->geometry(), list_at_own_size);
    EXPECT_EQ(graph->size(), QSize(530, 445));
    QScrollArea* scroll = central->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// The place and size of a resizable window are kept between runs.
TEST_F(qt_desktop, the_main_window_comes_back_at_the_size_it_was_left) {
    QWidget* win = qt_test_window(model.main_pnl)->window();
    win->resize(1280, 720);
    QApplication::processEvents();
    QTest::qWait(400); // the window keeps its place once the user has stopped moving it
    const QVariant kept = QSettings().value(QStringLiteral("windows/%1/geometry").arg(PNL_MAIN));
    ASSERT_FALSE(kept.toByteArray().isEmpty());
    qt_test_reset();
    QSettings().setValue(QStringLiteral("windows/%1/geometry").arg(PNL_MAIN), kept);
    ASSERT_EQ(init_panels(), 1);
    EXPECT_EQ(qt_test_window(model.main_pnl)->window()->size(), QSize(1280, 720));
}

// A mouse event of `type` at `at` in the widget, with `buttons` held.
void mouse(
    QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

void drag(QWidget* w, QPointF from, QPointF to, Qt::MouseButton button) {
    mouse(w, QEvent::MouseButtonPress, from, button, button);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void wheel(QWidget* w, QPointF at, int delta) {
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

class qt_graph_mouse : public qt_desktop {
  protected:
    graph_widget* graph() {
        return static_cast<graph_widget*>(widget(model.main_pnl, MAIN_GRAPH));
    }
    QPointF node_at(int k) {
        return graph()->to_pixels(model.plot_nodes[0][k], model.plot_nodes[1][k]);
    }
    double field(int id) {
        double v = 0;
        GetCtrlVal(model.main_pnl, id, &v);
        return v;
    }
    int ifield(int id) {
        int v = 0;
        GetCtrlVal(model.main_pnl, id, &v);
        return v;
    }
};

// A left drag turns the view through BETA (across) and ALPHA (up and down): the fields show the
// turn, and typing the same values from the same start gives the same view to the bit.
TEST_F(qt_graph_mouse, a_left_drag_turns_the_view_as_the_angle_fields_do) {
    load_example();
    const int main = model.main_pnl;
    const double alpha0 = field(MAIN_ALPHA), beta0 = field(MAIN_BETA);
    drag(graph(), QPointF(200, 200), QPointF(240, 170), Qt::LeftButton);
    const double units = 1.0 / graph()->scale();
    EXPECT_DOUBLE_EQ(field(MAIN_BETA), std::round((beta0 - 40 * units * 0.5) * 10) / 10);
    EXPECT_DOUBLE_EQ(field(MAIN_ALPHA), std::round((alpha0 + 30 * units * 0.5) * 10) / 10);
    const double beta = field(MAIN_BETA), alpha = field(MAIN_ALPHA);
    double by_drag[3][3];
    std::copy(&model.m_rot[0][0], &model.m_rot[0][0] + 9, &by_drag[0][0]);
    const table_d plot_by_drag = model.plot_nodes;

    load_example();
    ASSERT_EQ(user_set_value(main, MAIN_BETA, beta), 0);
    ASSERT_EQ(user_set_value(main, MAIN_ALPHA, alpha), 0);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(model.m_rot[i][j], by_drag[i][j]) << i << j;
    EXPECT_EQ(model.plot_nodes, plot_by_drag);

    // A press and release without moving turns nothing.
    drag(graph(), QPointF(100, 100), QPointF(101, 100), Qt::LeftButton);
    EXPECT_EQ(field(MAIN_BETA), beta);
}

// The wheel zooms about the point under the pointer: the node there stays under it, to a
// pixel, whichever way the wheel turns; ZOOM and SHIFT X/Y show the result.
TEST_F(qt_graph_mouse, the_wheel_zooms_about_the_point_under_the_pointer) {
    load_example();
    for (int k : {40, 120, 200}) {
        for (int delta : {120, 240, -120, -360}) {
            const QPointF at = node_at(k);
            const double zoom = field(MAIN_ZOOM);
            wheel(graph(), at, delta);
            EXPECT_NE(field(MAIN_ZOOM), zoom);
            EXPECT_EQ(model.f_zoom, field(MAIN_ZOOM));
            EXPECT_EQ(model.trans_x, ifield(MAIN_TRANS_X));
            const QPointF now = node_at(k);
            EXPECT_LE(std::abs(now.x() - at.x()), 1.0) << k << " " << delta;
            EXPECT_LE(std::abs(now.y() - at.y()), 1.0) << k << " " << delta;
        }
    }
}

// A right or middle drag shifts the drawing with the pointer through SHIFT X/Y.
TEST_F(qt_graph_mouse, a_right_or_middle_drag_shifts_through_the_shift_fields) {
    load_example();
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        const int tx = ifield(MAIN_TRANS_X), ty = ifield(MAIN_TRANS_Y);
        const QPointF before = node_at(7);
        drag(graph(), QPointF(300, 200), QPointF(330, 180), b);
        const double units = 1.0 / graph()->scale();
        EXPECT_EQ(ifield(MAIN_TRANS_X), tx + qRound(30 * units));
        EXPECT_EQ(ifield(MAIN_TRANS_Y), ty + qRound(20 * units));
        EXPECT_EQ(model.trans_x, ifield(MAIN_TRANS_X));
        EXPECT_NEAR(node_at(7).x() - before.x(), 30, 1.0);
        EXPECT_NEAR(node_at(7).y() - before.y(), -20, 1.0);
    }
}

// A click picks the nearest node within 6 pixels and selects it as a click on its row does; a
// click farther from every marker changes nothing; a double click opens the node's panel; the
// tip names the node under the pointer.
TEST_F(qt_graph_mouse, a_click_selects_the_nearest_node_within_6_pixels) {
    load_example();
    const int main = model.main_pnl;
    // The nearest node to a point near node k, found by hand over every marker.
    auto nearest = [&](QPointF at, double within) {
        int best = -1;
        double best_d = within;
        for (int n = 0; n < model.nodes_a - 1; n++) {
            const QPointF d = node_at(n) - at;
            const double dist = std::hypot(d.x(), d.y());
            if (dist < best_d || (best < 0 && dist == best_d))
                best = n, best_d = dist;
        }
        return best;
    };
    int checked = 0;
    for (int k = 0; k < model.nodes_a - 1; k += 17) {
        const QPointF at = node_at(k) + QPointF(3, 2);
        const int want = nearest(at, 6.0);
        ASSERT_GE(want, 0);
        mouse(graph(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(graph(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(model.selected_node, want) << k;
        int current = -1;
        GetCtrlIndex(main, MAIN_NODE_LIST, &current);
        EXPECT_EQ(current, want);
        checked++;
    }
    EXPECT_GT(checked, 5);
    // Far from every marker: the selection stays.
    const int selected = model.selected_node;
    QPointF empty(5, 5);
    ASSERT_LT(nearest(empty, 6.0), 0);
    mouse(graph(), QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    mouse(graph(), QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(model.selected_node, selected);

    // Resting on a marker: its name and position as the tip.
    const int k = 50;
    mouse(graph(), QEvent::MouseMove, node_at(k), Qt::NoButton, Qt::NoButton);
    const std::string tip = graph()->toolTip().toStdString();
    EXPECT_EQ(
        tip.rfind(node_title(ui_panel_of(main)->find(MAIN_NODE_LIST)->rows[k].label) + "\nx: ", 0),
        0u)
        << tip;
    mouse(graph(), QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(graph()->toolTip().isEmpty());

    // A double click opens the node panel for the node under the pointer.
    mouse(graph(), QEvent::MouseButtonPress, node_at(k), Qt::LeftButton, Qt::LeftButton);
    mouse(graph(), QEvent::MouseButtonRelease, node_at(k), Qt::LeftButton, Qt::NoButton);
    mouse(graph(), QEvent::MouseButtonDblClick, node_at(k), Qt::LeftButton, Qt::LeftButton);
    mouse(graph(), QEvent::MouseButtonRelease, node_at(k), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(model.selected_node, k);
    ASSERT_TRUE(qt_test_window(model.node_pnl)->isVisible());
    EXPECT_FALSE(qt_test_window(main)->isEnabled());
    click(model.node_pnl, NODE_CANCEL);
}

// A double click that opens the node panel leaves no drag behind: the release never reaches
// the dimmed window, and once the panel is gone (Escape) a move with no button held shows tips
// again and turns nothing.
TEST_F(qt_graph_mouse, a_double_click_that_opens_the_node_panel_ends_the_drag) {
    load_example();
    const int main = model.main_pnl;
    const int k = 50;
    mouse(graph(), QEvent::MouseButtonPress, node_at(k), Qt::LeftButton, Qt::LeftButton);
    mouse(graph(), QEvent::MouseButtonRelease, node_at(k), Qt::LeftButton, Qt::NoButton);
    mouse(graph(), QEvent::MouseButtonDblClick, node_at(k), Qt::LeftButton, Qt::LeftButton);
    mouse(graph(), QEvent::MouseButtonRelease, node_at(k), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(qt_test_window(model.node_pnl)->isVisible());
    QTest::keyClick(qt_test_window(model.node_pnl), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(qt_test_window(model.node_pnl)->isVisible());
    ASSERT_TRUE(qt_test_window(main)->isEnabled());
    const double alpha = field(MAIN_ALPHA), beta = field(MAIN_BETA);
    const table_d before = model.plot_nodes;
    mouse(graph(), QEvent::MouseMove, node_at(k) + QPointF(60, 80), Qt::NoButton, Qt::NoButton);
    mouse(graph(), QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(field(MAIN_ALPHA), alpha);
    EXPECT_EQ(field(MAIN_BETA), beta);
    EXPECT_EQ(model.plot_nodes, before);
    EXPECT_TRUE(graph()->toolTip().isEmpty()) << "a stale tip";
    // And a drag after it turns the view as before.
    drag(graph(), QPointF(200, 200), QPointF(240, 200), Qt::LeftButton);
    EXPECT_NE(field(MAIN_BETA), beta);
}

// The arrow keys turn the view by 5 degrees while the graph has the focus.
TEST_F(qt_graph_mouse, arrow_keys_in_the_graph_turn_the_view) {
    load_example();
    graph()->setFocus();
    const double alpha = field(MAIN_ALPHA), beta = field(MAIN_BETA);
    QTest::keyClick(graph(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(field(MAIN_BETA), beta + 5);
    QTest::keyClick(graph(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(field(MAIN_ALPHA), alpha + 5);
    QTest::keyClick(graph(), Qt::Key_Down);
    QTest::keyClick(graph(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(field(MAIN_BETA), beta);
    EXPECT_DOUBLE_EQ(field(MAIN_ALPHA), alpha);
}

// The keys: Ctrl+O is LOAD, F5 COMPUTE, Ctrl+S SAVE CASE; Enter in the node and motion panels
// enters the number being typed and acts as DONE.
TEST_F(qt_desktop, keys_load_compute_save_and_enter_acts_as_done) {
    const int main = model.main_pnl, node = model.node_pnl, acc = model.acc_pnl;
    QWidget* win = qt_test_window(main);
    win->activateWindow();
    QApplication::setActiveWindow(win);
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    QTest::keyClick(win, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(model.memory_flag, 1) << "Ctrl+O did not load";

    click_row(main, MAIN_NODE_LIST, 0, Qt::RightButton);
    QWidget* node_win = qt_test_window(node);
    ASSERT_TRUE(node_win->isVisible());
    for (int id : {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ})
        QTest::mouseClick(widget(node, id), Qt::LeftButton, {}, QPoint(8, 12));
    auto* fy = qobject_cast<QAbstractSpinBox*>(widget(node, NODE_FY));
    fy->setFocus();
    fy->selectAll();
    QTest::keyClicks(fy, "-12.5");
    QTest::keyClick(fy, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(node_win->isVisible()) << "Enter acts as DONE";
    EXPECT_EQ(model.v_force[0][1], -12.5);
    EXPECT_EQ(model.v_constr[0], (std::vector<int>{1, 1, 1, 1, 1, 1}));

    click(main, MAIN_SET_ACC);
    auto* ddz = qobject_cast<QAbstractSpinBox*>(widget(acc, ACC_DD_Z));
    ddz->setFocus();
    ddz->selectAll();
    QTest::keyClicks(ddz, "-9.81");
    QTest::keyClick(ddz, Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_FALSE(qt_test_window(acc)->isVisible());
    EXPECT_EQ(model.v_acc[2], -9.81);

    QApplication::setActiveWindow(win);
    qt_test_clear_popups();
    QTest::keyClick(win, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_FALSE(qt_test_popups().empty()) << "F5 did not compute";
    EXPECT_EQ(model.sol_flag, 1);

    const std::string saved = temp_dir() + "/keys_case.json";
    qt_test_answer_files({saved});
    QTest::keyClick(win, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(saved)) << "Ctrl+S did not save the case";
}

// Files from the desktop: a model file dropped on the main window loads as LOAD would with it
// chosen, a case file dropped opens as OPEN CASE would; other files are refused. The models
// loaded last are LOAD's menu of files, most recent first, and choosing one loads it.
TEST_F(qt_desktop, dropped_files_load_or_open_and_recent_models_are_loads_menu) {
    const int main = model.main_pnl;
    QWidget* win = qt_test_window(main);
    auto drop = [&](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(win, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(win, &dropped);
        QApplication::processEvents();
        return true;
    };
    const std::string boom = example("lattice_boom.SID_FEM");
    EXPECT_FALSE(drop(write_temp_file("notes.txt", "x")));
    ASSERT_TRUE(drop(boom));
    EXPECT_EQ(model.memory_flag, 1);
    EXPECT_TRUE(qt_test_file_requests().empty()) << "no dialog for a dropped file";
    ASSERT_TRUE(drop(example("lattice_boom_case.json")));
    EXPECT_EQ(model.v_constr[0], (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(model.v_acc[2], -9.81);

    // A second model, a copy under another name: both in LOAD's menu, the newest first.
    const std::string copy = temp_dir() + "/copy.SID_FEM";
    fs::copy_file(boom, copy, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(drop(copy));
    QToolButton* arrow = widget(main, MAIN_LOAD)->findChild<QToolButton*>("file_menu");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->isHidden());
    const QList<QAction*> items = arrow->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->toolTip().toStdString(), fs::canonical(copy).string());
    EXPECT_EQ(items[1]->toolTip().toStdString(), fs::canonical(boom).string());
    items[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(model.sid_path, fs::canonical(boom).string());
    EXPECT_TRUE(qt_test_file_requests().empty());
    EXPECT_EQ(model.v_constr[0], (std::vector<int>{0, 0, 0, 0, 0, 0})) << "a fresh model";
}

// Closing the main window with a changed load case asks first; Cancel keeps the program.
TEST_F(qt_desktop, closing_the_window_with_a_changed_case_asks_and_cancel_stays) {
    load_example();
    const int main = model.main_pnl;
    click_row(main, MAIN_NODE_LIST, 2);
    click_row(main, MAIN_NODE_LIST, 2, Qt::RightButton);
    QTest::mouseClick(widget(model.node_pnl, NODE_TX), Qt::LeftButton, {}, QPoint(8, 12));
    click(model.node_pnl, NODE_DONE);
    qt_test_clear_popups();
    ui_answer_questions({3});
    qt_test_window(main)->close();
    QApplication::processEvents();
    ASSERT_EQ(qt_test_popups().size(), 1u);
    EXPECT_NE(qt_test_popups()[0].text.find("Save it before leaving?"), std::string::npos);
    EXPECT_TRUE(qt_test_window(main)->isVisible());
    EXPECT_EQ(model.v_constr[2][0], 1);
}

// LOAD (by its dialog and from its menu of recent models) and OPEN CASE ask before a changed
// load case is given up, with EXIT's answers: Cancel (or closing the question) keeps the model
// and its case, Discard goes on; a case as it was kept asks nothing.
TEST_F(qt_desktop, load_recent_load_and_open_case_ask_before_a_changed_case_is_lost) {
    struct asking {
        asking() {
            ask_before_replacing_case(true); // as the program does
        }
        ~asking() {
            ask_before_replacing_case(false);
        }
    } as_the_program;
    load_example();
    const int main = model.main_pnl;
    auto hold_third = [&] {
        click_row(main, MAIN_NODE_LIST, 2);
        click_row(main, MAIN_NODE_LIST, 2, Qt::RightButton);
        QTest::mouseClick(widget(model.node_pnl, NODE_TX), Qt::LeftButton, {}, QPoint(8, 12));
        click(model.node_pnl, NODE_DONE);
        ASSERT_TRUE(case_changed());
    };
    hold_third();
    QToolButton* arrow = widget(main, MAIN_LOAD)->findChild<QToolButton*>("file_menu");
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->menu()->actions().size(), 1);
    const std::string question_start =
        "The load case has changed since it was last saved or opened.\nSave it before ";
    const std::function<void()> commands[] = {
        [&] {
            qt_test_answer_files({example("lattice_boom.SID_FEM")});
            click(main, MAIN_LOAD);
        },
        [&] {
            arrow->menu()->actions()[0]->trigger();
            QApplication::processEvents();
        },
        [&] {
            qt_test_answer_files({example("lattice_boom_case.json")});
            click(main, MAIN_OPEN_CASE);
        },
    };
    for (const auto& command : commands)
        for (int answer : {3, 0}) {
            qt_test_clear_popups();
            ui_answer_questions({answer});
            command();
            ASSERT_EQ(qt_test_popups().size(), 1u) << "answer " << answer;
            EXPECT_EQ(qt_test_popups()[0].text.rfind(question_start, 0), 0u)
                << qt_test_popups()[0].text;
            EXPECT_EQ(model.memory_flag, 1);
            EXPECT_EQ(model.v_constr[2][0], 1) << "the changed case is kept";
            EXPECT_EQ(model.v_acc[2], 0.0) << "no case was opened";
        }
    // Discard: the recent model loads afresh, and a fresh model asks nothing.
    qt_test_clear_popups();
    ui_answer_questions({2});
    commands[1]();
    EXPECT_EQ(model.v_constr[2][0], 0);
    qt_test_clear_popups();
    commands[2]();
    EXPECT_TRUE(qt_test_popups().empty());
    EXPECT_EQ(model.v_acc[2], -9.81);
}

// The read-only fields (counts, file name, the motion indicators) look read-only and leave the
// tab order: Tab from ZOOM reaches the next field the user can change.
TEST_F(qt_desktop, read_only_fields_leave_the_tab_order) {
    const int main = model.main_pnl;
    for (int id : {MAIN_DD_X, MAIN_D_GAMMA, MAIN_SID_FILE, MAIN_NODES}) {
        auto* e = qobject_cast<QLineEdit*>(widget(main, id));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_FALSE(e->focusPolicy() & Qt::TabFocus) << find_ctrl_def(id)->name;
        EXPECT_EQ(e->palette().color(QPalette::Base), e->palette().color(QPalette::Window));
    }
    load_example();
    QWidget* w = widget(main, MAIN_DD_Z);
    // No widget that Tab stops at is an indicator, along the whole focus chain.
    QWidget* f = widget(main, MAIN_ZOOM);
    for (int i = 0; i < 200; i++) {
        f = f->nextInFocusChain();
        if ((f->focusPolicy() & Qt::TabFocus) && f->isEnabled() && f->isVisible()) {
            EXPECT_NE(f, w);
        }
    }
}

// The colours of the case markers and of the selection, as the graph paints them.
const QColor held_colour(0xFF, 0xD4, 0x00), loaded_colour(0x00, 0xE5, 0xFF);

// How many pixels of `colour` (or close to it) lie in the square of side `side` pixels around
// `at` (widget pixels) of a grabbed graph.
int pixels_near(const QImage& g, QPointF at, int side, QColor colour) {
    const double dpr = g.devicePixelRatio();
    int n = 0;
    const int cx = int(at.x() * dpr), cy = int(at.y() * dpr), half = int(side * dpr / 2);
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (g.rect().contains(x, y)) {
                const QColor c = g.pixelColor(x, y);
                // Smooth edges blend with the background: a pixel close to the colour counts.
                n += std::abs(c.red() - colour.red()) <= 40 &&
                     std::abs(c.green() - colour.green()) <= 40 &&
                     std::abs(c.blue() - colour.blue()) <= 40;
            }
    return n;
}

// After OPEN CASE the graph shows a triangle at the held node and a circle at each loaded one,
// and none at the others; the selected node is painted larger than the others; a legend names
// the markers; a LOAD takes them away with the case. The triad's axes are lettered.
TEST_F(qt_desktop, open_case_draws_held_and_loaded_markers_and_the_selection_larger) {
    const int main = model.main_pnl;
    load_example();
    auto* graph = static_cast<graph_widget*>(widget(main, MAIN_GRAPH));
    auto at = [&](int k) {
        return graph->to_pixels(model.plot_nodes[0][k], model.plot_nodes[1][k]);
    };
    auto index_of = [&](const char* name) {
        const auto& n = model.name_nodes;
        return int(std::find(n.begin(), n.end(), name) - n.begin());
    };
    const int held = index_of("1"), loaded = index_of("5103");
    ASSERT_LT(std::max(held, loaded), model.nodes_a - 1);
    // The node farthest from every node of the case and from the frame origin.
    int plain = -1;
    double farthest = 0;
    for (int k = 0; k < model.nodes_a - 1; k++) {
        double nearest = 1e300;
        for (const char* name : {"1", "5101", "5102", "5103", "5104"})
            nearest = std::min(nearest, QLineF(at(k), at(index_of(name))).length());
        nearest = std::min(nearest, QLineF(at(k), at(model.nodes_a - 1)).length());
        if (nearest > farthest)
            farthest = nearest, plain = k;
    }
    ASSERT_GT(farthest, 20.0);
    QImage g = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_EQ(pixels_near(g, at(held), 16, held_colour), 0);

    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    g = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_GT(pixels_near(g, at(held), 16, held_colour), 10);
    EXPECT_EQ(pixels_near(g, at(held), 16, loaded_colour), 0);
    EXPECT_GT(pixels_near(g, at(loaded), 16, loaded_colour), 10);
    EXPECT_EQ(pixels_near(g, at(loaded), 16, held_colour), 0);
    EXPECT_EQ(
        pixels_near(g, at(plain), 8, held_colour) + pixels_near(g, at(plain), 8, loaded_colour), 0);
    // The legend in the top left corner: a marker of each kind.
    EXPECT_GT(pixels_near(g, graph->to_pixels(14, 431), 16, held_colour), 10);
    EXPECT_GT(pixels_near(g, graph->to_pixels(14, 415), 16, loaded_colour), 10);

    // The selection: a red square twice the side of a node's black one.
    click_row(main, MAIN_NODE_LIST, plain);
    g = qt_test_grab(main, MAIN_GRAPH);
    const double dpr = g.devicePixelRatio();
    EXPECT_GE(pixels_near(g, at(plain), 12, QColor(Qt::red)), int(8 * dpr * 8 * dpr) - 2);
    EXPECT_GE(pixels_near(g, at(held), 6, QColor(Qt::black)), 4) << "the node left is black";
    EXPECT_EQ(pixels_near(g, at(held), 12, QColor(Qt::red)), 0);

    // The triad: each letter drawn around its place, beyond the end of its axis.
    const QImage a = qt_test_grab(main, MAIN_AXES);
    const std::vector<plot_rec>& axes = ui_panel_of(main)->find(MAIN_AXES)->plots;
    ASSERT_EQ(axes.size(), 6u);
    for (int i = 3; i < 6; i++) {
        const QPointF mid(axes[i].x[0] + 3, 80 - axes[i].y[0]);
        const QColor bg = a.pixelColor(2, 2);
        const double adpr = a.devicePixelRatio();
        int inked = 0;
        for (int y = int(mid.y()) - 5; y <= int(mid.y()) + 5; y++)
            for (int x = int(mid.x()) - 5; x <= int(mid.x()) + 5; x++)
                inked += a.pixelColor(int(x * adpr), int(y * adpr)) != bg;
        EXPECT_GT(inked, 4) << axes[i].text;
    }

    load_example();
    g = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_EQ(pixels_near(g, at(held), 16, held_colour), 0) << "a new model holds nothing";
    EXPECT_EQ(pixels_near(g, graph->to_pixels(14, 431), 16, held_colour), 0) << "no legend";
}

// The example's modes as its file names them.
const char* const boom_modes[10] = {
    "2.6696 Hz, 1st lateral bending (y)",   "3.3118 Hz, 1st vertical bending (z)",
    "15.6920 Hz, 2nd lateral bending (y)",  "17.2375 Hz, 1st torsion (x)",
    "18.7508 Hz, 2nd vertical bending (z)", "40.3039 Hz, 3rd lateral bending (y)",
    "46.3358 Hz, 3rd vertical bending (z)", "51.7426 Hz, 2nd torsion (x)",
    "71.2701 Hz, 4th lateral bending (y)",  "72.6286 Hz, 1st axial (x)"};

// Resting the pointer on a mode row of the results lists shows the mode's title as a tip.
TEST_F(qt_desktop, a_mode_row_of_the_results_shows_the_mode_title_as_its_tip) {
    const int main = model.main_pnl;
    load_example();
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    click(main, MAIN_COMPUTE);
    click(main, MAIN_SHOW_RES);
    const int res = model.res_pnl;
    ASSERT_TRUE(qt_test_window(res)->isVisible());
    // A loaded node's rankings, one list per degree of freedom.
    const auto& names = model.name_nodes;
    click_row(res, RES_NODE_LIST,
              int(std::find(names.begin(), names.end(), "5103") - names.begin()));
    qt_test_sync_lists();
    int lists_seen = 0;
    for (int list : {RES_OVERALL_LIST, RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ, RES_LIST_RX,
                     RES_LIST_RY, RES_LIST_RZ}) {
        auto* view = qobject_cast<QListView*>(widget(res, list));
        ASSERT_NE(view, nullptr);
        if (view->model()->rowCount() < 2)
            continue; // a degree of freedom without contributions at this node
        lists_seen++;
        const QModelIndex row = view->model()->index(1, 0);
        const QPoint pos = view->visualRect(row).center();
        QHelpEvent tip(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view->viewport(), &tip);
        // The mode that the row names ("Nr. 2:", then "M<mode>"), and its title as the tip.
        const std::string label(ui_panel_of(res)->find(list)->rows[1].label);
        const int mode = std::atoi(label.c_str() + label.find('M') + 1);
        ASSERT_TRUE(mode >= 1 && mode <= 10) << label;
        // The overall ranking's tip also gives the mode's share of the strain energy.
        const std::string title = "Mode " + std::to_string(mode) + ": " + boom_modes[mode - 1];
        const std::string shown = QToolTip::text().toStdString();
        if (list == RES_OVERALL_LIST) {
            EXPECT_EQ(shown.substr(0, title.size() + 1), title + "\n") << label;
            EXPECT_EQ(shown.substr(shown.size() - 23), " % of the strain energy") << label;
        } else {
            EXPECT_EQ(shown, title) << label;
        }
        QToolTip::hideText();
    }
    EXPECT_GE(lists_seen, 2) << "the overall ranking and one degree of freedom at least";
    click(res, RES_CLOSE);
}

// The filter field over the node list: typing narrows the list to the nodes whose names hold
// the text, the rows shown are the nodes' own rows byte for byte, a click and a double click on
// a shown row act on its node, and the clear button shows every node again.
TEST_F(qt_desktop, typing_in_the_filter_narrows_the_node_list_and_rows_act_on_their_node) {
    const int main = model.main_pnl;
    load_example();
    auto* field = qobject_cast<QLineEdit*>(widget(main, MAIN_NODE_FILTER));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    auto* view = qobject_cast<QListView*>(widget(main, MAIN_NODE_LIST));
    // A click at the middle of any control of the panel reaches that control (no caption or
    // other control lies over it).
    for (const ui_ctrl& c : ui_panel_of(main)->ctrls) {
        QWidget* w = widget(main, c.def->id);
        QWidget* hit = w->parentWidget()->childAt(w->geometry().center());
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << c.def->name;
    }
    const int all = model.nodes_a - 1;
    qt_test_sync_lists();
    ASSERT_EQ(view->model()->rowCount(), all);
    const list_rows rows = ui_panel_of(main)->find(MAIN_NODE_LIST)->rows;

    field->setFocus();
    QTest::keyClicks(field, "510");
    qt_test_sync_lists();
    std::vector<int> want;
    for (int k = 0; k < all; k++)
        if (model.name_nodes[k].find("510") != std::string::npos)
            want.push_back(k);
    ASSERT_GT(want.size(), 2u);
    ASSERT_EQ(view->model()->rowCount(), int(want.size()));
    for (int r = 0; r < int(want.size()); r++)
        EXPECT_EQ(view->model()->index(r, 0).data().toString().toStdString(), rows[want[r]].label)
            << r;

    click_row(main, MAIN_NODE_LIST, 2);
    EXPECT_EQ(model.selected_node, want[2]);
    int current = -1;
    GetCtrlIndex(main, MAIN_NODE_LIST, &current);
    EXPECT_EQ(current, want[2]);

    // A double click on the row below opens its node's panel.
    const QModelIndex third = view->model()->index(3, 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    QApplication::processEvents();
    EXPECT_EQ(model.selected_node, want[3]);
    ASSERT_TRUE(qt_test_window(model.node_pnl)->isVisible());
    std::string title;
    GetCtrlVal(model.node_pnl, NODE_NAME, &title);
    EXPECT_EQ(title, "Node " + model.name_nodes[want[3]]);
    click(model.node_pnl, NODE_CANCEL);

    // Letters in either case; then the clear button.
    field->selectAll();
    QTest::keyClicks(field, "ZZ");
    qt_test_sync_lists();
    EXPECT_EQ(view->model()->rowCount(), 0);
    // The field's clear button, as the user clicks it.
    QToolButton* clear = field->findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    QApplication::processEvents();
    qt_test_sync_lists();
    EXPECT_EQ(view->model()->rowCount(), all);
    EXPECT_EQ(view->currentIndex().row(), want[3]) << "the selection shows again";
}

// Choosing a recent model whose file has gone since the menu was built: the reader's message,
// and the model leaves LOAD's menu.
TEST_F(qt_desktop, a_recent_model_that_has_gone_leaves_loads_menu_when_chosen) {
    const int main = model.main_pnl;
    const std::string boom = example("lattice_boom.SID_FEM");
    const std::string gone = temp_dir() + "/gone.SID_FEM";
    fs::copy_file(boom, gone, fs::copy_options::overwrite_existing);
    for (const std::string& p : {boom, gone}) {
        qt_test_answer_files({p});
        click(main, MAIN_LOAD);
        ASSERT_EQ(model.memory_flag, 1) << p;
    }
    QToolButton* arrow = widget(main, MAIN_LOAD)->findChild<QToolButton*>("file_menu");
    ASSERT_NE(arrow, nullptr);
    QList<QAction*> items = arrow->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(items[0]->toolTip().toStdString(), fs::canonical(gone).string());
    fs::remove(gone);
    qt_test_clear_popups();
    items[0]->trigger();
    QApplication::processEvents();
    ASSERT_EQ(qt_test_popups().size(), 1u);
    EXPECT_EQ(qt_test_popups()[0].text, "Cannot open selected file");
    items = arrow->menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->toolTip().toStdString(), fs::canonical(boom).string());
}

} // namespace
