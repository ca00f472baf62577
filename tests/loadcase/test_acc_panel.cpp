// The acceleration panel as a user drives it: SET ACC opens it over the dimmed main panel,
// done stores the motion as values, squares and products of the signed angular velocities and
// shows the nine entries on the main panel, reopening shows the committed signs, reset and
// cancel leave the model alone.
#include "loadcase/loadcase.h"
#include "test_support.h"

#include <cstring>

namespace {

const int acc_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,   ACC_DD_ALPHA, ACC_DD_BETA,
                          ACC_DD_GAMMA, ACC_D_ALPHA, ACC_D_BETA, ACC_D_GAMMA};
const int main_ctrls[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,   MAIN_DD_ALPHA, MAIN_DD_BETA,
                           MAIN_DD_GAMMA, MAIN_D_ALPHA, MAIN_D_BETA, MAIN_D_GAMMA};

class acc_panel : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        // As after a load and a successful computation.
        SetCtrlAttribute(main_pnl(), MAIN_SET_ACC, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_NODE_LIST, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
    }

    void open() {
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), 0);
        ASSERT_TRUE(headless_panel(model.acc_pnl)->visible);
    }
    // Opens the panel, enters the nine values and presses done.
    void commit(const double (&values)[9]) {
        open();
        for (int i = 0; i < 9; i++)
            ASSERT_EQ(user_set_value(model.acc_pnl, acc_ctrls[i], values[i]), 0);
        ASSERT_EQ(user_commit(model.acc_pnl, ACC_DONE), 0);
    }
    double panel_value(int i) {
        double v = -99;
        GetCtrlVal(model.acc_pnl, acc_ctrls[i], &v);
        return v;
    }
    double indicator(int i) {
        double v = -99;
        GetCtrlVal(main_pnl(), main_ctrls[i], &v);
        return v;
    }
    void expect_closed() {
        EXPECT_FALSE(headless_panel(model.acc_pnl)->visible);
        EXPECT_FALSE(headless_panel(main_pnl())->dimmed);
        EXPECT_EQ(headless_active_panel(), main_pnl());
    }
};

TEST_F(acc_panel, done_stores_squares_and_signed_products_and_shows_the_entries) {
    commit({0, 0, 0, 0, 0, 0, 2, -3, 0});
    const double expected[12] = {0, 0, 0, 0, 0, 0, 4, 9, 0, -6, 0, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(model.v_acc[i], expected[i]) << i;
    EXPECT_EQ(indicator(6), 2.0);
    EXPECT_EQ(indicator(7), -3.0);
    EXPECT_EQ(indicator(8), 0.0);
    expect_closed();

    // All nine: the accelerations as entered; each product has the magnitude of the square
    // roots' product and the sign of the signed velocities' product.
    commit({1.5, -2.5, 9.81, 0.1, -0.2, 0.3, -1.5, 0.5, 4.0});
    const double* a = model.v_acc;
    EXPECT_EQ(a[0], 1.5);
    EXPECT_EQ(a[1], -2.5);
    EXPECT_EQ(a[2], 9.81);
    EXPECT_EQ(a[3], 0.1);
    EXPECT_EQ(a[4], -0.2);
    EXPECT_EQ(a[5], 0.3);
    EXPECT_EQ(a[6], 2.25);
    EXPECT_EQ(a[7], 0.25);
    EXPECT_EQ(a[8], 16.0);
    EXPECT_EQ(a[9], -0.75); // dALPHA dBETA
    EXPECT_EQ(a[10], 2.0);  // dBETA dGAMMA
    EXPECT_EQ(a[11], -6.0); // dGAMMA dALPHA
    const double entered[9] = {1.5, -2.5, 9.81, 0.1, -0.2, 0.3, -1.5, 0.5, 4.0};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(indicator(i), entered[i]) << i;
}

TEST_F(acc_panel, reopening_shows_the_committed_signs_so_done_changes_nothing) {
    commit({1, 0, 0, 0, 0, -4, 2, -3, 0});
    double before[12];
    std::memcpy(before, model.v_acc, sizeof before);
    open();
    const double shown[9] = {1, 0, 0, 0, 0, -4, 2, -3, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(panel_value(i), shown[i]) << i;
    user_commit(model.acc_pnl, ACC_DONE);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(model.v_acc[i], before[i]) << i;
    EXPECT_EQ(model.v_acc[9], -6.0);
    EXPECT_EQ(indicator(7), -3.0);
}

TEST_F(acc_panel, squares_the_indicators_do_not_match_are_shown_as_their_roots) {
    // Motion set without the indicators (they read 0): the magnitudes are all that is known.
    model.v_acc[6] = 4.0;
    model.v_acc[7] = 9.0;
    SetCtrlVal(main_pnl(), MAIN_D_GAMMA, -5.0); // stale: its square is not v_acc[8]
    model.v_acc[8] = 1.0;
    open();
    EXPECT_EQ(panel_value(6), 2.0);
    EXPECT_EQ(panel_value(7), 3.0);
    EXPECT_EQ(panel_value(8), 1.0);
    user_commit(model.acc_pnl, ACC_CANCEL);
}

TEST_F(acc_panel, opens_as_a_modal_dialog_that_leaves_the_results_command_alone) {
    open();
    EXPECT_TRUE(headless_panel(main_pnl())->dimmed);
    EXPECT_EQ(headless_panel(model.acc_pnl)->focus, ACC_FOCUS);
    EXPECT_EQ(headless_active_panel(), model.acc_pnl);
    int dimmed = 1;
    GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
    EXPECT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), -1);
    EXPECT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), -1);
    EXPECT_FALSE(headless_panel(model.node_pnl)->visible);
    user_commit(model.acc_pnl, ACC_CANCEL);
    expect_closed();
    EXPECT_TRUE(user_can_act(main_pnl(), MAIN_SET_ACC));
    commit({0, 0, 0, 0, 0, 0, 1, 0, 0});
    expect_closed();
    GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
}

TEST_F(acc_panel, reset_then_cancel_keeps_the_motion_and_reset_then_done_clears_it) {
    const double values[9] = {1, 2, 3, 4, 5, 6, 7, -8, 9};
    commit(values);
    double before[12];
    std::memcpy(before, model.v_acc, sizeof before);

    open();
    ASSERT_EQ(user_commit(model.acc_pnl, ACC_RESET), 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(panel_value(i), 0.0) << i;
    EXPECT_TRUE(headless_panel(model.acc_pnl)->visible);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(indicator(i), values[i]) << i;
    user_commit(model.acc_pnl, ACC_CANCEL);
    expect_closed();
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(model.v_acc[i], before[i]) << i;
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(indicator(i), values[i]) << i;

    open();
    user_commit(model.acc_pnl, ACC_RESET);
    user_commit(model.acc_pnl, ACC_DONE);
    expect_closed();
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(model.v_acc[i], 0.0) << i;
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(indicator(i), 0.0) << i;
}

} // namespace
