// The main window around the main panel: its menus and tool buttons run the same callbacks as
// the panel's controls and are usable exactly when those are; success notes go to the status bar
// and the message log while errors keep their dialogs; the results open as a dock beside the
// model, where the structure view stays visible and animates.
#include "main/app.h"
#include "model/model.h"
#include "qt_fixture.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

std::string example(const char* name) {
    return source_dir() + "/examples/" + name;
}

class qt_shell_test : public qt_panels_test {
  protected:
    main_shell* shell() {
        main_shell* s = qt_shell();
        EXPECT_NE(s, nullptr);
        return s;
    }
    QAction* item(const char* menu, const char* text) {
        for (QAction* m : shell()->menuBar()->actions())
            if (m->text().remove(QLatin1Char('&')) == QLatin1String(menu))
                for (QAction* a : m->menu()->actions())
                    if (a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) ==
                        QLatin1String(text))
                        return a;
        ADD_FAILURE() << menu << " > " << text << " not found";
        return nullptr;
    }
    void trigger(QAction* a) {
        ASSERT_TRUE(a && a->isEnabled()) << (a ? a->text().toStdString() : "");
        a->trigger();
        QApplication::processEvents();
    }
    // The header strip of a list: its child whose tip holds `tip`.
    static QWidget* header_of(QWidget* list, const char* tip) {
        for (QWidget* w : list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->toolTip().contains(QLatin1String(tip)))
                return w;
        return nullptr;
    }
    void click(int panel, int control) {
        auto* b = qobject_cast<QPushButton*>(qt_test_widget(panel, control));
        ASSERT_TRUE(b && b->isEnabled()) << find_ctrl_def(control)->name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// Each menu item does what its control does, and is usable exactly when the control is: before
// a model only Load, Exit and About; after it the model's commands; Show results after Compute.
TEST_F(qt_shell_test, menu_items_run_the_controls_callbacks_and_follow_their_state) {
    const int main = model.main_pnl;
    QAction* load = item("File", "Load...");
    QAction* compute = item("Compute", "Compute");
    QAction* results = item("Compute", "Show results");
    QAction* save_case = item("File", "Save case...");
    ASSERT_TRUE(load && compute && results && save_case);
    shell()->refresh();
    EXPECT_TRUE(load->isEnabled());
    EXPECT_TRUE(item("File", "Exit")->isEnabled());
    EXPECT_TRUE(item("Help", "About")->isEnabled());
    EXPECT_FALSE(compute->isEnabled());
    EXPECT_FALSE(save_case->isEnabled());

    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    trigger(load);
    ASSERT_EQ(model.memory_flag, 1);
    ASSERT_EQ(qt_test_file_requests().size(), 1u) << "LOAD's own dialog";
    EXPECT_EQ(qt_test_file_requests()[0].file_spec, "*.SID_FEM");
    EXPECT_TRUE(compute->isEnabled());
    EXPECT_FALSE(results->isEnabled());
    EXPECT_NE(shell()->status_model()->text().indexOf(QLatin1String("lattice_boom.SID_FEM")), -1);

    // The four views: View k shows fixed view k, as pressing VIEW until it names k does.
    std::string label;
    for (int k : {3, 1, 4, 2}) {
        trigger(item("View", ("View " + std::to_string(k)).c_str()));
        GetCtrlAttribute(main, MAIN_VIEW, ATTR_LABEL_TEXT, &label);
        EXPECT_EQ(label, "VIEW " + std::to_string(k));
    }
    trigger(item("View", "Reset"));
    GetCtrlAttribute(main, MAIN_VIEW, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "VIEW 4");

    qt_test_answer_files({example("lattice_boom_case.json")});
    trigger(item("File", "Open case..."));
    EXPECT_EQ(model.v_acc[2], -9.81);
    trigger(compute);
    EXPECT_EQ(model.sol_flag, 1);
    EXPECT_TRUE(results->isEnabled());
    trigger(results);
    EXPECT_TRUE(qt_test_window(model.res_pnl)->isVisible());
    // While the results are open the main panel's commands are dimmed, and so are their items;
    // the results' own commands are usable.
    EXPECT_FALSE(compute->isEnabled());
    EXPECT_FALSE(load->isEnabled());
    EXPECT_TRUE(item("File", "Save report...")->isEnabled());
    EXPECT_TRUE(item("File", "Export...")->isEnabled());
    EXPECT_TRUE(item("File", "Save body...")->isEnabled());
    click(model.res_pnl, RES_CLOSE);
    EXPECT_FALSE(qt_test_window(model.res_pnl)->isVisible());
    EXPECT_TRUE(compute->isEnabled());
    EXPECT_FALSE(item("File", "Save report...")->isEnabled());

    // The toolbar holds the same actions, each with an icon.
    QToolBar* bar = shell()->findChild<QToolBar*>(QStringLiteral("toolbar_main"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(load));
    EXPECT_TRUE(bar->actions().contains(compute));
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
    }
}

// A success note lands in the status bar and as the newest row of the log, with its time, and no
// dialog opens; an error keeps its dialog (and is logged too). Every popup is recorded as ever.
TEST_F(qt_shell_test, success_notes_go_to_the_status_bar_and_log_errors_stay_dialogs) {
    int dialogs = 0;
    qt_test_on_dialog([&](QDialog* d) {
        dialogs++;
        d->accept();
    });
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(model.main_pnl, MAIN_LOAD);
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(model.main_pnl, MAIN_OPEN_CASE);
    click(model.main_pnl, MAIN_COMPUTE);
    EXPECT_EQ(dialogs, 0) << "no box for a success";
    EXPECT_EQ(shell()->status_note()->text().toStdString(),
              "Computation of weighing coefficients successful");
    QListWidget* log = shell()->message_log();
    ASSERT_GE(log->count(), 1);
    const QString last = log->item(log->count() - 1)->text();
    EXPECT_TRUE(last.endsWith(QLatin1String("  Computation of weighing coefficients successful")));
    EXPECT_EQ(last.indexOf(QLatin1Char(':')), 2)
        << "it begins with the time: " << last.toStdString();
    ASSERT_FALSE(qt_test_popups().empty());
    EXPECT_EQ(qt_test_popups().back().title, "VELMORA");

    // An error: its dialog, with its title and text, and a row of the log.
    const std::string bad = write_temp_file("bad.json", "{");
    qt_test_answer_files({bad});
    click(model.main_pnl, MAIN_OPEN_CASE);
    EXPECT_EQ(dialogs, 1);
    ASSERT_FALSE(qt_test_popups().empty());
    EXPECT_EQ(qt_test_popups().back().title, "VELMORA: ERROR");
    EXPECT_TRUE(log->item(log->count() - 1)->text().contains(QLatin1String("VELMORA: ERROR: ")));
    EXPECT_EQ(shell()->status_note()->text().toStdString(),
              "Computation of weighing coefficients successful")
        << "the last note stays";

    // The about notice is no note: it stays a dialog.
    click(model.main_pnl, MAIN_INFO);
    EXPECT_EQ(dialogs, 2);
    qt_test_on_dialog(nullptr);
}

// The results open as a dock of the main window, beside the graph: the graph stays visible,
// uncovered, and ANIMATE plays in it; closing the dock acts as CLOSE.
TEST_F(qt_shell_test, the_results_dock_keeps_the_graph_visible_and_animating) {
    const int main = model.main_pnl, res = model.res_pnl;
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(main, MAIN_LOAD);
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    click(main, MAIN_COMPUTE);
    click(main, MAIN_SHOW_RES);
    QWidget* panel = qt_test_window(res);
    ASSERT_TRUE(panel->isVisible());
    QDockWidget* dock = shell()->dock_of(panel);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(shell()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QWidget* graph = qt_test_widget(main, MAIN_GRAPH);
    ASSERT_TRUE(graph->isVisible());
    const QRect g(graph->mapTo(shell(), QPoint()), graph->size());
    const QRect d(dock->mapTo(shell(), QPoint()), dock->size());
    EXPECT_FALSE(g.intersects(d)) << "the dock covers the graph";
    EXPECT_TRUE(QRect(QPoint(), shell()->size()).contains(g));
    EXPECT_FALSE(qt_test_window(main)->isEnabled()) << "the main panel is dimmed as before";
    const QImage rest = qt_test_grab(main, MAIN_GRAPH);
    qint64 elapsed = 0;
    const std::vector<QImage> frames = watch_animation(
        rest, res, RES_STOP, [&] { click(res, RES_ANIMATE); }, &elapsed);
    EXPECT_GE(frames.size(), 3u);
    EXPECT_EQ(model.mode_flag, 0);
    dock->close();
    QApplication::processEvents();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled()) << "closing the dock is CLOSE";
}

// A flat square plate of 11 x 11 nodes, 1 unit apart, in the x-y plane: turned into view 1 its
// drawing is wider than the unturned one that the load's fit measures.
std::string plate_file() {
    sid_body_spec b;
    b.modes = {"1"};
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++)
            b.nodes.push_back({std::to_string(100 * i + j), {double(i), double(j), 0.0}, {}, {}});
    b.ke = {{1.0}};
    return write_temp_file("plate.SID_FEM", sid_text(b));
}

