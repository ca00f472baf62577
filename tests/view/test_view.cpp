// The structure view on the headless backend: projection, rotation order, zoom and shift about
// the shift point, reset, the fixed-view cycle with the axis triad, centring with truncation
// toward zero and the fit with its margin. Models are built in memory, so these cases do not
// depend on the file reader.
#include "test_support.h"
#include "ui/ui_input.h"
#include "view/view.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = 3.141592653589793;

struct pt {
    double x, y, z;
};

class view_test : public ui_test {
  protected:
    // A body with the given file nodes (the origin slot is added) and one mode whose
    // translational shape is `phi` (missing entries 0), listed and usable as after a load.
    void make_body(const std::vector<pt>& nodes, const std::vector<pt>& phi = {}) {
        model.nodes_a = static_cast<int>(nodes.size()) + 1;
        model.modes_a = 1;
        ASSERT_EQ(alloc_model_tables(), 1);
        for (size_t n = 0; n < nodes.size(); n++) {
            const double c[3] = {nodes[n].x, nodes[n].y, nodes[n].z};
            for (int d = 0; d < 3; d++) {
                model.pos_nodes[d][n] = c[d];
                if (d < 2)
                    model.plot_nodes[d][n] = c[d];
            }
            InsertListItem(main_pnl(), MAIN_NODE_LIST, -1, "Node", static_cast<int>(n));
        }
        for (size_t n = 0; n < phi.size(); n++) {
            model.phi_nodes[0][0][n] = phi[n].x;
            model.phi_nodes[1][0][n] = phi[n].y;
            model.phi_nodes[2][0][n] = phi[n].z;
        }
        InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, "Nr. 1:", 0);
        dim_res_ctrls(1);
    }
    // Sets graph coordinates directly, one entry per slot (origin included).
    void set_plot(const std::vector<double>& x, const std::vector<double>& y) {
        for (size_t n = 0; n < x.size(); n++) {
            model.plot_nodes[0][n] = x[n];
            model.plot_nodes[1][n] = y[n];
        }
    }
    void press_view() {
        ASSERT_EQ(user_commit(main_pnl(), MAIN_VIEW), 0);
    }
    std::string view_label() {
        std::string s;
        GetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, &s);
        return s;
    }
    int ctrl_int(int id) {
        int v = 0;
        GetCtrlVal(main_pnl(), id, &v);
        return v;
    }
    // Where slot n lands before the shift, divided by the scale.
    pt landed(int n) {
        const double s = model.zoom_bas * model.f_zoom;
        return {(model.plot_nodes[0][n] - model.trans_x) / s,
                (model.plot_nodes[1][n] - model.trans_y) / s, 0.0};
    }
    const std::vector<plot_rec>& plots(int graph) {
        return headless_ctrl(main_pnl(), graph)->plots;
    }
};

// Product of two 3 x 3 matrices, for the expected rotations.
using mat = std::vector<std::vector<double>>;
// Plain row by column product; the later of two turns goes in as a, the earlier as b.
mat mul(const mat& a, const mat& b) {
    mat c(3, std::vector<double>(3, 0.0));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}
// Takes degrees, as the angle controls do. rx(0) serves the cases below as the identity.
mat rx(double deg) {
    double a = deg * pi / 180.0;
    return {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
}
mat rz(double deg) {
    double a = deg * pi / 180.0;
    return {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
}

// Compared with a tolerance because the cosine of 90 degrees comes out near 6e-17 rather than 0.
void expect_rot(const mat& want) {
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(model.m_rot[i][j], want[i][j], 1e-12) << "m_rot[" << i << "][" << j << "]";
}

TEST_F(view_test, identity_view_draws_each_node_at_its_x_and_y_with_the_three_plots) {
    make_body({{3.5, -2.0, 7.0}, {10.0, 4.25, -1.0}});
    model.selected_node = 1;
    rotate_view(main_pnl(), MAIN_RESET_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    EXPECT_EQ(model.plot_nodes[0][0], 3.5);
    EXPECT_EQ(model.plot_nodes[1][0], -2.0);
    EXPECT_EQ(model.plot_nodes[0][1], 10.0);
    EXPECT_EQ(model.plot_nodes[1][1], 4.25);

    const std::vector<plot_rec>& g = plots(MAIN_GRAPH);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].x, std::vector<double>({3.5, 10.0, 0.0}));
    EXPECT_EQ(g[0].y, std::vector<double>({-2.0, 4.25, 0.0}));
    EXPECT_EQ(g[1].x, std::vector<double>({10.0}));
    EXPECT_EQ(g[2].x, std::vector<double>({0.0}));
    const int colour[3] = {0x000000, 0xFF0000, 0xFFFFFF};
    const int point[3] = {VAL_SOLID_SQUARE, VAL_BIG_SOLID_SQUARE, VAL_EMPTY_SQUARE};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(g[i].kind, PLOT_XY);
        EXPECT_EQ(g[i].plot_style, VAL_SCATTER);
        EXPECT_EQ(g[i].point_style, point[i]);
        EXPECT_EQ(g[i].line_style, VAL_SOLID);
        EXPECT_EQ(g[i].point_frequency, 1);
        EXPECT_EQ(g[i].color, colour[i]);
    }
    // Redraws replace the plots instead of adding to them.
    display_view();
    display_view();
    EXPECT_EQ(plots(MAIN_GRAPH).size(), 3u);
}

