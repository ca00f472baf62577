// The view by the pointer on the headless backend: the graph's callback turns, shifts and zooms
// only through the fields (typing the same values gives the same view to the bit), the zoom
// keeps the point under the pointer within half a unit, and a click picks the nearest marker
// within 6 pixels, also when a unit is more than a pixel.
#include "test_support.h"
#include "view/view.h"

#include <cmath>

namespace {

class view_pointer : public ui_test {
  protected:
    void load_example() {
        headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    int send(int action,
             int button,
             double x,
             double y,
             double x0 = 0,
             double y0 = 0,
             double wheel = 0,
             double unit_pixels = 1.0) {
        graph_mouse m{action, button, 0, x, y, x0, y0, wheel, unit_pixels};
        return user_graph_mouse(main_pnl(), MAIN_GRAPH, m);
    }
    double field(int id) {
        double v = 0;
        GetCtrlVal(main_pnl(), id, &v);
        return v;
    }
};

TEST_F(view_pointer, a_drag_turns_shifts_and_the_fields_reproduce_it) {
    load_example();
    ASSERT_EQ(send(GRAPH_PRESS, GRAPH_LEFT, 100, 100), 0);
    ASSERT_EQ(send(GRAPH_DRAG, GRAPH_LEFT, 130, 90, 100, 100), 0);
    ASSERT_EQ(send(GRAPH_DRAG, GRAPH_LEFT, 161.3, 77.7, 100, 100), 0);
    const double alpha = field(MAIN_ALPHA), beta = field(MAIN_BETA);
    EXPECT_DOUBLE_EQ(beta, std::round((0.0 - 61.3 * 0.5) * 10) / 10);
    const table_d by_drag = model.plot_nodes;
    load_example();
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_BETA, field(MAIN_BETA) - 15.0), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, field(MAIN_ALPHA) - 5.0), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_BETA, beta), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, alpha), 0);
    EXPECT_EQ(model.plot_nodes, by_drag);

    // Shift: whole units from where the drag began, both fields at once.
    const int tx = model.trans_x, ty = model.trans_y;
    send(GRAPH_PRESS, GRAPH_RIGHT, 10, 10);
    send(GRAPH_DRAG, GRAPH_RIGHT, 22.6, 3.2, 10, 10);
    EXPECT_EQ(model.trans_x, tx + 13);
    EXPECT_EQ(model.trans_y, ty - 7);
    // Angles beyond a turn come back within the field's range.
    turn_view(MAIN_GAMMA, 361.25);
    EXPECT_EQ(field(MAIN_GAMMA), 1.3);
    turn_view(MAIN_GAMMA, -360.0);
    EXPECT_EQ(field(MAIN_GAMMA), -360.0);
}

TEST_F(view_pointer, the_zoom_keeps_the_point_under_the_pointer_within_half_a_unit) {
    load_example();
    for (double steps : {1.0, 3.0, -2.0, 0.5, -6.0, 12.0}) {
        const int k = 101;
        const double px = model.plot_nodes[0][k], py = model.plot_nodes[1][k];
        const double zoom = field(MAIN_ZOOM);
        zoom_view_about(px, py, steps);
        EXPECT_NE(field(MAIN_ZOOM), zoom) << steps;
        EXPECT_EQ(field(MAIN_ZOOM), std::round(field(MAIN_ZOOM) * 100) / 100);
        EXPECT_LE(std::abs(model.plot_nodes[0][k] - px), 0.5) << steps;
        EXPECT_LE(std::abs(model.plot_nodes[1][k] - py), 0.5) << steps;
    }
    // At the field's ends nothing moves.
    SetCtrlVal(main_pnl(), MAIN_ZOOM, 1000.0);
    zoom_view_about(100, 100, 0.0);
    const table_d before = model.plot_nodes;
    zoom_view_about(100, 100, 0.0);
    EXPECT_EQ(model.plot_nodes, before);
}

TEST_F(view_pointer, a_click_picks_the_nearest_marker_within_6_pixels) {
    load_example();
    const int k = 57;
    const double x = model.plot_nodes[0][k], y = model.plot_nodes[1][k];
    EXPECT_EQ(nearest_node(x, y, 6.0), k);
    EXPECT_EQ(nearest_node(-1000, -1000, 6.0), -1);
    EXPECT_EQ(nearest_node(model.plot_nodes[0][model.nodes_a - 1] + 1e6, 0, 1e-3), -1);
    // 2 pixels a unit: 6 pixels are 3 units.
    send(GRAPH_CLICK, GRAPH_LEFT, x + 2.5, y, 0, 0, 0, 2.0);
    EXPECT_EQ(model.selected_node, nearest_node(x + 2.5, y, 3.0));
    const int selected = model.selected_node;
    send(GRAPH_CLICK, GRAPH_LEFT, -500, -500, 0, 0, 0, 2.0);
    EXPECT_EQ(model.selected_node, selected);
    // A double click opens the node panel for that node.
    send(GRAPH_DOUBLE_CLICK, GRAPH_LEFT, x, y);
    EXPECT_EQ(model.selected_node, k);
    EXPECT_TRUE(headless_panel(model.node_pnl)->visible);
}

} // namespace
