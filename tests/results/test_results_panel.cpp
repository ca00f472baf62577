// The results panel as a user drives it: opening it from the main panel, choosing a node,
// changing the limit, closing and reopening it, and a solution whose coefficients are all zero.
#include "results/results.h"
#include "results_fixture.h"
#include "test_support.h"
#include "ui/ui_input.h"

namespace {

// Adds nothing to the common fixture: each test makes its own model first, because some need other
// coefficients or a shortened node list.
class results_panel : public ui_test {};

// Reads the rows through the panel calls and not from the control's stored rows, because the node
// list stores none and takes its labels from the main list. It therefore sees what a user would
// see for either kind of list.
std::vector<std::string> rows_of(int control) {
    std::vector<std::string> labels;
    int count = 0;
    GetNumListItems(model.res_pnl, control, &count);
    labels.resize(count);
    for (int k = 0; k < count; k++)
        GetLabelFromIndex(model.res_pnl, control, k, &labels[k]);
    return labels;
}

// Builds one expected row of a degree-of-freedom list. Its column stops, 43 and 76, differ from
// the 40 and 70 of the overall list. The percentage is passed as text, so the rounding to one
// decimal is compared too.
std::string dof_row(int rank, int mode, const char* pct) {
    return "Nr. " + std::to_string(rank) + ":\033p43lM" + std::to_string(mode) + "\033p76l" + pct +
           " %";
}

using rows = std::vector<std::string>;

// The order is that of the degrees of freedom 0 to 5, translations first; the expected arrays
// below are indexed the same way, so the two must be changed together.
const int dof_lists[6] = {RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,
                          RES_LIST_RX, RES_LIST_RY, RES_LIST_RZ};

// Takes the array by reference with its size, so a table of expectations that does not have six
// lists fails to compile.
void expect_dof_lists(const rows (&want)[6], const char* when) {
    for (int d = 0; d < 6; d++)
        EXPECT_EQ(rows_of(dof_lists[d]), want[d]) << when << ", degree of freedom " << d;
}

// The first node of the small model at limit 0: TY has no shape, TZ a tie of modes 1 and 3,
// RY 10 % exactly for mode 2.
const rows node0_limit0[6] = {
    {dof_row(1, 1, "66.7"), dof_row(2, 2, "33.3")},
    {},
    {dof_row(1, 1, "50.0")},
    {dof_row(1, 1, "97.6"), dof_row(2, 4, "2.4")},
    {dof_row(1, 1, "90.0"), dof_row(2, 2, "10.0")},
    {dof_row(1, 4, "66.7"), dof_row(2, 2, "33.3")},
};

TEST_F(results_panel, opening_dims_the_main_panel_and_fills_node_overall_and_dof_lists) {
    make_small_model();
    // A label shorter than the cut, to show that it is passed on whole and not padded.
    set_node_label(1, "Node 2:short");
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);

    EXPECT_TRUE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(headless_panel(model.main_pnl)->dimmed, 1);
    EXPECT_EQ(headless_active_panel(), model.res_pnl);
    EXPECT_EQ(headless_panel(model.res_pnl)->focus, RES_FOCUS);
    // The dimmed main panel must not take commands while the results are open, not even EXIT.
    EXPECT_FALSE(user_can_act(main_pnl(), MAIN_EXIT));

    // Node rows: the main list's labels cut to 51 characters, value = node index.
    const std::vector<std::string> nodes = rows_of(RES_NODE_LIST);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], "Node 1:\033p150lx: 0.000000E+00\033p260ly: 0.000000E+00\033p");
    // The escape byte counts as one character: 7 for "Node 1:", 6 + 15 for the x column, 6 + 15
    // for the y column and 2 of the next column stop make 51. The cut thus falls inside an escape
    // sequence.
    EXPECT_EQ(nodes[0].size(), 51u);
    EXPECT_EQ(nodes[1], "Node 2:short");
    EXPECT_TRUE(headless_ctrl(model.res_pnl, RES_NODE_LIST)->rows.empty())
        << "read from the main list in place, not copied";
    for (int k = 0; k < 3; k++) {
        int value = -1;
        GetValueFromIndex(model.res_pnl, RES_NODE_LIST, k, &value);
        EXPECT_EQ(value, k);
    }

    // Mode 3 ties with mode 2 and mode 4 (0.0125 %) falls below the floor.
    EXPECT_EQ(rows_of(RES_OVERALL_LIST),
              (rows{"Nr. 1:\033p40lM1\033p70l50.0 %", "Nr. 2:\033p40lM2\033p70l25.0 %"}));
    // Opening chooses the first node, so the six lists are filled without a click.
    EXPECT_EQ(model.res_node, 0);
    expect_dof_lists(node0_limit0, "node 1, limit 0");
    EXPECT_TRUE(headless_popups().empty());
}