// How many file nodes are drawn outside the graph's area (0..530 by 0..445 units).
int outside() {
    int n = 0;
    for (int k = 0; k < model.nodes_a - 1; k++)
        if (model.plot_nodes[0][k] < 0 || model.plot_nodes[0][k] > 530 ||
            model.plot_nodes[1][k] < 0 || model.plot_nodes[1][k] > 445)
            n++;
    return n;
}

// Flags of the desktop program, on for one test.
struct desktop_habits {
    desktop_habits() {
        fit_first_view(true);
        turn_about_centre(true);
    }
    ~desktop_habits() {
        fit_first_view(false);
        turn_about_centre(false);
    }
};

// In the program the first view of a model shows all of it (the load's own fit, made before the
// turn into view 1, cuts the plate's corners); FIT VIEW, its menu item and the F key fit the
// drawing again after a zoom and a turn, with ZOOM and SHIFT X/Y showing what was used.
TEST_F(qt_shell_test, the_first_view_and_fit_show_every_node_inside_the_graph) {
    const int main = model.main_pnl;
    const std::string plate = plate_file();
    qt_test_answer_files({plate});
    click(main, MAIN_LOAD);
    ASSERT_EQ(model.memory_flag, 1);
    EXPECT_GT(outside(), 0) << "the load's own fit alone";
    {
        desktop_habits program;
        qt_test_answer_files({plate});
        click(main, MAIN_LOAD);
        EXPECT_EQ(outside(), 0);
        double zoom = 0;
        GetCtrlVal(main, MAIN_ZOOM, &zoom);
        EXPECT_EQ(zoom, model.f_zoom);
        EXPECT_LT(zoom, 1.0);
    }
    auto spoil = [&] {
        ASSERT_EQ(user_set_value(main, MAIN_ZOOM, 3.0), 0);
        ASSERT_EQ(user_set_value(main, MAIN_GAMMA, 20.0), 0);
        ASSERT_GT(outside(), 0);
    };
    spoil();
    click(main, MAIN_FIT_VIEW);
    EXPECT_EQ(outside(), 0);
    int tx = 0;
    GetCtrlVal(main, MAIN_TRANS_X, &tx);
    EXPECT_EQ(tx, model.trans_x);
    // The drawing's box is centred, and fills the area less the margin in one direction.
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (int k = 0; k < model.nodes_a; k++) {
        xmin = std::min(xmin, model.plot_nodes[0][k]),
        xmax = std::max(xmax, model.plot_nodes[0][k]);
        ymin = std::min(ymin, model.plot_nodes[1][k]),
        ymax = std::max(ymax, model.plot_nodes[1][k]);
    }
    EXPECT_NEAR((xmin + xmax) / 2, 265, 1.0);
    EXPECT_NEAR((ymin + ymax) / 2, 222.5, 1.0);
    EXPECT_TRUE(std::abs(xmax - xmin - 490) < 10 || std::abs(ymax - ymin - 405) < 10);
    EXPECT_LE(xmax - xmin, 490.0);
    EXPECT_LE(ymax - ymin, 405.0);

    spoil();
    trigger(item("View", "Fit"));
    EXPECT_EQ(outside(), 0);
    spoil();
    QTest::keyClick(qt_test_window(main), Qt::Key_F);
    QApplication::processEvents();
    EXPECT_EQ(outside(), 0) << "the F key";
}