// The held and loaded markers of a body over several pages of the case tables: a page no
// entry of which was set holds no marker, a page made by a -0 load marks nothing, and the
// markers of later pages are drawn where their nodes are.
TEST_F(view_test, case_markers_are_found_in_every_page_of_the_case_tables) {
    const int page = static_cast<int>(node_rows_page);
    std::vector<pt> nodes(2 * node_rows_page + 50);
    for (size_t n = 0; n < nodes.size(); n++)
        nodes[n] = {static_cast<double>(n), 0.5 * static_cast<double>(n), 1.0};
    make_body(nodes);
    model.v_force[3][2] = -0.0;            // page 0: made, nothing loaded
    model.v_constr[page + 7][4] = 1;       // page 1: a hold
    model.v_constr[page + 9][1] = 2;       // not a hold
    model.v_force[2 * page + 40][0] = 5.0; // page 2, the last, partly filled: a load
    display_view();
    const std::vector<plot_rec>& g = plots(MAIN_GRAPH);
    std::vector<double> held, loaded;
    for (const plot_rec& r : g) {
        if (r.kind == PLOT_XY && r.point_style == VAL_EMPTY_TRIANGLE)
            held = r.x;
        if (r.kind == PLOT_XY && r.point_style == VAL_EMPTY_CIRCLE)
            loaded = r.x;
    }
    EXPECT_EQ(held, std::vector<double>({static_cast<double>(page + 7)}));
    EXPECT_EQ(loaded, std::vector<double>({static_cast<double>(2 * page + 40)}));
}

