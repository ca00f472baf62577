// The Qt backend through its real widgets: panels built from the table, values that round-trip
// between the stored controls and the widgets, clicks and keys that reach the callbacks (and
// do not when dimmed, nor take the program down when a command throws), list columns at their
// pixels, right clicks that keep the current row, long lists that keep their place, dialogs
// answered without blocking, and graph markers where the plots put them.
#include "main/app.h"
#include "model/model.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <deque>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

struct seen_event {
    int control, event;
    double dval;
    int ival, index;
};
std::vector<seen_event> seen;
std::deque<ctrl_def> swapped_defs;

// Records each call with the value the callback reads back through the ui layer.
int recording_callback(int panel, int control, int event, void*, int, int) {
    seen_event e{control, event, 0.0, 0, -1};
    const ctrl_def* d = find_ctrl_def(control);
    if (d->kind == KIND_LIST)
        GetCtrlIndex(panel, control, &e.index);
    else if (d->type == VT_DOUBLE)
        GetCtrlVal(panel, control, &e.dval);
    else if (d->type == VT_INT)
        GetCtrlVal(panel, control, &e.ival);
    seen.push_back(e);
    return 0;
}

// Points the stored control at a copy of its table row whose callback records the events, so
// a case sees exactly what the widgets deliver.
void record_events_of(int panel, int control) {
    ui_ctrl* c = ui_panel_of(panel)->find(control);
    swapped_defs.push_back(*c->def);
    swapped_defs.back().callback = recording_callback;
    c->def = &swapped_defs.back();
}

class qt_backend : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test_reset();
        seen.clear();
        swapped_defs.clear();
        ASSERT_EQ(init_panels(), 1);
        QApplication::processEvents();
    }
    void TearDown() override {
        free_memory();
        free_sol();
        EXPECT_EQ(ui_state().bad_calls, 0) << "a ui operation was called wrongly (see stderr)";
    }
    template <class W> W* widget(int panel, int control) {
        W* w = qobject_cast<W*>(qt_test_widget(panel, control));
        EXPECT_NE(w, nullptr) << find_ctrl_def(control)->name;
        return w;
    }
};