// In the program a left drag turns the view about the centre of the body's box: the centre stays
// where it was on screen (to the shift's whole unit), and the shift fields show the move.
TEST_F(qt_shell_test, a_drag_turns_about_the_centre_of_the_body) {
    desktop_habits program;
    const int main = model.main_pnl;
    qt_test_answer_files({plate_file()});
    click(main, MAIN_LOAD);
    double cx = 0, cy = 0;
    ASSERT_TRUE(centre_on_screen(&cx, &cy));
    QWidget* graph = qt_test_widget(main, MAIN_GRAPH);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, at, graph->mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(graph, &e);
        QApplication::processEvents();
    };
    const double beta = model.beta;
    send(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; step++) {
        send(QEvent::MouseMove, QPointF(100 + 30 * step, 100 - 12 * step), Qt::NoButton,
             Qt::LeftButton);
        double x = 0, y = 0;
        ASSERT_TRUE(centre_on_screen(&x, &y));
        EXPECT_NEAR(x, cx, 0.5) << step;
        EXPECT_NEAR(y, cy, 0.5) << step;
    }
    send(QEvent::MouseButtonRelease, QPointF(220, 52), Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(model.beta, beta) << "it turned";
    int tx = 0;
    GetCtrlVal(main, MAIN_TRANS_X, &tx);
    EXPECT_EQ(tx, model.trans_x);
}