TEST_F(view_test, fixed_views_cycle_and_put_the_unit_axes_where_the_view_table_says) {
    make_body({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct row {
        const char* label;
        pt ex, ey, ez;
    };
    // Each entry is where a unit axis lands on the graph. An axis along the line of sight lands on
    // (0, 0), as x does in VIEW 2 and z in VIEW 4. VIEW 1 is given to four decimals, hence the
    // tolerance of 1e-4 below.
    const row views[4] = {
        {"VIEW 1", {0.8018, 0.2431, 0}, {-0.5976, 0.3261, 0}, {0, 0.9135, 0}},
        {"VIEW 2", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"VIEW 3", {-1, 0, 0}, {0, 0, 0}, {0, -1, 0}},
        {"VIEW 4", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
    };
    // The label names the view now shown and a press goes on to the next one, with 4 wrapping to
    // 1, so four presses from here visit the rows in table order.
    ASSERT_EQ(view_label(), "VIEW 4");
    for (const row& v : views) {
        press_view();
        EXPECT_EQ(view_label(), v.label);
        const pt want[3] = {v.ex, v.ey, v.ez};
        for (int n = 0; n < 3; n++) {
            pt got = landed(n);
            EXPECT_NEAR(got.x, want[n].x, 1e-4) << v.label << " axis " << n;
            EXPECT_NEAR(got.y, want[n].y, 1e-4) << v.label << " axis " << n;
        }
        // Three nodes fill slots 0 to 2, so slot 3 is the origin. It rotates to zero and lands
        // exactly on the shift, so no tolerance is needed.
        pt o = landed(3);
        EXPECT_EQ(o.x, 0.0) << "the frame origin lands on the shift point";
        EXPECT_EQ(o.y, 0.0);
        // The shift fields show the centring shift.
        EXPECT_EQ(ctrl_int(MAIN_TRANS_X), model.trans_x);
        EXPECT_EQ(ctrl_int(MAIN_TRANS_Y), model.trans_y);
    }
    EXPECT_TRUE(headless_popups().empty());
}

TEST_F(view_test, triad_ends_after_view_1_and_after_view_4_or_a_reset) {
    make_body({{1, 2, 3}});
    struct want_line {
        double x, y;
        int colour;
    };
    auto expect_triad = [&](const char* when, const want_line(&w)[3]) {
        // The lines come first and the letters after them, so axis i has its line at index i and
        // its letter at 3 + i.
        const std::vector<plot_rec>& a = plots(MAIN_AXES);
        ASSERT_EQ(a.size(), 6u) << when << ": three axes, then their letters";
        static const char* const letters[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(a[i].kind, PLOT_LINE);
            EXPECT_EQ(a[i].x, std::vector<double>({40.0, w[i].x})) << when << " axis " << i;
            EXPECT_EQ(a[i].y, std::vector<double>({40.0, w[i].y})) << when << " axis " << i;
            EXPECT_EQ(a[i].color, w[i].colour) << when << " axis " << i;
            // The letter in the axis' colour, its middle on the axis at or beyond its end and
            // inside the triad's graph.
            const plot_rec& t = a[3 + i];
            ASSERT_EQ(t.kind, PLOT_TEXT) << when;
            EXPECT_EQ(t.text, letters[i]) << when;
            EXPECT_EQ(t.color, w[i].colour) << when;
            // Both vectors are taken from the triad's centre (40, 40); the 3 moves from the text's
            // stored position to the middle of the letter.
            const double lx = t.x[0] + 3.0 - 40.0, ly = t.y[0] - 40.0;
            const double ex = w[i].x - 40.0, ey = w[i].y - 40.0;
            // A zero cross product puts the letter on the line through the axis.
            EXPECT_NEAR(ex * ly - ey * lx, 0.0, 1e-9) << when << " letter " << letters[i];
            // The dot product keeps the letter on the axis' own side, at or past its end. For an
            // end at (30, 0), a letter at (l, 0) needs 30 * l >= 900, so l is at least 30, and the
            // next check caps it at 34.
            EXPECT_GE(lx * ex + ly * ey, ex * ex + ey * ey) << when << " letter " << letters[i];
            EXPECT_TRUE(lx >= -34 && lx <= 34 && ly >= -34 && ly <= 34) << when;
        }
    };
    // The ends are 40 plus 30 times the unit axes of VIEW 1, cut to whole units: for y, 40 + 30 *
    // 0.3261 = 49.78 gives 49.
    const want_line view1[3] = {{64, 47, 0x000000}, {22, 49, 0xFF0000}, {40, 67, 0x00FF00}};
    // Here z points along the line of sight, so its line has no length and both letter products
    // are 0; only the bounds then limit where the z goes.
    const want_line view4[3] = {{70, 40, 0x000000}, {40, 70, 0xFF0000}, {40, 40, 0x00FF00}};
    press_view();
    expect_triad("VIEW 1", view1);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_RESET_VIEW), 0);
    expect_triad("reset", view4);
    // The cycle keeps its place in the label text, so writing VIEW 3 makes the next press go
    // straight to VIEW 4.
    SetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 3");
    press_view();
    EXPECT_EQ(view_label(), "VIEW 4");
    expect_triad("VIEW 4", view4);
}

TEST_F(view_test, rotations_apply_from_the_left_so_their_order_matters) {
    make_body({{1, 2, 3}});
    // Each change multiplies its turn onto m_rot from the left, so alpha followed by gamma gives
    // rz * rx.
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 90.0), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_GAMMA, 90.0), 0);
    expect_rot(mul(rz(90), rx(90)));
    // Node (1, 2, 3): p = (1, 2, -3); graph x = column 0 of m_rot . p.
    EXPECT_NEAR(model.plot_nodes[0][0], 2.0, 1e-12);
    // Column 1 of rz(90) * rx(90) is (0, 0, 1), which picks -3 out of (1, 2, -3).
    EXPECT_NEAR(model.plot_nodes[1][0], -3.0, 1e-12);

    ASSERT_EQ(user_commit(main_pnl(), MAIN_RESET_VIEW), 0);
    // The reset clears the stored angles but leaves the controls at 90. Setting 0 brings the two
    // together again before the opposite order is tried.
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_GAMMA, 0.0), 0); // stored 0 already: no turn
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 0.0), 0);
    expect_rot(rx(0));
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_GAMMA, 90.0), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 90.0), 0);
    expect_rot(mul(rx(90), rz(90)));
    // Now column 0 is (0, 0, 1) and column 1 is (-1, 0, 0), so the same node lands at (-3, -1)
    // instead of (2, -3).
    EXPECT_NEAR(model.plot_nodes[0][0], -3.0, 1e-12);
    EXPECT_NEAR(model.plot_nodes[1][0], -1.0, 1e-12);
}