TEST_F(qt_backend, panels_are_windows_with_every_control_of_the_table_at_its_place) {
    const int handles[] = {model.main_pnl, model.node_pnl, model.acc_pnl, model.res_pnl};
    for (int h : handles) {
        ui_panel* p = ui_panel_of(h);
        QWidget* win = qt_test_window(h);
        ASSERT_NE(win, nullptr);
        // The main panel is the main window's centre, the results a dock of it; the node and
        // motion panels are windows of their own size.
        const bool in_shell = h == model.main_pnl || h == model.res_pnl;
        EXPECT_EQ(win->isWindow(), !in_shell);
        if (in_shell) {
            EXPECT_EQ(win->window()->objectName().toStdString(), "velmora_main");
            QWidget* framed = h == model.main_pnl ? win->window() : win->parentWidget();
            EXPECT_EQ(framed->windowTitle().toStdString(), p->def->title);
        } else {
            EXPECT_EQ(win->windowTitle().toStdString(), p->def->title);
            EXPECT_EQ(win->size(), QSize(p->def->width, p->def->height));
        }
        EXPECT_EQ(win->isVisible(), h == model.main_pnl);
        for (const ui_ctrl& c : p->ctrls) {
            const ctrl_def* d = c.def;
            QWidget* w = qt_test_widget(h, d->id);
            ASSERT_NE(w, nullptr) << d->name;
            if (!qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                             : nullptr))
                EXPECT_EQ(w->pos(), QPoint(d->left, d->top)) << d->name;
            EXPECT_EQ(w->isEnabled(), !d->dimmed_at_start) << d->name;
            QLabel* cap = qt_test_caption(h, d->id);
            switch (d->kind) {
                case KIND_NUMERIC:
                    if (d->type == VT_DOUBLE)
                        EXPECT_NE(qobject_cast<QDoubleSpinBox*>(w), nullptr) << d->name;
                    else
                        EXPECT_NE(qobject_cast<QSpinBox*>(w), nullptr) << d->name;
                    break;
                case KIND_INDICATOR:
                case KIND_TEXT:
                    ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr) << d->name;
                    EXPECT_TRUE(qobject_cast<QLineEdit*>(w)->isReadOnly()) << d->name;
                    break;
                case KIND_STRING:
                    ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr) << d->name;
                    EXPECT_FALSE(qobject_cast<QLineEdit*>(w)->isReadOnly()) << d->name;
                    EXPECT_EQ(qobject_cast<QLineEdit*>(w)->placeholderText().toStdString(),
                              d->caption);
                    break;
                case KIND_CHECKBOX:
                    ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr) << d->name;
                    EXPECT_EQ(qobject_cast<QCheckBox*>(w)->text().toStdString(), d->caption);
                    break;
                case KIND_COMMAND:
                    ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr) << d->name;
                    EXPECT_EQ(qobject_cast<QPushButton*>(w)->text().toStdString(), d->caption);
                    break;
                case KIND_LIST:
                    EXPECT_NE(qobject_cast<QListView*>(w), nullptr) << d->name;
                    break;
                case KIND_GRAPH:
                    EXPECT_EQ(w->size(), QSize(c.plot_w, c.plot_h)) << d->name;
                    break;
                case KIND_DECORATION:
                    ASSERT_NE(qobject_cast<QLabel*>(w), nullptr) << d->name;
                    EXPECT_EQ(qobject_cast<QLabel*>(w)->text().toStdString(), d->caption);
                    break;
                case KIND_CHART:
                    EXPECT_EQ(w->size(), QSize(d->width, d->height)) << d->name;
                    break;
            }
            bool needs_caption = d->caption && *d->caption && d->kind != KIND_COMMAND &&
                                 d->kind != KIND_CHECKBOX && d->kind != KIND_DECORATION &&
                                 d->kind != KIND_STRING; // shown inside the empty field
            // The rankings are the pages of one tab widget, each named by its caption.
            QTabWidget* tabs = nullptr;
            for (QWidget* up = w->parentWidget(); up && !tabs; up = up->parentWidget())
                tabs = qobject_cast<QTabWidget*>(up);
            if (tabs) {
                EXPECT_EQ(tabs->tabText(tabs->indexOf(w)).toStdString(), d->caption);
                needs_caption = false;
            }
            ASSERT_EQ(cap != nullptr, needs_caption) << d->name;
            if (cap) {
                EXPECT_EQ(cap->text().toStdString(), d->caption);
                EXPECT_LE(cap->geometry().bottom(), d->top) << d->name;
                EXPECT_EQ(cap->isEnabled(), w->isEnabled()) << d->name;
            }
        }
    }
    EXPECT_EQ(qt_test_widget(model.main_pnl, MAIN_GRAPH)->size(), QSize(530, 445));
}

TEST_F(qt_backend, numbers_round_trip_between_stored_values_and_spin_boxes) {
    int node = model.node_pnl;
    DisplayPanel(node);
    record_events_of(node, NODE_FX);
    auto* fx = widget<QDoubleSpinBox>(node, NODE_FX);

    // Written by a command: shown with the table's precision and a '.', no callback.
    SetCtrlVal(node, NODE_FX, 12.5);
    EXPECT_EQ(fx->text().toStdString(), "12.500");
    EXPECT_TRUE(seen.empty());

    // Typed and entered: the callback sees the new value, events 2 then 1.
    fx->selectAll();
    QTest::keyClicks(fx, "-3.25");
    EXPECT_TRUE(seen.empty()) << "no value before Enter";
    QTest::keyClick(fx, Qt::Key_Return);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(seen[1].event, EVENT_COMMIT);
    EXPECT_EQ(seen[0].dval, -3.25);
    double v = 0;
    GetCtrlVal(node, NODE_FX, &v);
    EXPECT_EQ(v, -3.25);
    // Enter in the node panel also acts as its DONE, which closed it: open it again.
    EXPECT_FALSE(qt_test_window(node)->isVisible());
    DisplayPanel(node);

    // One arrow step of the table's increment.
    seen.clear();
    QTest::keyClick(fx, Qt::Key_Up);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].dval, -2.25);

    // An integer numeric on the main panel, once usable.
    int main = model.main_pnl;
    record_events_of(main, MAIN_TRANS_X);
    auto* tx = widget<QSpinBox>(main, MAIN_TRANS_X);
    EXPECT_FALSE(tx->isEnabled());
    SetCtrlAttribute(main, MAIN_TRANS_X, ATTR_DIMMED, 0);
    EXPECT_TRUE(tx->isEnabled());
    SetCtrlVal(main, MAIN_TRANS_X, -40);
    EXPECT_EQ(tx->value(), -40);
    seen.clear();
    QTest::keyClick(tx, Qt::Key_Up);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].ival, -30);

    // Check box, indicator and text.
    record_events_of(node, NODE_TX);
    seen.clear();
    auto* box = widget<QCheckBox>(node, NODE_TX);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ival, 1);
    SetCtrlVal(node, NODE_TX, 0);
    EXPECT_FALSE(box->isChecked());
    SetCtrlVal(main, MAIN_DD_X, 1234.5678);
    EXPECT_EQ(widget<QLineEdit>(main, MAIN_DD_X)->text().toStdString(), "1234.568");
    SetCtrlVal(main, MAIN_SID_FILE, "beam.SID_FEM");
    EXPECT_EQ(widget<QLineEdit>(main, MAIN_SID_FILE)->text().toStdString(), "beam.SID_FEM");
}

