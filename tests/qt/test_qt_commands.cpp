// The commands through the real Qt widgets, as a user drives them: the example body loaded
// with LOAD and shown where the projection puts it, the fixed views cycled with VIEW, a node
// held and loaded through the node panel, the frame's motion set through the acceleration
// panel, the results panel opened after a computation of the example load case, its node and
// limit changed and its report saved, its results exported through the save dialog, the
// mode animation run and stopped by a click, and the model check opened and closed.
#include "check/check.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "qt_fixture.h"
#include "test_support.h"
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

std::string example(const char* name) {
    return source_dir() + "/examples/" + name;
}

// The hand-made body of the export tests and its expected files.
std::string export_data(const char* name) {
    return source_dir() + "/tests/data/export/" + name;
}

// The rows a list holds now, as stored behind the widget.
const list_rows& rows_of(int panel, int control) {
    return ui_panel_of(panel)->find(control)->rows;
}

// The percentage at the end of a ranking row ("Nr. 1:\033p43lM3\033p76l41.2 %").
double percent_of(const std::string& row) {
    std::string::size_type at = row.rfind('l');
    return std::strtod(row.c_str() + at + 1, nullptr);
}

class qt_commands : public qt_panels_test {
  protected:
    template <class W> W* widget(int panel, int control) {
        W* w = qobject_cast<W*>(qt_test_widget(panel, control));
        EXPECT_NE(w, nullptr) << find_ctrl_def(control)->name;
        return w;
    }
    void click(int panel, int control) {
        QPushButton* b = widget<QPushButton>(panel, control);
        ASSERT_TRUE(b->isEnabled() && b->window()->isEnabled()) << find_ctrl_def(control)->name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void tick(int panel, int control) {
        QCheckBox* box = widget<QCheckBox>(panel, control);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Types a number into a spin box over its old text and leaves the field with Tab, which
    // enters it (Enter would also press DONE in the node and motion panels).
    void type(int panel, int control, const char* text) {
        QAbstractSpinBox* spin = widget<QAbstractSpinBox>(panel, control);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::string text_of(int panel, int control) {
        return widget<QLineEdit>(panel, control)->text().toStdString();
    }
    // Clicks row `row` of a list with the given button, scrolled into sight first.
    void click_row(int panel, int control, int row, Qt::MouseButton button = Qt::LeftButton) {
        qt_test_sync_lists();
        QListView* view = widget<QListView>(panel, control);
        QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), button, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
    int row_of_node(const std::string& name) {
        std::vector<std::string> names = node_names();
        for (size_t k = 0; k < names.size(); k++)
            if (names[k] == name)
                return static_cast<int>(k);
        ADD_FAILURE() << "no node " << name;
        return 0;
    }
    void load_example() {
        qt_test_answer_files({example("lattice_boom.SID_FEM")});
        click(model.main_pnl, MAIN_LOAD);
        ASSERT_EQ(model.memory_flag, 1) << "the example did not load";
    }

    // Every node's marker is black where the projection puts it (graph units are pixels, y
    // upwards from the bottom), faded towards the background by its depth at most to 60 % of
    // the background's darkness, unless the selected node's red or the frame origin's white
    // marker lies over it; returns how many were checked.
    int check_markers_on_graph() {
        QImage g = qt_test_grab(model.main_pnl, MAIN_GRAPH);
        EXPECT_EQ(g.size(), QSize(530, 445));
        const int sel = model.selected_node, origin = model.nodes_a - 1;
        auto pixel = [&](int k) {
            return QPoint(static_cast<int>(std::floor(model.plot_nodes[0][k])),
                          static_cast<int>(std::floor(445.0 - model.plot_nodes[1][k])));
        };
        int checked = 0;
        for (int k = 0; k < model.nodes_a - 1; k++) {
            QPoint p = pixel(k);
            if ((p - pixel(sel)).manhattanLength() < 14 ||
                (p - pixel(origin)).manhattanLength() < 14)
                continue;
            EXPECT_TRUE(g.rect().contains(p)) << "node " << k << " off the graph";
            if (!g.rect().contains(p))
                continue;
            const QRgb c = g.pixel(p), bg = QColor(0x70, 0x84, 0x9c).rgb();
            const double share = double(qBlue(c)) / qBlue(bg); // of the background's colour
            EXPECT_LE(share, 0.61) << "node " << k;
            EXPECT_NEAR(qRed(c), share * qRed(bg), 2) << "node " << k << ": no other hue";
            EXPECT_NEAR(qGreen(c), share * qGreen(bg), 2) << "node " << k;
            checked++;
        }
        EXPECT_EQ(g.pixelColor(pixel(sel)), QColor(Qt::red));
        return checked;
    }
};

// What the panels show is readable: every caption, decoration and button text fits the
// widget that shows it, with the font in use, so none is clipped.
TEST_F(qt_commands, every_caption_and_button_text_fits_its_widget) {
    for (int h : {model.main_pnl, model.node_pnl, model.acc_pnl, model.res_pnl}) {
        for (const ui_ctrl& c : ui_panel_of(h)->ctrls) {
            const ctrl_def* d = c.def;
            QWidget* w = qt_test_widget(h, d->id);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                    << d->name;
            }
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12,
                          button->width())
                    << d->name;
            }
            if (QLabel* cap = qt_test_caption(h, d->id)) {
                EXPECT_LE(cap->fontMetrics().horizontalAdvance(cap->text()), cap->width())
                    << d->name;
            }
        }
    }
}