// The model check's warnings stand out: the warning sign and colour in their status column
// (the plate's J of zeros is not positive definite).
TEST_F(qt_shell_test, the_checks_warnings_show_the_warning_sign_and_colour) {
    const int main = model.main_pnl;
    qt_test_answer_files({plate_file()});
    click(main, MAIN_LOAD);
    click(main, MAIN_CHECK);
    const int check = model.check_pnl;
    ASSERT_TRUE(qt_test_window(check)->isVisible());
    qt_test_sync_lists();
    QApplication::processEvents();
    int count = 0, warned = -1;
    GetNumListItems(check, CHECK_LIST, &count);
    for (int r = 0; r < count && warned < 0; r++) {
        const std::vector<std::string> cols = qt_test_column_text(check, CHECK_LIST, r);
        if (cols.size() > 1 && cols[1] == "warning")
            warned = r;
    }
    ASSERT_GE(warned, 0) << "no warning in the plate's check";
    const QImage list = qt_test_grab(check, CHECK_LIST).convertToFormat(QImage::Format_RGB32);
    const QColor want = list_delegate::warning_colour();
    int warm = 0;
    for (int y = 0; y < list.height(); y++)
        for (int x = 0; x < list.width(); x++) {
            const QColor c = list.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 30 && std::abs(c.green() - want.green()) < 30 &&
                std::abs(c.blue() - want.blue()) < 30)
                warm++;
        }
    EXPECT_GT(warm, 10) << "no text in the warning colour";
    click(check, CHECK_CLOSE);
}

