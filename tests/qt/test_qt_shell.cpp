// The main window around the main panel: its menus and tool buttons run the same callbacks as
// the panel's controls and are usable exactly when those are; success notes go to the status bar
// and the message log while errors keep their dialogs; the results open as a dock beside the
// model, where the structure view stays visible and animates.
#include "main/app.h"
#include "model/model.h"
#include "qt_fixture.h"
#include "test_support.h"
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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
    click(model.res_pnl, RES_CLOSE);
    EXPECT_FALSE(qt_test_window(model.res_pnl)->isVisible());
    EXPECT_TRUE(compute->isEnabled());
    EXPECT_FALSE(item("File", "Save report...")->isEnabled());

    // The toolbar holds the same actions, each with an icon.
    QToolBar* bar = shell()->findChild<QToolBar*>(QStringLiteral("toolbar_main"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(load));
    EXPECT_TRUE(bar->actions().contains(compute));
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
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

} // namespace