TEST_F(qt_commands, load_shows_the_example_and_view_cycles_the_fixed_views) {
    const int main = model.main_pnl;
    EXPECT_FALSE(qt_test_widget(main, MAIN_VIEW)->isEnabled());
    load_example();
    ASSERT_EQ(qt_test_file_requests().size(), 1u);
    EXPECT_EQ(qt_test_file_requests()[0].file_spec, "*.SID_FEM");

    EXPECT_EQ(text_of(main, MAIN_NODES), "205");
    EXPECT_EQ(text_of(main, MAIN_MODES), "10");
    EXPECT_EQ(text_of(main, MAIN_SID_FILE), "lattice_boom.SID_FEM");
    EXPECT_EQ(widget<QPushButton>(main, MAIN_VIEW)->text(), QStringLiteral("VIEW 1"));
    for (int c : {MAIN_VIEW, MAIN_ALPHA, MAIN_ZOOM, MAIN_NODE_LIST, MAIN_MODE_LIST, MAIN_COMPUTE,
                  MAIN_RUN_MODE, MAIN_SET_ACC, MAIN_OPEN_CASE})
        EXPECT_TRUE(qt_test_widget(main, c)->isEnabled()) << find_ctrl_def(c)->name;
    EXPECT_FALSE(qt_test_widget(main, MAIN_SHOW_RES)->isEnabled()) << "nothing computed yet";
    qt_test_sync_lists();
    EXPECT_EQ(widget<QListView>(main, MAIN_NODE_LIST)->model()->rowCount(), 205);
    EXPECT_EQ(widget<QListView>(main, MAIN_MODE_LIST)->model()->rowCount(), 10);
    EXPECT_GT(check_markers_on_graph(), 150);

    // Each press shows the next fixed view and names the one after it; the fourth press is
    // back at the first view, drawn as after the load.
    const std::vector<double> first_x = model.plot_nodes[0], first_y = model.plot_nodes[1];
    for (const char* next : {"VIEW 2", "VIEW 3", "VIEW 4", "VIEW 1"}) {
        std::vector<double> before = model.plot_nodes[0];
        click(main, MAIN_VIEW);
        EXPECT_EQ(widget<QPushButton>(main, MAIN_VIEW)->text().toStdString(), next);
        EXPECT_NE(model.plot_nodes[0], before) << "the drawing moved with " << next;
        EXPECT_GT(check_markers_on_graph(), 100) << next;
    }
    EXPECT_EQ(model.plot_nodes[0], first_x);
    EXPECT_EQ(model.plot_nodes[1], first_y);
    EXPECT_TRUE(qt_test_popups().empty());
}

