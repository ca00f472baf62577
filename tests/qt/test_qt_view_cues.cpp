// What the structure view tells beyond the positions, through the real graph: nearer nodes
// darker (and the shading follows a turn by the mouse), the nodes coloured by their deflection
// with a colour scale while a mode is animated and black again at rest, and the nodes' names
// (View > Show node names, SHOW NAMES) written where they do not overlap; and the node list as
// a table whose columns are as wide as their contents.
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

#include <cmath>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class qt_view_cues : public qt_panels_test {
  protected:
    void click(int panel, int control) {
        auto* b = qobject_cast<QPushButton*>(qt_test_widget(panel, control));
        ASSERT_TRUE(b && b->isEnabled()) << find_ctrl_def(control)->name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void load_example() {
        qt_test_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
        click(model.main_pnl, MAIN_LOAD);
        ASSERT_EQ(model.memory_flag, 1);
    }
    // The graph's pixel of slot k (graph units are pixels at the default size, y upwards).
    static QPoint pixel(int k) {
        return QPoint(static_cast<int>(std::floor(model.plot_nodes[0][k])),
                      static_cast<int>(std::floor(445.0 - model.plot_nodes[1][k])));
    }
    // The share of the background that a marker's black keeps there, and how many nodes stand
    // alone (no other marker within 9 pixels, away from the selection and the origin) and were
    // compared: each such node shows black faded by its depth, 0 at the nearest, 60 % of the
    // background at the farthest, in 16 steps.
    int expect_faded_by_depth(std::vector<int>* levels) {
        const QImage g = qt_test_grab(model.main_pnl, MAIN_GRAPH);
        const QRgb bg = graph_widget::background().rgb();
        std::vector<double> depth;
        EXPECT_TRUE(node_depth(&depth));
        const int nodes = model.nodes_a - 1;
        int compared = 0;
        levels->assign(nodes, -1);
        for (int k = 0; k < nodes; k++) {
            const QPoint p = pixel(k);
            bool alone = g.rect().contains(p);
            for (int j = 0; j < model.nodes_a && alone; j++)
                alone = j == k || (pixel(j) - p).manhattanLength() > 9;
            if ((pixel(model.selected_node) - p).manhattanLength() < 16 || !alone)
                continue;
            const int level = std::min(15, static_cast<int>(depth[k] * 16));
            const double fade = 0.6 * level / 15.0;
            const QRgb c = g.pixel(p);
            EXPECT_NEAR(qRed(c), fade * qRed(bg), 1.5) << "node " << k;
            EXPECT_NEAR(qGreen(c), fade * qGreen(bg), 1.5) << "node " << k;
            EXPECT_NEAR(qBlue(c), fade * qBlue(bg), 1.5) << "node " << k;
            (*levels)[k] = level;
            compared++;
        }
        return compared;
    }
};

TEST_F(qt_view_cues, nearer_nodes_are_darker_and_the_shading_follows_a_turn_by_the_mouse) {
    load_example();
    std::vector<int> before;
    EXPECT_GT(expect_faded_by_depth(&before), 20);
    EXPECT_NE(std::count(before.begin(), before.end(), 0), 0) << "some nearest, black";
    EXPECT_NE(std::count(before.begin(), before.end(), 15), 0) << "some farthest, faded";

    // A drag across the graph turns the view: the far end comes near.
    QWidget* graph = qt_test_widget(model.main_pnl, MAIN_GRAPH);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, at, graph->mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(graph, &e);
        QApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, QPointF(100, 300), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; step++)
        send(QEvent::MouseMove, QPointF(100 + 20 * step, 300), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(180, 300), Qt::LeftButton, Qt::NoButton);
    std::vector<int> after;
    EXPECT_GT(expect_faded_by_depth(&after), 20);
    int changed = 0;
    for (size_t k = 0; k < after.size(); k++)
        changed += before[k] >= 0 && after[k] >= 0 && before[k] != after[k];
    EXPECT_GT(changed, 10) << "the shading follows the view";
}

// The colours of the scale's ends, found in the picture: how many pixels of `region` are
// within a few units of `color`.
int pixels_of(const QImage& g, const QRect& region, int color) {
    int n = 0;
    const QColor want((color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff);
    for (int y = region.top(); y <= region.bottom(); y++)
        for (int x = region.left(); x <= region.right(); x++) {
            const QColor c = g.pixelColor(x, y);
            n += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                     std::abs(c.blue() - want.blue()) <=
                 6;
        }
    return n;
}

// Strong colours (not a grey or the background's blue-grey): the deflection's.
int coloured_pixels(const QImage& g, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); y++)
        for (int x = region.left(); x <= region.right(); x++) {
            const QColor c = g.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) -
                     std::min({c.red(), c.green(), c.blue()}) >
                 90;
        }
    return n;
}