TEST_F(view_test, after_a_reset_an_angle_change_turns_by_the_whole_new_value) {
    make_body({{0, 1, 0}});
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 30.0), 0);
    expect_rot(rx(30));
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_TRANS_X, 12), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_RESET_VIEW), 0);
    expect_rot(rx(0));
    EXPECT_EQ(model.trans_x, 0);
    EXPECT_EQ(ctrl_int(MAIN_TRANS_X), 0);
    double shown = 0;
    GetCtrlVal(main_pnl(), MAIN_ALPHA, &shown);
    EXPECT_EQ(shown, 30.0) << "the angle control keeps its value";
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 40.0), 0);
    // The turn is the new value less the stored angle, and the reset stored 0: 40 - 0 = 40
    // degrees, not the 10 between the two control values.
    expect_rot(rx(40));
    // The model keeps the angle in radians, the control in degrees.
    EXPECT_DOUBLE_EQ(model.alpha, pi * 40.0 / 180.0);
}

TEST_F(view_test, zoom_scales_distances_from_the_shift_point_and_shift_moves_the_drawing) {
    make_body({{10, 0, 0}, {0, -5, 0}, {3, 4, 0}});
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_TRANS_X, 50), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_TRANS_Y, 20), 0);
    std::vector<double> dx, dy;
    for (int n = 0; n < model.nodes_a; n++) {
        // At scale 1 these are the distances from the shift point: 10, 0, 3, 0 in x and 0, -5, 4,
        // 0 in y.
        dx.push_back(model.plot_nodes[0][n] - 50);
        dy.push_back(model.plot_nodes[1][n] - 20);
    }
    EXPECT_EQ(dx, std::vector<double>({10, 0, 3, 0}));
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ZOOM, 2.0), 0);
    EXPECT_EQ(model.f_zoom, 2.0);
    for (int n = 0; n < model.nodes_a; n++) {
        EXPECT_DOUBLE_EQ(model.plot_nodes[0][n] - 50, 2 * dx[n]);
        EXPECT_DOUBLE_EQ(model.plot_nodes[1][n] - 20, 2 * dy[n]);
    }
    // A rotation afterwards reprojects with the same scale and shift.
    rotate_view(main_pnl(), MAIN_RESET_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    // 2 * 10 + 50 = 70. Were the shift scaled too, this would be 2 * (10 + 50) = 120.
    EXPECT_EQ(model.plot_nodes[0][0], 70.0);
    EXPECT_EQ(model.plot_nodes[1][1], 10.0);
    EXPECT_EQ(plots(MAIN_GRAPH).size(), 3u);
}

TEST_F(view_test, a_view_label_naming_no_view_gives_the_error_after_the_reset) {
    make_body({{1, 2, 3}});
    // A number past the last view, one below the first, no number, no digits, and one too large
    // for an int.
    for (const char* label : {"VIEW 7", "VIEW 0", "VIEW", "VIEW x", "VIEW 99999999999999"}) {
        // A turn and a shift are put in first, so that the checks after the press can tell that
        // the reset took place.
        ASSERT_EQ(user_set_value(main_pnl(), MAIN_GAMMA, 25.0), 0);
        ASSERT_EQ(user_set_value(main_pnl(), MAIN_TRANS_Y, 9), 0);
        headless_clear_popups();
        SetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, label);
        press_view();
        ASSERT_EQ(headless_popups().size(), 1u) << label;
        EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
        EXPECT_EQ(headless_popups()[0].text, "Cannot set fixed view");
        EXPECT_EQ(view_label(), "VIEW 4") << label;
        expect_rot(rx(0));
        EXPECT_EQ(model.trans_y, 0) << "reset, and no centring followed";
        EXPECT_EQ(ctrl_int(MAIN_TRANS_Y), 0);
    }
    // The error left the label at VIEW 4, so the cycle carries on at VIEW 1.
    press_view();
    EXPECT_EQ(view_label(), "VIEW 1");
    // Blanks before the number are skipped as atoi skips them.
    SetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW   2");
    press_view();
    EXPECT_EQ(view_label(), "VIEW 3");
}