TEST_F(qt_backend, a_click_fires_a_usable_command_but_not_a_dimmed_one) {
    int main = model.main_pnl;
    record_events_of(main, MAIN_INFO);
    auto* info = widget<QPushButton>(main, MAIN_INFO);
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, EVENT_COMMIT);

    SetCtrlAttribute(main, MAIN_INFO, ATTR_DIMMED, 1);
    QTest::mouseClick(info, Qt::LeftButton);
    SetCtrlAttribute(main, MAIN_INFO, ATTR_DIMMED, 0);
    SetPanelAttribute(main, ATTR_DIMMED, 1);
    EXPECT_FALSE(qt_test_window(main)->isEnabled());
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(seen.size(), 1u) << "a dimmed control or panel takes no click";
    SetPanelAttribute(main, ATTR_DIMMED, 0);
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(seen.size(), 2u);

    // A command that lets an exception escape does not take the program down with it.
    ui_ctrl* info_ctrl = ui_panel_of(main)->find(MAIN_INFO);
    swapped_defs.push_back(*info_ctrl->def);
    swapped_defs.back().callback = [](int, int, int, void*, int, int) -> int {
        throw std::bad_alloc();
    };
    info_ctrl->def = &swapped_defs.back();
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(info->isEnabled());

    SetCtrlAttribute(main, MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 2");
    EXPECT_EQ(widget<QPushButton>(main, MAIN_VIEW)->text(), QStringLiteral("VIEW 2"));
}

TEST_F(qt_backend, closing_a_window_acts_as_its_close_command_and_keeps_it_open) {
    int node = model.node_pnl;
    record_events_of(node, NODE_CANCEL);
    DisplayPanel(node);
    QWidget* win = qt_test_window(node);
    EXPECT_TRUE(win->isVisible());
    win->close();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].control, NODE_CANCEL);
    EXPECT_EQ(seen[0].event, EVENT_COMMIT);
    EXPECT_TRUE(win->isVisible()) << "the command decides whether the panel goes";
    HidePanel(node);
    EXPECT_FALSE(win->isVisible());
}