TEST_F(qt_view_cues, an_animation_colours_the_nodes_by_their_deflection_with_a_scale) {
    load_example();
    const int main = model.main_pnl;
    const QImage rest = qt_test_grab(main, MAIN_GRAPH);
    const QRect corner(530 - 110, 0, 110, 140); // where the scale stands
    // Outside the corner and the selected node's red marker.
    const QRect all(0, 0, 530, 445);
    const QPoint sel = pixel(model.selected_node);
    auto colour_outside_selection = [&](const QImage& g) {
        return coloured_pixels(g, all) - coloured_pixels(g, corner) -
               coloured_pixels(g, QRect(sel - QPoint(12, 12), QSize(25, 25)));
    };
    EXPECT_EQ(colour_outside_selection(rest), 0) << "at rest the nodes are black";
    EXPECT_EQ(pixels_of(rest, corner, scale_color(1.0)), 0);

    qint64 elapsed = 0;
    const std::vector<QImage> frames = watch_animation(
        rest, main, MAIN_STOP_MODE, [&] { click(main, MAIN_RUN_MODE); }, &elapsed);
    ASSERT_GE(frames.size(), 3u);
    const QImage& frame = frames.back();
    // The scale: its top red, its bottom dark blue, in the corner.
    EXPECT_GE(pixels_of(frame, corner, scale_color(1.0)), 12);
    EXPECT_GE(pixels_of(frame, corner, scale_color(0.0)), 12);
    // The nodes: the boom's first mode bends it, its root (least deflected) dark blue, its tip
    // red.
    EXPECT_GT(colour_outside_selection(frame), 200);
    EXPECT_GT(pixels_of(frame, all, scale_color(1.0)) - pixels_of(frame, corner, scale_color(1.0)),
              10)
        << "the tip's red";

    // Stopped: black again, no scale.
    const QImage after = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_FALSE(ui_panel_of(main)->find(MAIN_GRAPH)->scale.shown);
    EXPECT_EQ(pixels_of(after, corner, scale_color(1.0)), 0);
    EXPECT_EQ(colour_outside_selection(after), 0);
}

// A flat plate of 60 x 60 nodes one unit apart, named by their row and column.
std::string dense_plate() {
    sid_body_spec b;
    b.modes = {"1"};
    for (int i = 0; i < 60; i++)
        for (int j = 0; j < 60; j++)
            b.nodes.push_back({std::to_string(1000 * i + j), {double(i), double(j), 0.0}, {}, {}});
    b.ke = {{1.0}};
    return write_temp_file("dense_plate.SID_FEM", sid_text(b));
}

// View > Show node names and the SHOW NAMES box are one setting: the names appear beside the
// markers, never over one another and at most 300 of them however many nodes there are, and
// go again, leaving the picture as it was.
TEST_F(qt_view_cues, show_node_names_writes_names_that_never_overlap) {
    const int main = model.main_pnl;
    qt_test_answer_files({dense_plate()});
    click(main, MAIN_LOAD);
    ASSERT_EQ(model.memory_flag, 1);
    auto* graph = static_cast<graph_widget*>(qt_test_widget(main, MAIN_GRAPH));
    const QImage plain = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_TRUE(graph->names_written().empty());

    QAction* names = nullptr;
    for (QAction* m : qt_shell()->menuBar()->actions())
        if (m->text().remove(QLatin1Char('&')) == QLatin1String("View"))
            for (QAction* a : m->menu()->actions())
                if (a->text().remove(QLatin1Char('&')) == QLatin1String("Show node names"))
                    names = a;
    ASSERT_NE(names, nullptr);
    qt_shell()->refresh();
    ASSERT_TRUE(names->isEnabled() && names->isCheckable());
    EXPECT_FALSE(names->isChecked());
    names->trigger();
    QApplication::processEvents();
    auto* box = qobject_cast<QCheckBox*>(qt_test_widget(main, MAIN_SHOW_NAMES));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked()) << "the box follows the menu";
    const QImage named = qt_test_grab(main, MAIN_GRAPH);
    EXPECT_NE(named, plain);
    const std::vector<QRect> written = graph->names_written();
    EXPECT_GT(written.size(), 20u);
    EXPECT_LE(written.size(), 300u) << "3,600 nodes, at most 300 names";
    for (size_t i = 0; i < written.size(); i++) {
        EXPECT_TRUE(graph->rect().contains(written[i])) << i;
        for (size_t j = 0; j < i; j++)
            EXPECT_FALSE(written[i].intersects(written[j])) << i << " over " << j;
    }
    // The first node's name ("0") beside its marker, to the right.
    const QPoint first = pixel(0);
    ASSERT_FALSE(written.empty());
    EXPECT_GT(written[0].left(), first.x());
    EXPECT_LT(written[0].left(), first.x() + 12);
    EXPECT_LE(std::abs(written[0].center().y() - first.y()), 2);

    // The box off (a click, as a user does): no names, the picture as before, the menu unchecked.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QApplication::processEvents();
    int on = 1;
    GetCtrlVal(main, MAIN_SHOW_NAMES, &on);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(qt_test_grab(main, MAIN_GRAPH), plain);
    EXPECT_TRUE(graph->names_written().empty());
    qt_shell()->refresh();
    EXPECT_FALSE(names->isChecked());
}

