// A second look at the structure view from hand-made bodies: the fit box takes the mode of the
// selected row, rotated by the columns of m_rot (not its rows); a turn about y sends the
// model's +z axis to graph +x; and a fixed view after a failed one restarts the cycle.
#include "test_support.h"
#include "ui/ui_input.h"
#include "view/view.h"

#include <cmath>

namespace {

class view_audit : public ui_test {
  protected:
    // One file node at the model origin and two modes: mode 1 still, mode 2 with the shape
    // `phi` at that node. Both lists filled as the reader fills them, controls usable.
    void make_body(double p0, double p1, double p2) {
        model.nodes_a = 2;
        model.modes_a = 2;
        ASSERT_EQ(alloc_model_tables(), 1);
        model.phi_nodes[0][1][0] = p0;
        model.phi_nodes[1][1][0] = p1;
        model.phi_nodes[2][1][0] = p2;
        InsertListItem(main_pnl(), MAIN_NODE_LIST, -1, "Node 1:", 0);
        InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, "Nr. 1:", 0);
        InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, "Nr. 2:", 1);
        dim_res_ctrls(1);
    }
};

// alpha 0 -> 90, then gamma 0 -> 90: m_rot = Rz(90) Rx(90) = [[0,0,1],[1,0,0],[0,1,0]]. The
// swing of shape (1, 2, 5) is then 2 along graph x and 5 along graph y (z enters reversed), so
// the box at amplitude 1 is 4 x 10 and the fit is 405 / 10. With the rows of m_rot in place of
// its columns it would be 10 x 2 (fit 49); with mode 1 there would be no box at all.
TEST_F(view_audit, the_fit_box_swings_the_selected_mode_through_the_columns_of_m_rot) {
    make_body(1.0, 2.0, 5.0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_ALPHA, 90.0), 0);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_GAMMA, 90.0), 0);
    ASSERT_EQ(user_select_row(main_pnl(), MAIN_MODE_LIST, 1), 0);
    SetCtrlVal(main_pnl(), MAIN_AMPLITUDE, 1.0);
    model.zoom_bas = 1.0;
    center_zoom(1);
    EXPECT_DOUBLE_EQ(model.zoom_bas, 40.5);
    // Amplitude 3 triples the swing, not the box of the rest positions (a single point).
    SetCtrlVal(main_pnl(), MAIN_AMPLITUDE, 3.0);
    center_zoom(1);
    EXPECT_DOUBLE_EQ(model.zoom_bas, 13.5);
    ASSERT_EQ(user_select_row(main_pnl(), MAIN_MODE_LIST, 0), 0);
    center_zoom(1);
    EXPECT_DOUBLE_EQ(model.zoom_bas, 13.5) << "a still mode leaves no box: the scale stays";
}

// A turn about y by +90 degrees sends the model's +z axis (reversed in the view space) to
// graph +x, and a later change to 40 degrees turns back by 50: +z at (sin 40, 0), +x at
// (cos 40, 0). The triad's lines then end at trunc(40 + 30 cos 40) = 62 (x axis) and
// trunc(40 + 30 sin 40) = 59 (z axis), both at height 40.
TEST_F(view_audit, a_turn_about_y_follows_the_sign_of_its_increment) {
    make_body(0.0, 0.0, 0.0);
    model.pos_nodes[2][0] = 1.0; // the node sits on the +z axis
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_BETA, 90.0), 0);
    EXPECT_NEAR(model.plot_nodes[0][0], 1.0, 1e-12);
    EXPECT_NEAR(model.plot_nodes[1][0], 0.0, 1e-12);
    ASSERT_EQ(user_set_value(main_pnl(), MAIN_BETA, 40.0), 0);
    const double b = 3.141592653589793 * 40.0 / 180.0;
    EXPECT_NEAR(model.plot_nodes[0][0], std::sin(b), 1e-12);
    EXPECT_NEAR(model.m_rot[0][0], std::cos(b), 1e-12) << "+x lands at x";
    const std::vector<plot_rec>& axes = headless_ctrl(main_pnl(), MAIN_AXES)->plots;
    ASSERT_EQ(axes.size(), 6u); // the three axes, then their letters
    EXPECT_EQ(axes[0].color, 0x000000);
    EXPECT_EQ(axes[0].x, std::vector<double>({40.0, 62.0}));
    EXPECT_EQ(axes[0].y, std::vector<double>({40.0, 40.0}));
    EXPECT_EQ(axes[1].x, std::vector<double>({40.0, 40.0})) << "+y stays the graph's y";
    EXPECT_EQ(axes[1].y, std::vector<double>({40.0, 70.0}));
    EXPECT_EQ(axes[2].color, 0x00FF00);
    EXPECT_EQ(axes[2].x, std::vector<double>({40.0, 59.0}));
    EXPECT_EQ(axes[2].y, std::vector<double>({40.0, 40.0}));
}

// After a label naming no view the reset has set "VIEW 4", so the next press shows VIEW 1 with
// its angles in the controls and the drawing centred; the cycle then goes on to VIEW 2.
TEST_F(view_audit, a_press_after_a_failed_fixed_view_shows_view_1_centred) {
    make_body(0.0, 0.0, 0.0);
    SetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 5");
    ASSERT_EQ(user_commit(main_pnl(), MAIN_VIEW), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].text, "Cannot set fixed view");
    ASSERT_EQ(user_commit(main_pnl(), MAIN_VIEW), 0);
    EXPECT_EQ(headless_popups().size(), 1u);
    std::string label;
    GetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "VIEW 1");
    double a = 0, b = 1, g = 0;
    GetCtrlVal(main_pnl(), MAIN_ALPHA, &a);
    GetCtrlVal(main_pnl(), MAIN_BETA, &b);
    GetCtrlVal(main_pnl(), MAIN_GAMMA, &g);
    EXPECT_EQ(a, -66.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(g, -36.7);
    EXPECT_DOUBLE_EQ(model.alpha, 3.141592653589793 * -66.0 / 180.0);
    // Both slots at the model origin: the box is the point (0, 0), centred at (265, 222).
    EXPECT_EQ(model.trans_x, 265);
    EXPECT_EQ(model.trans_y, 222);
    EXPECT_EQ(model.plot_nodes[0][1], 265.0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_VIEW), 0);
    GetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "VIEW 2");
}

// A file may hold a coordinate beyond the double range ("1D999" reads as infinity) or "nan".
// Centring must then still leave a shift that the shift controls can hold, also when pressed
// twice. Disabled: the centring shift is converted to int without a range check (INT_MIN
// here), and the second press overflows trans_x.
TEST_F(view_audit, centring_a_body_with_an_infinite_coordinate_keeps_a_valid_shift) {
    make_body(0.0, 0.0, 0.0);
    for (double bad : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        model.pos_nodes[0][0] = bad;
        ASSERT_EQ(user_commit(main_pnl(), MAIN_RESET_VIEW), 0);
        for (int press = 0; press < 2; press++) {
            ASSERT_EQ(user_commit(main_pnl(), MAIN_CENTER_VIEW), 0);
            int shown = 0;
            GetCtrlVal(main_pnl(), MAIN_TRANS_X, &shown);
            EXPECT_EQ(shown, model.trans_x) << bad;
            EXPECT_GE(model.trans_x, -1000000) << bad << " press " << press;
            EXPECT_LE(model.trans_x, 1000000) << bad << " press " << press;
        }
    }
}

} // namespace