TEST_F(view_test, centring_shifts_by_whole_units_truncated_toward_zero) {
    // Two nodes and the origin make the three slots that each row fills. No mode shape is given,
    // so the swing adds nothing to the box.
    make_body({{0, 0, 0}, {0, 0, 0}});
    struct row {
        std::vector<double> x, y;
        int ox, oy;
    };
    // The offset is (530 - (xmin + xmax)) / 2 across and (445 - (ymin + ymax)) / 2 up, cut toward
    // zero. The third row gives (530 - 1001) / 2 = -235.5, so -235.
    const row cases[] = {
        {{100, 300, 200}, {0, 100, 50}, 65, 172}, // (530-400)/2, (445-100)/2 = 172.5
        {{200, 331, 250}, {0, 446, 10}, 0, 0},    // -0.5 in both: 0, not -1
        {{0, 1001, 5}, {-10, 10, 0}, -235, 222},  // -235.5 toward zero
    };
    for (const row& c : cases) {
        // Starting from a shift other than 0 shows that centring adds its offset to the shift
        // already there.
        model.trans_x = 7;
        model.trans_y = -3;
        set_plot(c.x, c.y);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_CENTER_VIEW), 0);
        EXPECT_EQ(model.trans_x, 7 + c.ox);
        EXPECT_EQ(model.trans_y, -3 + c.oy);
        EXPECT_EQ(ctrl_int(MAIN_TRANS_X), 7 + c.ox);
        EXPECT_EQ(ctrl_int(MAIN_TRANS_Y), -3 + c.oy);
        for (int n = 0; n < 3; n++) {
            // The plotted points are moved in place. A reprojection would instead have put all
            // three slots on one point, as their rest positions are all 0.
            EXPECT_EQ(model.plot_nodes[0][n], c.x[n] + c.ox);
            EXPECT_EQ(model.plot_nodes[1][n], c.y[n] + c.oy);
        }
        EXPECT_EQ(plots(MAIN_GRAPH)[0].x[0], c.x[0] + c.ox) << "redrawn after the shift";
    }
}

TEST_F(view_test, fitting_takes_the_smaller_factor_and_keeps_a_finite_scale) {
    make_body({{0, 0, 0}, {0, 0, 0}});
    struct row {
        std::vector<double> x, y;
        double zoom;
    };
    // The width is fitted to 490 and the height to 405, which is the 530 x 445 area less 20 on
    // each side. So 490 / 245 = 2 and 405 / 81 = 5, and the smaller factor wins. A side of no
    // extent offers no factor.
    const row cases[] = {
        {{10, 255, 100}, {20, 101, 60}, 2.0}, // 245 x 81: fx = 2, fy = 5
        {{10, 10, 10}, {20, 101, 60}, 5.0},   // no width: fy decides
        {{10, 255, 100}, {7, 7, 7}, 2.0},     // no height: fx decides
        {{4, 4, 4}, {7, 7, 7}, 1.0},          // one point: the scale stays
    };
    for (const row& c : cases) {
        // Back to 1 for each row, so that the expected value is the factor itself.
        model.zoom_bas = 1.0;
        set_plot(c.x, c.y);
        center_zoom(1);
        EXPECT_EQ(model.zoom_bas, c.zoom);
        EXPECT_EQ(model.plot_nodes[0][1], c.x[1]) << "fitting moves nothing";
        EXPECT_TRUE(plots(MAIN_GRAPH).empty()) << "fitting draws nothing";
    }
    // The last row left all slots at (4, 7), where centring would shift x by (530 - 8) / 2 = 261;
    // the shift of 0 shows that it did not run.
    center_zoom(5); // any other mode changes nothing
    EXPECT_EQ(model.zoom_bas, 1.0);
    EXPECT_EQ(model.trans_x, 0);
}