TEST_F(qt_backend, list_rows_draw_each_column_at_its_pixel_and_scroll_when_long) {
    int main = model.main_pnl;
    SetCtrlAttribute(main, MAIN_NODE_LIST, ATTR_DIMMED, 0);
    InsertListItem(main, MAIN_NODE_LIST, -1, "Nr. 1:\033p40lM7\033p70l12.5 %", 0);
    InsertListItem(main, MAIN_NODE_LIST, -1, "A\033p200lB", 1);
    EXPECT_EQ(qt_test_column_x(main, MAIN_NODE_LIST, 0), (std::vector<int>{0, 40, 70}));
    EXPECT_EQ(qt_test_column_x(main, MAIN_NODE_LIST, 1), (std::vector<int>{0, 200}));
    // A row cut inside an escape (the results panel cuts node rows to 51 characters) shows the
    // text before it, not the escape's remains; as a node row it stands in the node table,
    // whose first column is as wide as its widest title.
    InsertListItem(main, MAIN_NODE_LIST, -1, "Node 1:\033p150lx: 0.0\033p26", 9);
    qt_test_sync_lists();
    const std::vector<int> cut = qt_test_column_x(main, MAIN_NODE_LIST, 2);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], 0);
    const QFontMetrics fm(widget<QListView>(main, MAIN_NODE_LIST)->font());
    EXPECT_GE(cut[1], fm.horizontalAdvance(QStringLiteral("Node 1:")) + NODE_CELL_GAP);
    EXPECT_EQ(qt_test_column_text(main, MAIN_NODE_LIST, 2),
              (std::vector<std::string>{"Node 1:", "x: 0.0"}));
    DeleteListItem(main, MAIN_NODE_LIST, 2, 1);

    // What is painted: ink at 0 and at 200 in the second (not highlighted) row, none between.
    auto* view = widget<QListView>(main, MAIN_NODE_LIST);
    QImage img = view->viewport()->grab().toImage();
    QRect row = view->visualRect(view->model()->index(1, 0));
    auto ink_in = [&](int x0, int x1) {
        for (int x = row.left() + x0; x <= row.left() + x1; x++)
            for (int y = row.top(); y <= row.bottom(); y++)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(ink_in(0, 14));
    EXPECT_FALSE(ink_in(20, 198));
    EXPECT_TRUE(ink_in(200, 214));

    // A column that the text before it would run into starts just behind that text instead, so
    // the two stay readable (the pixel places were chosen for a narrower font).
    InsertListItem(main, MAIN_NODE_LIST, -1, "WWWWWWWWWWWW\033p40lM", 2);
    std::vector<int> pushed = qt_test_column_x(main, MAIN_NODE_LIST, 2);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_GT(pushed[1], 40);
    img = view->viewport()->grab().toImage();
    row = view->visualRect(view->model()->index(2, 0));
    EXPECT_FALSE(ink_in(pushed[1] - 3, pushed[1] - 1)) << "a gap between the columns";
    EXPECT_TRUE(ink_in(pushed[1], pushed[1] + 10));

    // A row longer than the list gets a horizontal scroll bar; the text is never cut.
    InsertListItem(main, MAIN_NODE_LIST, -1, "Node 3:\033p1400lFY=-250.0", 3);
    qt_test_sync_lists();
    QApplication::processEvents();
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 1400 - view->viewport()->width());
}

TEST_F(qt_backend, a_right_click_fires_event_5_and_keeps_the_current_row) {
    int main = model.main_pnl;
    SetCtrlAttribute(main, MAIN_NODE_LIST, ATTR_DIMMED, 0);
    for (int i = 0; i < 3; i++)
        InsertListItem(main, MAIN_NODE_LIST, -1, ("Node " + std::to_string(i) + ":").c_str(), i);
    record_events_of(main, MAIN_NODE_LIST);
    qt_test_sync_lists();
    auto* view = widget<QListView>(main, MAIN_NODE_LIST);
    auto centre = [&](int r) { return view->visualRect(view->model()->index(r, 0)).center(); };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(1));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(seen[0].index, 1);

    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre(2));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, EVENT_RIGHT_CLICK);
    EXPECT_EQ(seen[1].index, 1);
    EXPECT_EQ(view->currentIndex().row(), 1);

    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].index, 2);

    // The menu key is the keyboard's right click.
    QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &menu_key); // the key goes to the focused list
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].event, EVENT_RIGHT_CLICK);
    EXPECT_EQ(seen[3].index, 2);

    // The current row stays highlighted: Ctrl+click on it does not take the highlight away.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(2, 0)));

    // A command moving the current row is shown, and tells no callback.
    SetCtrlIndex(main, MAIN_NODE_LIST, 0);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(qt_backend, rewriting_a_row_keeps_the_list_where_the_user_left_it) {
    int main = model.main_pnl;
    SetCtrlAttribute(main, MAIN_NODE_LIST, ATTR_DIMMED, 0);
    for (int i = 0; i < 2000; i++)
        InsertListItem(main, MAIN_NODE_LIST, -1, ("Node " + std::to_string(i) + ":").c_str(), i);
    qt_test_sync_lists();
    auto* view = widget<QListView>(main, MAIN_NODE_LIST);
    QApplication::processEvents();
    view->scrollTo(view->model()->index(1000, 0), QAbstractItemView::PositionAtTop);
    user_select_row(main, MAIN_NODE_LIST, 1005);
    int before = view->verticalScrollBar()->value();
    ASSERT_GT(before, 0);
    DeleteListItem(main, MAIN_NODE_LIST, 1005, 1);
    InsertListItem(main, MAIN_NODE_LIST, 1005, "Node 1005:  TX", 1005);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->value(), before);
    int stored = -1;
    GetCtrlIndex(main, MAIN_NODE_LIST, &stored);
    EXPECT_EQ(view->currentIndex().row(), stored);
}