TEST_F(qt_commands, node_panel_and_acceleration_panel_take_what_the_user_types) {
    const int main = model.main_pnl, node = model.node_pnl, acc = model.acc_pnl;
    load_example();
    const int k = 3, other = 6;
    std::string title = node_title(rows_of(main, MAIN_NODE_LIST)[k].label);

    // A right click opens the panel for the row chosen last, not for the row under the mouse.
    click_row(main, MAIN_NODE_LIST, k);
    EXPECT_EQ(model.selected_node, k);
    click_row(main, MAIN_NODE_LIST, other, Qt::RightButton);
    QWidget* node_win = qt_test_window(node);
    ASSERT_TRUE(node_win->isVisible());
    EXPECT_EQ(text_of(node, NODE_NAME), title);
    EXPECT_FALSE(qt_test_window(main)->isEnabled()) << "the main panel waits for the node panel";
    EXPECT_EQ(model.selected_node, k);

    // Escape cancels the panel as CANCEL does: the panel hides and the main panel is usable.
    QTest::keyClick(node_win, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(node_win->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
    click_row(main, MAIN_NODE_LIST, other, Qt::RightButton);
    ASSERT_TRUE(node_win->isVisible());

    tick(node, NODE_TX);
    tick(node, NODE_RZ);
    type(node, NODE_FY, "-250.5");
    ASSERT_TRUE(node_win->isVisible()) << "a typed value waits for DONE";
    click(node, NODE_DONE);

    EXPECT_FALSE(node_win->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
    EXPECT_EQ(model.v_constr[k], (std::vector<int>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(model.v_force[k], (std::vector<double>{0, -250.5, 0, 0, 0, 0}));
    const std::string row(rows_of(main, MAIN_NODE_LIST)[k].label);
    EXPECT_NE(row.find("\033p480l  TX  RZ"), std::string::npos) << row;
    EXPECT_NE(row.find("FY=-250.5"), std::string::npos) << row;
    std::vector<std::string> shown = qt_test_column_text(main, MAIN_NODE_LIST, k);
    ASSERT_EQ(shown.size(), 6u) << "the node table's cells";
    EXPECT_EQ(shown[4], "TX  RZ");
    EXPECT_EQ(shown[5], "FY=-250.5");
    EXPECT_EQ(widget<QListView>(main, MAIN_NODE_LIST)->currentIndex().row(), k);
    // The other rows are as they were.
    EXPECT_EQ(rows_of(main, MAIN_NODE_LIST)[other].label.find("\033p480l"), std::string::npos);

    // The frame's motion: a spin rate typed in, shown on the main panel after DONE.
    click(main, MAIN_SET_ACC);
    QWidget* acc_win = qt_test_window(acc);
    ASSERT_TRUE(acc_win->isVisible());
    EXPECT_FALSE(qt_test_window(main)->isEnabled());
    type(acc, ACC_D_ALPHA, "2");
    type(acc, ACC_DD_Z, "-9.81");
    ASSERT_TRUE(acc_win->isVisible());
    click(acc, ACC_DONE);
    EXPECT_FALSE(acc_win->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
    EXPECT_EQ(text_of(main, MAIN_D_ALPHA), "2.000");
    EXPECT_EQ(text_of(main, MAIN_DD_Z), "-9.810");
    EXPECT_EQ(model.v_acc[6], 4.0);
    EXPECT_EQ(model.v_acc[2], -9.81);
    EXPECT_TRUE(qt_test_popups().empty());
}

// Numbers are read with '.' only. A comma typed out of habit (1,5 for one and a half) is not
// a thousands separator here: the value must never become 15. Disabled until the spin boxes
// stop reading ',' as the "C" locale's group separator (today they give 15).
TEST_F(qt_commands, a_comma_typed_into_a_number_is_read_as_the_decimal_point) {
    const int main = model.main_pnl, node = model.node_pnl;
    load_example();
    click_row(main, MAIN_NODE_LIST, 1, Qt::RightButton);
    ASSERT_TRUE(qt_test_window(node)->isVisible());
    type(node, NODE_FY, "1,5");
    double fy = 0;
    GetCtrlVal(node, NODE_FY, &fy);
    EXPECT_EQ(fy, 1.5) << "shown as "
                       << widget<QAbstractSpinBox>(node, NODE_FY)->text().toStdString();
    click(node, NODE_CANCEL);
}

TEST_F(qt_commands, results_panel_after_the_example_case_changes_node_and_limit_and_saves) {
    const int main = model.main_pnl, res = model.res_pnl;
    load_example();
    qt_test_answer_files({example("lattice_boom_case.json")});
    click(main, MAIN_OPEN_CASE);
    const int root = row_of_node("1"), tip = row_of_node("5101");
    EXPECT_EQ(model.v_constr[root], (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(model.v_force[tip][1], 250.0);

    click(main, MAIN_COMPUTE);
    ASSERT_FALSE(qt_test_popups().empty());
    EXPECT_EQ(qt_test_popups().back().text, "Computation of weighing coefficients successful");
    ASSERT_TRUE(qt_test_widget(main, MAIN_SHOW_RES)->isEnabled());
    click(main, MAIN_SHOW_RES);
    ASSERT_TRUE(qt_test_window(res)->isVisible());
    EXPECT_FALSE(qt_test_window(main)->isEnabled());
    int node_rows = 0;
    GetNumListItems(res, RES_NODE_LIST, &node_rows);
    EXPECT_EQ(node_rows, 205);
    EXPECT_FALSE(rows_of(res, RES_OVERALL_LIST).empty());

    static const int lists[6] = {RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,
                                 RES_LIST_RX, RES_LIST_RY, RES_LIST_RZ};
    auto snapshot = [&] {
        std::vector<std::vector<std::string>> all;
        for (int l : lists) {
            all.emplace_back();
            const list_rows& rows = rows_of(res, l);
            for (size_t k = 0; k < rows.size(); k++)
                all.back().emplace_back(rows.label(k));
        }
        return all;
    };

    // The clamped root does not move: its lists are empty. The tip moves in every direction.
    click_row(res, RES_NODE_LIST, root);
    EXPECT_EQ(model.res_node, root);
    for (const auto& l : snapshot())
        EXPECT_TRUE(l.empty());
    click_row(res, RES_NODE_LIST, tip);
    EXPECT_EQ(model.res_node, tip);
    std::vector<std::vector<std::string>> at_tip = snapshot();
    for (const auto& l : at_tip)
        EXPECT_FALSE(l.empty());

    // A limit keeps only the modes above it, in every list.
    type(res, RES_LIMIT, "30");
    double limit = 0;
    GetCtrlVal(res, RES_LIMIT, &limit);
    EXPECT_EQ(limit, 30.0);
    std::vector<std::vector<std::string>> limited = snapshot();
    size_t before = 0, after = 0;
    for (int d = 0; d < 6; d++) {
        before += at_tip[d].size();
        after += limited[d].size();
        EXPECT_LE(limited[d].size(), at_tip[d].size());
        for (const std::string& r : limited[d])
            EXPECT_GT(percent_of(r), 30.0 - 0.05) << r;
    }
    EXPECT_LT(after, before) << "the limit dropped some modes";
    EXPECT_GT(after, 0u);

    std::string path = temp_dir() + "/boom.MPF";
    qt_test_answer_files({path});
    click(res, RES_SAVE);
    EXPECT_EQ(qt_test_popups().back().text, "Data file sucessfully written");
    EXPECT_EQ(qt_test_file_requests().back().file_spec, "lattice_boom.MPF");
    std::string report = read_file(path);
    ASSERT_GE(report.size(), 13u);
    EXPECT_EQ(report.substr(report.size() - 13), "NODE DATA END");
    EXPECT_NE(report.find("lattice_boom.SID_FEM"), std::string::npos);

    // SAVE BODY with STATIC CORRECTION ticked: the body of the modes to keep and the case's
    // correction, under the name the dialog proposes.
    tick(res, RES_STATIC_CORRECTION);
    int corrected = 0;
    GetCtrlVal(res, RES_STATIC_CORRECTION, &corrected);
    EXPECT_EQ(corrected, 1);
    const std::string body = temp_dir() + "/boom_reduced.SID_FEM";
    qt_test_answer_files({body});
    click(res, RES_SAVE_BODY);
    EXPECT_EQ(qt_test_file_requests().back().file_spec, "lattice_boom_reduced.SID_FEM");
    EXPECT_EQ(qt_test_popups().back().text.rfind("Body file successfully written: modes ", 0), 0u)
        << qt_test_popups().back().text;
    EXPECT_NE(qt_test_popups().back().text.find("; Static correction 1: "), std::string::npos);
    EXPECT_NE(read_file(body).find("Static correction 1: "), std::string::npos);

    click(res, RES_CLOSE);
    EXPECT_FALSE(qt_test_window(res)->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
}

TEST_F(qt_commands, run_mode_paints_frames_until_stop_mode_is_clicked) {
    const int main = model.main_pnl;
    load_example();
    const std::vector<double> rest_x = model.plot_nodes[0], rest_y = model.plot_nodes[1];
    const QImage rest = qt_test_grab(main, MAIN_GRAPH);

    // While the animation runs, the graph is watched; after three different deflected frames
    // STOP MODE is clicked as a user would.
    qint64 elapsed = 0;
    const std::vector<QImage> frames = watch_animation(
        rest, main, MAIN_STOP_MODE, [&] { click(main, MAIN_RUN_MODE); }, &elapsed);
    EXPECT_LT(elapsed, 4000) << "STOP MODE did not end the run";
    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_GE(frames.size(), 3u);

    // After the stop, the body is drawn at rest again.
    EXPECT_EQ(model.plot_nodes[0], rest_x);
    EXPECT_EQ(model.plot_nodes[1], rest_y);
    EXPECT_TRUE(qt_test_grab(main, MAIN_GRAPH) == rest);
    EXPECT_TRUE(qt_test_widget(main, MAIN_RUN_MODE)->isEnabled());
}

// A study file in the real widgets: OPEN CASE shows the case names in a list dialog, the one
// picked there is applied; the results panel then shows the modes to keep, and typing another
// TOLERANCE [%] changes them.
TEST_F(qt_commands, open_case_offers_the_study_cases_and_the_results_show_the_modes_to_keep) {
    const int main = model.main_pnl, res = model.res_pnl;
    load_example();
    QStringList offered;
    qt_test_on_dialog([&](QDialog* d) {
        QInputDialog* in = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(in, nullptr);
        QListView* list = in->findChild<QListView*>();
        ASSERT_NE(list, nullptr) << "the names are offered as a list";
        for (int r = 0; r < list->model()->rowCount(); r++)
            offered << list->model()->index(r, 0).data().toString();
        QModelIndex spin = list->model()->index(2, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(spin).center());
        in->accept();
    });
    qt_test_answer_files({example("lattice_boom_study.json")});
    click(main, MAIN_OPEN_CASE);
    qt_test_on_dialog(nullptr);
    EXPECT_EQ(offered, (QStringList{"gravity", "tip_force", "spin"}));
    EXPECT_EQ(model.v_acc[8], 0.8 * 0.8); // the spin's dGAMMA, squared
    EXPECT_EQ(model.v_constr[row_of_node("1")][0], 1);

    click(main, MAIN_COMPUTE);
    click(main, MAIN_SHOW_RES);
    ASSERT_TRUE(qt_test_window(res)->isVisible());
    const std::string at_1 = text_of(res, RES_KEEP);
    EXPECT_EQ(at_1.rfind("k* = ", 0), 0u) << at_1;
    type(res, RES_TOLERANCE, "0");
    const std::string at_0 = text_of(res, RES_KEEP);
    EXPECT_NE(at_0, at_1);
    EXPECT_NE(at_0.find("(error 0 %)"), std::string::npos) << at_0;
    click(res, RES_CLOSE);
}

} // namespace

// CHECK is dimmed until a model is loaded; a click opens the check panel over the dimmed main
// panel with the seven checks and the frequency table drawn in their columns; CLOSE (and
// Escape) closes it again.
TEST_F(qt_commands, check_opens_the_panel_with_the_findings_and_close_closes_it) {
    const int main = model.main_pnl, check = model.check_pnl;
    EXPECT_FALSE(qt_test_widget(main, MAIN_CHECK)->isEnabled()) << "no model yet";
    load_example();
    ASSERT_TRUE(qt_test_widget(main, MAIN_CHECK)->isEnabled());

    click(main, MAIN_CHECK);
    QWidget* win = qt_test_window(check);
    ASSERT_TRUE(win->isVisible());
    EXPECT_FALSE(qt_test_window(main)->isEnabled()) << "the main panel waits for the check";
    EXPECT_EQ(win->windowTitle().toStdString(), "VELMORA: Model check");
    EXPECT_EQ(text_of(check, CHECK_TITLE),
              "lattice_boom.SID_FEM: 205 nodes, 10 modes, mass 755.375");
    qt_test_sync_lists();
    const char* names[9] = {"mass", "inertia", "stiffness",   "frequencies", "effective_mass",
                            "mac",  "nodes",   "consistency", "layout"};
    int row = 0;
    for (const char* name : names) {
        // Each check's first row; its findings may go on over further rows.
        while (row < 20 && qt_test_column_text(check, CHECK_LIST, row).size() != 3)
            row++;
        std::vector<std::string> cols = qt_test_column_text(check, CHECK_LIST, row++);
        ASSERT_EQ(cols.size(), 3u) << name;
        EXPECT_EQ(cols[0], name);
        EXPECT_EQ(cols[1], "pass") << cols[2];
    }
    std::vector<std::string> head = qt_test_column_text(check, CHECK_FREQ_LIST, 0);
    EXPECT_EQ(head[1], "mode");
    std::vector<std::string> first = qt_test_column_text(check, CHECK_FREQ_LIST, 1);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[2], "2.6696");
    EXPECT_EQ(qt_test_column_text(check, CHECK_FREQ_LIST, 10)[1], "10");
    // the effective-mass table: a header line, then a row a mode in its eleven columns
    std::vector<std::string> mass_head = qt_test_column_text(check, CHECK_MODES_LIST, 0);
    ASSERT_EQ(mass_head.size(), 11u);
    EXPECT_EQ(mass_head[0], "mode");
    EXPECT_EQ(mass_head[2], "mass x");
    std::vector<std::string> mode1 = qt_test_column_text(check, CHECK_MODES_LIST, 1);
    ASSERT_EQ(mode1.size(), 11u);
    EXPECT_EQ(mode1[0], "1");
    EXPECT_EQ(mode1[1], "2.67");
    EXPECT_EQ(mode1[3], "59.16"); // the first lateral bending mode's share of the mass in y
    EXPECT_EQ(ui_panel_of(check)->find(CHECK_MODES_LIST)->rows.size(), 11u);

    click(check, CHECK_CLOSE);
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());

    click(main, MAIN_CHECK); // a second opening shows the same rows, not twice as many
    ASSERT_TRUE(win->isVisible());
    EXPECT_EQ(ui_panel_of(check)->find(CHECK_FREQ_LIST)->rows.size(), 11u);
    QTest::keyClick(win, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(qt_test_window(main)->isEnabled());
}

// EXPORT with the real save dialog answered, once with a .json name and once with a .csv
// name, on the hand-made body of the export tests: the files are the hand-written ones.
TEST_F(qt_commands, export_button_writes_json_and_csv_through_the_save_dialog) {
    const int main = model.main_pnl, res = model.res_pnl;
    qt_test_answer_files({export_data("small.SID_FEM")});
    click(main, MAIN_LOAD);
    ASSERT_EQ(model.memory_flag, 1);
    qt_test_answer_files({export_data("case.json")});
    click(main, MAIN_OPEN_CASE);
    click(main, MAIN_COMPUTE);
    click(main, MAIN_SHOW_RES);
    ASSERT_TRUE(qt_test_window(res)->isVisible());

    const std::string dir = temp_dir();
    std::string answer;
    std::vector<std::string> shown;
    qt_test_on_dialog([&](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            shown.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
        } else if (auto* f = qobject_cast<QFileDialog*>(d)) {
            shown.push_back(f->nameFilters().join(";").toStdString() + "|" +
                            (f->acceptMode() == QFileDialog::AcceptSave ? "save" : "open"));
            // Titled for what it does, proposing "<model>_results.json".
            EXPECT_EQ(f->windowTitle().toStdString(), "Export results");
            ASSERT_FALSE(f->selectedFiles().isEmpty());
            EXPECT_TRUE(f->selectedFiles().first().endsWith(QLatin1String("/small_results.json")))
                << f->selectedFiles().first().toStdString();
            f->selectFile(QString::fromStdString(answer));
        }
        d->accept(); // through QDialog: QFileDialog::accept is protected
    });
    answer = dir + "/small.json";
    click(res, RES_EXPORT);
    answer = dir + "/modes.csv";
    click(res, RES_EXPORT);
    qt_test_on_dialog(nullptr);

    // The success is a note in the status bar and the message log, not a box to click away;
    // the popup is recorded as ever.
    ASSERT_EQ(shown.size(), 2u);
    for (int i : {0, 1})
        EXPECT_EQ(shown[i], "json files (*.json);csv files (*.csv);All files (*)|save");
    ASSERT_NE(qt_shell(), nullptr);
    EXPECT_EQ(qt_shell()->status_note()->text().toStdString(), "Results file successfully written");
    ASSERT_GE(qt_shell()->message_log()->count(), 2);
    EXPECT_TRUE(qt_shell()
                    ->message_log()
                    ->item(qt_shell()->message_log()->count() - 1)
                    ->text()
                    .endsWith(QStringLiteral("  Results file successfully written")));
    ASSERT_GE(qt_test_popups().size(), 2u);
    EXPECT_EQ(qt_test_popups().back().text, "Results file successfully written");
    EXPECT_EQ(read_file(dir + "/small.json"), read_file(export_data("small.json")));
    EXPECT_EQ(read_file(dir + "/modes.csv"), read_file(export_data("small.csv")));
    EXPECT_TRUE(qt_test_window(res)->isVisible()); // the panel stays open
}

// LOAD given a FIFO with no writer in the real GUI: the reader refuses it without opening it,
// so the program does not block, and the popup is the reader's own.
TEST_F(qt_commands, load_of_a_fifo_is_refused_without_blocking) {
    const std::string fifo = temp_dir() + "/pipe.SID_FEM";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    qt_test_clear_popups();
    qt_test_answer_files({fifo});
    alarm(20); // a load that blocks ends the test process
    click(model.main_pnl, MAIN_LOAD);
    alarm(0);
    ASSERT_EQ(qt_test_popups().size(), 1u);
    EXPECT_EQ(qt_test_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(qt_test_popups()[0].text, "Cannot open selected file");
    EXPECT_EQ(model.memory_flag, 0);
}

// COMPUTE with nothing held: the real error box keeps its text and gives, under "Show
// Details...", what in the holds makes the system singular.
TEST_F(qt_commands, the_singular_error_box_shows_the_diagnosis_as_its_details) {
    const int main = model.main_pnl;
    load_example();
    std::vector<std::pair<QString, QString>> boxes;
    qt_test_on_dialog([&](QDialog* d) {
        QMessageBox* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        boxes.push_back({box->text(), box->detailedText()});
        box->accept();
    });
    click(main, MAIN_COMPUTE);
    qt_test_on_dialog(nullptr);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first.toStdString(),
              "Matrix singular, cannot solve linear equations system.\n"
              "Please modify the constraints or change their number.");
    EXPECT_EQ(boxes[0].second.toStdString(),
              "0 held degrees of freedom against 6 + 10 coordinates (frame and modes)\n"
              "X, Y, Z, ALPHA, BETA, GAMMA are free: hold a node in them or load the body "
              "free-free");
    EXPECT_EQ(boxes[1].first.toStdString(), "Computation of weighing coefficients not successful");
    EXPECT_TRUE(boxes[1].second.isEmpty());
}