TEST_F(view_test, the_box_holds_the_mode_swing_at_the_amplitude_whatever_its_sign) {
    // One node at the origin swinging 1 unit along x and 2 along y: at amplitude 10 the box
    // in the identity view is 20 x 40.
    make_body({{0, 0, 0}}, {{1, 2, 0}});
    // A negative amplitude exchanges the two ends of the swing, so the box has to come out the
    // same for both signs.
    for (double a : {10.0, -10.0}) {
        SetCtrlVal(main_pnl(), MAIN_AMPLITUDE, a);
        // Set again on each pass, because centring has moved the plotted points of the pass
        // before.
        set_plot({0, 0}, {0, 0});
        model.zoom_bas = 1.0;
        center_zoom(1);
        // The height decides: 405 / 40 = 10.125 is less than 490 / 20 = 24.5.
        EXPECT_DOUBLE_EQ(model.zoom_bas, 405.0 / 40.0) << "amplitude " << a;
        model.trans_x = 0;
        model.trans_y = 0;
        center_zoom(0);
        // The box is symmetric about 0, so the offsets are half the area whatever the scale: 265,
        // and 222.5 cut to 222.
        EXPECT_EQ(model.trans_x, 265);
        EXPECT_EQ(model.trans_y, 222);
    }
}

TEST_F(view_test, a_far_body_is_fitted_and_centred_together_with_its_frame_origin) {
    make_body({{1000, 200, 0}, {1200, 260, 0}, {1100, 300, 0}});
    // The order matters: fitting changes only the scale, the reprojection applies it to the
    // points, and centring then measures the points at their final size.
    center_zoom(1);
    rotate_view(main_pnl(), MAIN_RESET_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    center_zoom(0);
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (int n = 0; n < model.nodes_a; n++) {
        xmin = std::fmin(xmin, model.plot_nodes[0][n]);
        xmax = std::fmax(xmax, model.plot_nodes[0][n]);
        ymin = std::fmin(ymin, model.plot_nodes[1][n]);
        ymax = std::fmax(ymax, model.plot_nodes[1][n]);
    }
    // The origin (slot 3) is part of the box: 1200 x 300 model units fit 490 x 405.
    EXPECT_NEAR(xmax - xmin, 490.0, 1e-9);
    // The width decides with 490 / 1200, which leaves the height at 300 * 490 / 1200 = 122.5.
    EXPECT_LE(ymax - ymin, 405.0);
    // All three nodes have a positive x, so the origin is the left edge of the box.
    EXPECT_NEAR(model.plot_nodes[0][3], xmin, 1e-9);
    // Centred up to the truncation, inside the 530 x 445 area with the margin split evenly.
    EXPECT_NEAR(xmin + xmax, 530.0, 1.0);
    EXPECT_NEAR(ymin + ymax, 445.0, 1.0);
    // Exact centring spans 20 to 510 across; the bounds allow one unit more on either side.
    EXPECT_GE(xmin, 19.0);
    EXPECT_LE(xmax, 511.0);
}

TEST_F(view_test, without_a_model_the_view_draws_an_empty_graph_and_reads_no_table) {
    // No body has been made yet, so each of these calls meets a model without nodes or modes.
    rotate_view(main_pnl(), MAIN_ALPHA, EVENT_VAL_CHANGED, nullptr, 0, 0);
    zoom_view(main_pnl(), MAIN_ZOOM, EVENT_VAL_CHANGED, nullptr, 0, 0);
    translate_view(main_pnl(), MAIN_TRANS_X, EVENT_VAL_CHANGED, nullptr, 0, 0);
    center_view(main_pnl(), MAIN_CENTER_VIEW, EVENT_COMMIT, nullptr, 0, 0);
    display_view();
    EXPECT_TRUE(plots(MAIN_GRAPH).empty());
    // The triad depends on the rotation alone and is drawn in full even without a model.
    EXPECT_EQ(plots(MAIN_AXES).size(), 6u);
    // Events other than the one each acts on do nothing.
    make_body({{5, 5, 5}});
    reset_view(main_pnl(), MAIN_RESET_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    set_angle(main_pnl(), MAIN_VIEW, EVENT_VAL_CHANGED, nullptr, 0, 0);
    rotate_view(main_pnl(), MAIN_ALPHA, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(view_label(), "VIEW 4");
    // make_body() draws nothing itself, so an empty graph shows that none of the three calls
    // redrew.
    EXPECT_TRUE(plots(MAIN_GRAPH).empty());
}

} // namespace