TEST_F(qt_backend, popups_and_file_dialogs_are_real_dialogs_that_tests_answer) {
    std::vector<std::string> shown;
    std::string dir = temp_dir();
    std::string existing = write_temp_file("beam.SID_FEM", "x");
    qt_test_on_dialog([&](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            shown.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
            box->accept();
        } else if (auto* f = qobject_cast<QFileDialog*>(d)) {
            shown.push_back(f->windowTitle().toStdString() + "|" +
                            f->nameFilters().join(";").toStdString() + "|" +
                            (f->acceptMode() == QFileDialog::AcceptSave ? "save" : "open"));
            EXPECT_EQ(f->directory().absolutePath().toStdString(), dir);
            if (f->acceptMode() == QFileDialog::AcceptOpen)
                f->selectFile(QString::fromStdString(existing));
            else
                f->selectFile(QString::fromStdString(dir + "/new.MPF"));
            d->accept(); // through QDialog: QFileDialog::accept is protected
        }
    });
    MessagePopup("VELMORA: ERROR", "Cannot set fixed view");
    std::string path;
    EXPECT_EQ(FileSelectPopup(dir.c_str(), "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0,
                              &path),
              1);
    EXPECT_EQ(path, existing);
    EXPECT_EQ(
        FileSelectPopup(dir.c_str(), "*.MPF", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path),
        2);
    EXPECT_EQ(path, dir + "/new.MPF");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "VELMORA: ERROR|Cannot set fixed view");
    EXPECT_EQ(shown[1], "Load body|SID_FEM files (*.SID_FEM);All files (*)|open");
    EXPECT_EQ(shown[2], "Save report|MPF files (*.MPF);All files (*)|save");

    // A handler that answers nothing: the dialog is cancelled, never left hanging.
    qt_test_on_dialog([](QDialog*) {});
    EXPECT_EQ(FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              0);
    qt_test_on_dialog(nullptr);

    // Without a handler: popups recorded, scripted answers taken, no dialog at all.
    qt_test_clear_popups();
    MessagePopup("VELMORA", "done");
    ASSERT_EQ(qt_test_popups().size(), 1u);
    EXPECT_EQ(qt_test_popups()[0].text, "done");
    qt_test_answer_files({existing, ""});
    EXPECT_EQ(FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              1);
    EXPECT_EQ(FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              0);
}

TEST_F(qt_backend, graph_paints_markers_where_the_plots_put_them) {
    int main = model.main_pnl;
    const double x[] = {100, 300, 600}, y[] = {200, 50, 100}; // the third lies outside
    PlotXY(main, MAIN_GRAPH, x, y, 3, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER, VAL_SOLID_SQUARE,
           VAL_SOLID, 1, 0x000000);
    PlotPoint(main, MAIN_GRAPH, 300, 50, VAL_SOLID_SQUARE, 0xFF0000);
    PlotPoint(main, MAIN_GRAPH, 400, 400, VAL_EMPTY_SQUARE, 0xFFFFFF);
    QImage g = qt_test_grab(main, MAIN_GRAPH);
    ASSERT_EQ(g.size(), QSize(530, 445));
    QColor bg = g.pixelColor(10, 10);
    EXPECT_NE(bg, QColor(Qt::white));
    EXPECT_GT(qGray(bg.rgb()), 60) << "black markers must stand out";
    EXPECT_EQ(g.pixelColor(100, 445 - 200), QColor(Qt::black)); // y upwards from the bottom
    EXPECT_EQ(g.pixelColor(300, 445 - 50), QColor(Qt::red));    // the later plot on top
    EXPECT_EQ(g.pixelColor(400, 45), bg);                       // hollow inside
    EXPECT_EQ(g.pixelColor(400 - 5, 45), QColor(Qt::white));    // its edge

    PlotLine(main, MAIN_AXES, 40, 40, 70, 40, 0x000000);
    QImage a = qt_test_grab(main, MAIN_AXES);
    EXPECT_LT(qGray(a.pixel(55, 80 - 40)), 60);
    EXPECT_EQ(a.pixelColor(55, 20), bg);

    DeleteGraphPlot(main, MAIN_GRAPH, -1, 1);
    EXPECT_EQ(qt_test_grab(main, MAIN_GRAPH).pixelColor(100, 445 - 200), bg);
}

} // namespace