// Markers are sized to the drawing: the plate's 121 nodes get markers of 6 pixels (the 205
// nodes of the example too), far larger than a crowded model's.
TEST_F(qt_shell_test, node_markers_are_round_smooth_and_sized_to_the_node_count) {
    const int main = model.main_pnl;
    qt_test_answer_files({plate_file()});
    click(main, MAIN_LOAD);
    auto* graph = static_cast<graph_widget*>(qt_test_widget(main, MAIN_GRAPH));
    const QImage g = qt_test_grab(main, MAIN_GRAPH);
    const double dpr = g.devicePixelRatio();
    const int k = 60; // the plate's middle, away from the selection and the origin
    const QPointF at = graph->to_pixels(model.plot_nodes[0][k], model.plot_nodes[1][k]) * dpr;
    // A round, smooth marker of 6 pixels: dark over about the disc's area, smooth (partly
    // covered, grey) pixels at its rim, and its square box's corners left to the background.
    const int side = qRound(6 * dpr);
    int dark = 0, black = 0, grey = 0, min_x = 1 << 20, max_x = -1;
    for (int dy = -8; dy <= 8; dy++)
        for (int dx = -8; dx <= 8; dx++) {
            const QColor c = g.pixelColor(QPoint(int(at.x()) + dx, int(at.y()) + dy));
            if (qGray(c.rgb()) < 128) {
                dark++;
                min_x = std::min(min_x, dx);
                max_x = std::max(max_x, dx);
            }
            if (c == QColor(Qt::black))
                black++;
            else if (c != graph->background())
                grey++;
        }
    EXPECT_EQ(max_x - min_x + 1, side);
    EXPECT_LT(black, side * side) << "not a filled square";
    EXPECT_GT(dark, side * side / 2);
    EXPECT_GT(grey, 0) << "anti-aliased";
    const QPoint corner(int(at.x()) - side / 2, int(at.y()) - side / 2);
    EXPECT_GT(qGray(g.pixel(corner)), 100) << "the box's corner stays near the background";
}

// The node lists and the rankings read like tables: a header names the columns at the places
// where the rows' columns start, says the units in its tip, and scrolls with the rows; the rows
// themselves are unchanged.
TEST_F(qt_shell_test, lists_have_headers_over_their_columns) {
    const int main = model.main_pnl;
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(main, MAIN_LOAD);
    qt_test_sync_lists();
    auto* nodes = static_cast<list_view*>(qt_test_widget(main, MAIN_NODE_LIST));
    std::vector<std::string> titles;
    std::vector<int> at;
    for (const list_column& c : nodes->header())
        titles.push_back(c.text.toStdString()), at.push_back(c.x);
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "x", "y", "z", "Held", "Loads"}));
    const std::vector<int> columns = qt_test_column_x(main, MAIN_NODE_LIST, 0);
    ASSERT_EQ(columns.size(), 4u) << "nothing held or carried yet";
    EXPECT_EQ(std::vector<int>(at.begin(), at.begin() + 4), columns)
        << "the titles stand over their columns";
    QWidget* header = header_of(nodes, "consistent units of the body file");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_LE(header->geometry().bottom(), nodes->viewport()->geometry().top());
    const std::string row(ui_panel_of(main)->find(MAIN_NODE_LIST)->rows[0].label);
    EXPECT_EQ(row.rfind("Node ", 0), 0u) << "the row text is as before";
    auto* overall = static_cast<list_view*>(qt_test_widget(model.res_pnl, RES_OVERALL_LIST));
    ASSERT_EQ(overall->header().size(), 3u);
    EXPECT_EQ(overall->header()[1].x, 40);
    EXPECT_EQ(static_cast<list_view*>(qt_test_widget(model.res_pnl, RES_LIST_TX))->header()[2].x,
              76);
}