TEST_F(results_panel, a_node_or_limit_change_refills_only_the_six_lists) {
    make_small_model();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    rows overall = rows_of(RES_OVERALL_LIST);
    rows nodes = rows_of(RES_NODE_LIST);

    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 2), 0);
    EXPECT_EQ(model.res_node, 2);
    const rows node2[6] = {
        {dof_row(1, 1, "100.0")}, {dof_row(1, 1, "50.0"), dof_row(2, 2, "25.0")}, {}, {}, {},
        {dof_row(1, 4, "100.0")}};
    expect_dof_lists(node2, "node 3");

    // Going from a node with rows to one without must empty the lists; rows left over from node 3
    // would show here.
    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 1), 0);
    const rows none[6] = {};
    expect_dof_lists(none, "node without shapes");

    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 0), 0);
    // A share must lie above the limit, not just reach it: mode 2 has exactly 10.0 % in RY and
    // drops out, as does mode 4 with 2.4 % in RX.
    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 10.0), 0);
    const rows limit10[6] = {node0_limit0[0],         {},
                             node0_limit0[2],         {dof_row(1, 1, "97.6")},
                             {dof_row(1, 1, "90.0")}, node0_limit0[5]};
    expect_dof_lists(limit10, "limit 10 (equal to mode 2's share in RY)");

    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 70.0), 0);
    // At 70 the shares of 66.7 % and 50.0 % go as well, leaving 97.6 % in RX and 90.0 % in RY.
    const rows limit70[6] = {{}, {}, {}, {dof_row(1, 1, "97.6")}, {dof_row(1, 1, "90.0")}, {}};
    expect_dof_lists(limit70, "limit 70");

    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 99.0), 0);
    expect_dof_lists(none, "limit above every percentage");

    // The limit does not touch the overall list: mode 2 keeps its row of 25.0 % there although the
    // limit now stands at 99.
    EXPECT_EQ(rows_of(RES_OVERALL_LIST), overall);
    EXPECT_EQ(rows_of(RES_NODE_LIST), nodes);
}

TEST_F(results_panel, closing_resets_limit_and_node_and_reopening_shows_node_one_again) {
    make_small_model();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    // Node and limit are both moved away from their opening values, so that the reset on closing
    // can be seen.
    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 2), 0);
    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 10.0), 0);

    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    EXPECT_FALSE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(headless_panel(model.main_pnl)->dimmed, 0);
    EXPECT_EQ(headless_active_panel(), model.main_pnl);
    // Starts at a value the reset cannot give, so the 0.0 below must have been read from the
    // control.
    double limit = -1.0;
    GetCtrlVal(model.res_pnl, RES_LIMIT, &limit);
    EXPECT_EQ(limit, 0.0);
    EXPECT_EQ(model.res_node, 0);
    for (int list : {RES_NODE_LIST, RES_OVERALL_LIST, RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,
                     RES_LIST_RX, RES_LIST_RY, RES_LIST_RZ})
        EXPECT_TRUE(rows_of(list).empty()) << list;
    // Closing empties the lists but keeps the solution, so SHOW RESULTS can be used again without
    // a new computation.
    EXPECT_EQ(model.sol_flag, 1);
    EXPECT_TRUE(user_can_act(main_pnl(), MAIN_SHOW_RES));

    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    EXPECT_EQ(rows_of(RES_NODE_LIST).size(), 3u);
    EXPECT_EQ(rows_of(RES_OVERALL_LIST).size(), 2u);
    expect_dof_lists(node0_limit0, "reopened");
}

TEST_F(results_panel, a_trivial_solution_is_refused_and_released) {
    make_small_model();
    for (int i = 0; i < 4; i++)
        model.v_sol[6 + i] = 0.0; // rigid entries and multipliers stay non-zero
    // The commit itself succeeds; the refusal shows in the popup and in the panel that stays
    // hidden.
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);

    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text, "Trivial solution vector, all elements are zero");
    EXPECT_FALSE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(headless_panel(model.main_pnl)->dimmed, 0);
    EXPECT_EQ(headless_active_panel(), model.main_pnl);
    for (int list : {RES_NODE_LIST, RES_OVERALL_LIST, RES_LIST_TX, RES_LIST_RZ})
        EXPECT_TRUE(rows_of(list).empty()) << list;
    // The refused solution is given up, not just hidden: the flag is cleared, the vector emptied
    // and SHOW RESULTS blocked, while the main panel stays usable.
    EXPECT_EQ(model.sol_flag, 0);
    EXPECT_TRUE(model.v_sol.empty());
    EXPECT_FALSE(user_can_act(main_pnl(), MAIN_SHOW_RES));
    EXPECT_TRUE(user_can_act(main_pnl(), MAIN_EXIT));
}

TEST_F(results_panel, node_list_shorter_than_the_model_gives_empty_rows_not_bad_calls) {
    make_solved_model(2, 1, 0);
    DeleteListItem(model.main_pnl, MAIN_NODE_LIST, 1, 1); // reading stopped after node 1
    model.v_sol[6] = 1.0;
    // The columns of a mode shape run six to a node, so column 6 = 6 * 1 + 0 is TX of the second
    // node.
    set_mode_shape(0, 6, 2.0); // node 2, TX
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    // The number of rows comes from the model's two nodes, not from the one row left in the main
    // list; the missing label becomes an empty text.
    EXPECT_EQ(rows_of(RES_NODE_LIST), (rows{"Node 1:\033p150lx: 0.000000E+00\033p260ly: "
                                            "0.000000E+00\033p",
                                            ""}));
    // A row without a label can still be chosen, and its data come from the model: the one mode
    // there has all of TX, 100 %.
    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 1), 0);
    EXPECT_EQ(rows_of(RES_LIST_TX), (rows{dof_row(1, 1, "100.0")}));
}

} // namespace