// Each shown row's cells stand in their titles' columns and end before the next column starts
// (with the gap); returns how many rows were looked at.
int expect_table_columns(int panel, int control) {
    auto* list = static_cast<list_view*>(qt_test_widget(panel, control));
    qt_test_sync_lists();
    const QFontMetrics fm(list->font());
    const std::vector<list_column>& titles = list->header();
    EXPECT_EQ(titles.size(), size_t(NODE_CELLS));
    const int rows = list->model()->rowCount();
    for (int r = 0; r < rows; r++) {
        const std::vector<int> x = qt_test_column_x(panel, control, r);
        const std::vector<std::string> text = qt_test_column_text(panel, control, r);
        EXPECT_EQ(x.size(), text.size());
        for (size_t c = 0; c < x.size() && c < titles.size(); c++) {
            EXPECT_EQ(x[c], titles[c].x) << "row " << r << ", column " << c;
            if (c + 1 < titles.size()) {
                EXPECT_LE(x[c] + fm.horizontalAdvance(QString::fromStdString(text[c])) +
                              NODE_CELL_GAP,
                          titles[c + 1].x)
                    << "row " << r << ": " << text[c] << " runs into the next column";
            }
        }
    }
    return rows;
}

// The node list is a table: Name, x, y, z, Held and Loads, each column as wide as its widest
// text, the held degrees of freedom and the loads in columns of their own under their titles;
// the example with its load case needs no horizontal scroll at the default size. The rows keep
// their text. Coordinates of a million units widen their columns instead of running into the
// next.
TEST_F(qt_view_cues, the_node_list_is_a_table_sized_to_its_contents) {
    const int main = model.main_pnl;
    load_example();
    qt_test_answer_files({source_dir() + "/examples/lattice_boom_case.json"});
    click(main, MAIN_OPEN_CASE);
    auto* list = static_cast<list_view*>(qt_test_widget(main, MAIN_NODE_LIST));
    EXPECT_EQ(expect_table_columns(main, MAIN_NODE_LIST), 205);
    std::vector<std::string> titles;
    for (const list_column& c : list->header())
        titles.push_back(c.text.toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "x", "y", "z", "Held", "Loads"}));
    // Node 1 holds all six, node 5101 carries two forces.
    const ui_ctrl* stored = ui_panel_of(main)->find(MAIN_NODE_LIST);
    int held = -1, loaded = -1;
    for (size_t k = 0; k < stored->rows.size(); k++) {
        if (stored->rows[k].label.rfind("Node 1:", 0) == 0)
            held = static_cast<int>(k);
        if (stored->rows[k].label.rfind("Node 5101:", 0) == 0)
            loaded = static_cast<int>(k);
    }
    ASSERT_GE(held, 0);
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(qt_test_column_text(main, MAIN_NODE_LIST, held)[4], "TX  TY  TZ  RX  RY  RZ");
    EXPECT_EQ(qt_test_column_text(main, MAIN_NODE_LIST, loaded)[5], "FY=250.0  FZ=-500.0");
    EXPECT_EQ(qt_test_column_text(main, MAIN_NODE_LIST, loaded)[4], "") << "holds nothing";
    EXPECT_NE(stored->rows[held].label.find("\033p480l  TX  TY  TZ  RX  RY  RZ"), std::string::npos)
        << "the row's own text as before";
    EXPECT_NE(stored->rows[loaded].label.find("E-01" + std::string(13, ' ') + "FY=250.0  FZ=-500.0"),
              std::string::npos);
    QApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "no scroll needed";
    EXPECT_LE(list->header().back().x + QFontMetrics(list->font())
                                            .horizontalAdvance(QStringLiteral("FY=250.0  FZ=-500.0")),
              list->viewport()->width());

    // A body of large coordinates.
    sid_body_spec b;
    b.modes = {"1"};
    for (int i = 0; i < 4; i++)
        b.nodes.push_back({std::to_string(i + 1), {-1.25e6 * i, 3.5e6, -7.75e6 * i}, {}, {}});
    b.ke = {{1.0}};
    qt_test_answer_files({write_temp_file("far.SID_FEM", sid_text(b))});
    ui_answer_questions({2}); // the changed case: discard it
    click(main, MAIN_LOAD);
    ASSERT_EQ(model.nodes_a, 5);
    EXPECT_EQ(expect_table_columns(main, MAIN_NODE_LIST), 4);
}

} // namespace