// AUTO AMPL. checked: RUN MODE sets AMPLITUDE so that the mode's largest deflection is 10 % of
// the body's size, and the field shows it; unchecked, the field is the user's.
TEST_F(qt_shell_test, auto_amplitude_makes_the_largest_deflection_a_tenth_of_the_body) {
    const int main = model.main_pnl;
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(main, MAIN_LOAD);
    QWidget* box = qt_test_widget(main, MAIN_AUTO_AMPLITUDE);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 12));
    QApplication::processEvents();
    int on = 0;
    GetCtrlVal(main, MAIN_AUTO_AMPLITUDE, &on);
    ASSERT_EQ(on, 1);
    qint64 elapsed = 0;
    const QImage rest = qt_test_grab(main, MAIN_GRAPH);
    watch_animation(
        rest, main, MAIN_STOP_MODE, [&] { click(main, MAIN_RUN_MODE); }, &elapsed);
    double a = 0;
    GetCtrlVal(main, MAIN_AMPLITUDE, &a);
    // By hand: the boom is 12 units long; its first mode's largest deflection times a.
    double largest = 0;
    for (int k = 0; k < model.nodes_a - 1; k++)
        largest = std::max(largest, std::hypot(model.phi_nodes[0][0][k], model.phi_nodes[1][0][k],
                                               model.phi_nodes[2][0][k]));
    EXPECT_NEAR(a * largest, 0.1 * 12.0, 1e-9);
    // Off: the user's amplitude stays.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 12));
    ASSERT_EQ(user_set_value(main, MAIN_AMPLITUDE, 3.0), 0);
    watch_animation(
        rest, main, MAIN_STOP_MODE, [&] { click(main, MAIN_RUN_MODE); }, &elapsed);
    GetCtrlVal(main, MAIN_AMPLITUDE, &a);
    EXPECT_EQ(a, 3.0);
}

// A click on a title of the node list sorts its rows by that column (numbers by value), again
// the other way, a third time back to the file's order; a click on a row still chooses that
// row's node, and the rows' texts are the list's own.
TEST_F(qt_shell_test, sorting_the_node_list_keeps_what_a_row_click_selects) {
    const int main = model.main_pnl;
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(main, MAIN_LOAD);
    qt_test_sync_lists();
    auto* nodes = static_cast<list_view*>(qt_test_widget(main, MAIN_NODE_LIST));
    QWidget* header = header_of(nodes, "Click a title");
    ASSERT_NE(header, nullptr);
    const int n = model.nodes_a - 1;
    auto shown_x = [&](int shown) { return model.pos_nodes[0][nodes->rows()->stored_row(shown)]; };
    // x is the second column's title.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(nodes->header()[1].x + 4, 6));
    QApplication::processEvents();
    ASSERT_EQ(nodes->rows()->sort_column(), 1);
    for (int r = 1; r < n; r++)
        ASSERT_LE(shown_x(r - 1), shown_x(r)) << r;
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(nodes->header()[1].x + 4, 6));
    QApplication::processEvents();
    for (int r = 1; r < n; r++)
        ASSERT_GE(shown_x(r - 1), shown_x(r)) << r;
    EXPECT_NE(nodes->rows()->stored_row(0), 0) << "the boom's far end first";
    // A click on the third row shown chooses its node.
    const int want = nodes->rows()->stored_row(2);
    const QModelIndex third = nodes->model()->index(2, 0);
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, nodes->visualRect(third).center());
    QApplication::processEvents();
    EXPECT_EQ(model.selected_node, want);
    int current = -1;
    GetCtrlIndex(main, MAIN_NODE_LIST, &current);
    EXPECT_EQ(current, want);
    EXPECT_EQ(nodes->model()->data(third, Qt::DisplayRole).toString().toStdString(),
              ui_panel_of(main)->find(MAIN_NODE_LIST)->rows[want].label);
    EXPECT_EQ(nodes->currentIndex().row(), 2) << "the chosen row stays highlighted";
    // Third click: the file's order.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(nodes->header()[1].x + 4, 6));
    QApplication::processEvents();
    EXPECT_EQ(nodes->rows()->sort_column(), -1);
    for (int r = 0; r < n; r += 20)
        EXPECT_EQ(nodes->rows()->stored_row(r), r);
    EXPECT_EQ(nodes->currentIndex().row(), want);
}

} // namespace

// SAVE CASE proposes the file the case was opened from or last saved to, but never a shipped
// example's: after opening the example's case it proposes "<model>_case.json" in the home
// folder (the last case folder being the examples one), after a save the file saved to, and
// after opening a case of the user's that file.
TEST_F(qt_shell_test, save_case_proposes_the_cases_own_file_but_never_a_shipped_example) {
    const std::string home = temp_dir() + "/home";
    const std::string mine = temp_dir() + "/cases";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mine)));
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", QByteArray(home.c_str()));
    std::vector<std::string> proposed;
    std::string answer;
    qt_test_on_dialog([&](QDialog* d) {
        if (auto* f = qobject_cast<QFileDialog*>(d)) {
            EXPECT_EQ(f->windowTitle().toStdString(), "Save load case");
            proposed.push_back(f->selectedFiles().value(0).toStdString());
            f->selectFile(QString::fromStdString(answer));
        }
        d->accept();
    });
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(model.main_pnl, MAIN_LOAD);
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(model.main_pnl, MAIN_OPEN_CASE);
    answer = mine + "/first.json";
    click(model.main_pnl, MAIN_SAVE_CASE);
    answer = mine + "/second.json";
    click(model.main_pnl, MAIN_SAVE_CASE);
    const std::string theirs = mine + "/theirs.json";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(mine + "/first.json"),
                            QString::fromStdString(theirs)));
    qt_test_answer_files({theirs});
    click(model.main_pnl, MAIN_OPEN_CASE);
    answer = mine + "/fourth.json"; // a new file: no question about replacing one
    click(model.main_pnl, MAIN_SAVE_CASE);
    // After a load no case file is the case's own: the model's name in the last case folder.
    qt_test_answer_files({example("lattice_boom.SID_FEM")});
    click(model.main_pnl, MAIN_LOAD);
    answer = mine + "/third.json";
    click(model.main_pnl, MAIN_SAVE_CASE);
    qt_test_on_dialog(nullptr);
    qputenv("HOME", old_home);

    const std::vector<std::string> expected = {home + "/lattice_boom_case.json",
                                               mine + "/first.json", theirs,
                                               mine + "/lattice_boom_case.json"};
    EXPECT_EQ(proposed, expected);
    EXPECT_EQ(read_file(mine + "/second.json"), read_file(mine + "/first.json"));
}

// Each panel's dock comes back on the side the user last put it, the check panel's as well as
// the results panel's (the check's dock is made after the state was read).
TEST_F(qt_shell_test, every_dock_keeps_the_side_the_user_chose_across_starts) {
    auto dock_of = [&](int panel) { return shell()->dock_of(qt_window(panel)); };
    // A new start of the program: fresh panels, the settings as the last one left them.
    auto next_start = [] {
        const QString key = QStringLiteral("windows/shell/state");
        const QVariant kept = QSettings().value(key);
        ASSERT_TRUE(kept.isValid()) << "the docks' places were not kept";
        qt_test_reset();
        QSettings().setValue(key, kept);
        ASSERT_EQ(init_panels(), 1);
    };
    QDockWidget* res = dock_of(model.res_pnl);
    QDockWidget* check = dock_of(model.check_pnl);
    ASSERT_NE(res, nullptr);
    ASSERT_NE(check, nullptr);
    shell()->addDockWidget(Qt::BottomDockWidgetArea, check); // as a drag to the bottom does
    shell()->addDockWidget(Qt::RightDockWidgetArea, res);
    shell()->show();
    QApplication::processEvents();
    shell()->keep_geometry();

    next_start();
    QApplication::processEvents();
    EXPECT_EQ(shell()->dockWidgetArea(dock_of(model.check_pnl)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(shell()->dockWidgetArea(dock_of(model.res_pnl)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock_of(model.check_pnl)->isHidden()) << "a panel opens only by its command";

    // And back: both on the right again at the start after.
    shell()->addDockWidget(Qt::RightDockWidgetArea, dock_of(model.check_pnl));
    shell()->show();
    QApplication::processEvents();
    shell()->keep_geometry();
    next_start();
    QApplication::processEvents();
    EXPECT_EQ(shell()->dockWidgetArea(dock_of(model.check_pnl)), Qt::RightDockWidgetArea);
}
