// An independent check of the results panel and the MPF report: a small model set up here by
// hand (3 nodes, 4 modes, a tie of |q|, a mode of 0.04 %, two held degrees of freedom, loads
// of 0.04 and below zero, a negative angular velocity), with the expected report and panel rows
// written out from the formats and the ranking rules, then compared byte for byte.
#include "results/results.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

class report_audit : public ui_test {};

using rows = std::vector<std::string>;

rows rows_of(int control) {
    rows labels;
    int count = 0;
    GetNumListItems(model.res_pnl, control, &count);
    labels.resize(count);
    for (int k = 0; k < count; k++)
        GetLabelFromIndex(model.res_pnl, control, k, &labels[k]);
    return labels;
}

std::string pad(const std::string& s, size_t width) {
    return s + std::string(width - s.size(), ' ');
}

const char* const row0 = "Node 7:\033p150lx: 1.000000E+00\033p260ly: 2.000000E+00\033p370lz: "
                         "3.000000E+00\033p480l  TY  RX";
const char* const row1 = "Node WING_TIP_LEFT_OUTER1:\033p150lx: -1.500000E+00\033p260ly: "
                         "0.000000E+00\033p370lz: 0.000000E+00             FZ=0.0  LY=3.0";
const char* const row2 = "Node N3:\033p150lx: 0.000000E+00\033p260ly: 0.000000E+00\033p370lz: "
                         "1.000000E+01             FX=-250.5";

// Shape of mode m (1-based) at file node k in degree of freedom d (TX..RZ).
void shape(int m, int k, int d, double value) {
    (d < 3 ? model.phi_nodes[d] : model.psi_nodes[d - 3])[m - 1][k] = value;
}

// The audit model. q = 2, -5, -2, 0.004: W = 9.004; modes 1 and 3 tie at |q| = 2; mode 4 has
// 0.0444 %. Weights c = |q * shape| per node and degree of freedom:
//   node 0  TX 2, 5 | TY none | TZ 2, 1.25, 2 (tie of 1 and 3) | RX 5, 0.001 (0.02 %)
//           RY 9, -, 1 (mode 3 at 10 % exactly) | RZ 2, -, -, 4
//   node 1  nothing
//   node 2  TX 2, 5, 2, 0.004 (as q) | TY 49, -, 351 (12.25 % and 87.75 %, exact halves)
//           RX -, -, -, 0.004 (100 %)
void make_audit_model() {
    model.nodes_a = 4;
    model.modes_a = 4;
    ASSERT_EQ(alloc_model_tables(), 1);
    InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row0, 0);
    InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row1, 1);
    InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row2, 2);
    SetCtrlVal(model.main_pnl, MAIN_SID_FILE, "audit.SID_FEM");
    model.v_constr[0][1] = 1;
    model.v_constr[0][3] = 1;
    model.v_force[1][2] = 0.04;
    model.v_force[1][4] = 3.0;
    model.v_force[2][0] = -250.5;
    // ddX 1, ddY -0.5, ddZ 9.81, ddALPHA 0.125, ddBETA 0, ddGAMMA -3; dALPHA -2, dBETA 0.5,
    // dGAMMA 0 held as squares (the products behind them play no part here).
    const double acc[12] = {1.0, -0.5, 9.81, 0.125, 0.0, -3.0, 4.0, 0.25, 0.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < 12; i++)
        model.v_acc[i] = acc[i];
    model.v_sol.assign(6 + 4 + 2, 0.0);
    model.v_sol[2] = 11.0;  // rigid entries and multipliers take no part
    model.v_sol[10] = 99.0; // in any ranking
    model.v_sol[11] = -99.0;
    const double q[4] = {2.0, -5.0, -2.0, 0.004};
    for (int i = 0; i < 4; i++)
        model.v_sol[6 + i] = q[i];
    shape(1, 0, 0, 1.0);
    shape(2, 0, 0, -1.0);
    shape(1, 0, 2, 1.0);
    shape(2, 0, 2, 0.25);
    shape(3, 0, 2, -1.0);
    shape(2, 0, 3, 1.0);
    shape(4, 0, 3, 0.25);
    shape(1, 0, 4, 4.5);
    shape(3, 0, 4, 0.5);
    shape(1, 0, 5, -1.0);
    shape(4, 0, 5, 1000.0);
    for (int m = 1; m <= 4; m++)
        shape(m, 2, 0, 1.0);
    shape(1, 2, 1, 24.5);
    shape(3, 2, 1, 175.5);
    shape(4, 2, 3, -1.0);
    model.sol_flag = 1;
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 0);
}

std::string overall_row(int rank, int mode, const char* pct) {
    return "Nr. " + std::to_string(rank) + ":\033p40lM" + std::to_string(mode) + "\033p70l" + pct +
           " %";
}

std::string dof_row(int rank, int mode, const char* pct) {
    return "Nr. " + std::to_string(rank) + ":\033p43lM" + std::to_string(mode) + "\033p76l" + pct +
           " %";
}

const int dof_lists[6] = {RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,
                          RES_LIST_RX, RES_LIST_RY, RES_LIST_RZ};

void expect_dof_lists(const rows (&want)[6], const char* when) {
    for (int d = 0; d < 6; d++)
        EXPECT_EQ(rows_of(dof_lists[d]), want[d]) << when << ", degree of freedom " << d;
}

// The report of the audit model at limit 10.0, written out by hand.
std::string expected_report(const std::string& path) {
    const std::string heads = "   NR.   1               NR.   2               NR.   3      "
                              "         NR.   4            ";
    const char* const tx = "\nWITH RESPECT TO TRANSLATIONS x:   ";
    const char* const ty = "\nWITH RESPECT TO TRANSLATIONS y:   ";
    const char* const tz = "\nWITH RESPECT TO TRANSLATIONS z:   ";
    const char* const rx = "\nWITH RESPECT TO ROTATIONS x:      ";
    const char* const ry = "\nWITH RESPECT TO ROTATIONS y:      ";
    const char* const rz = "\nWITH RESPECT TO ROTATIONS z:      ";
    std::string s = "DATAFILE: " + path;
    s += "\n\n\nSID FILE: audit.SID_FEM\n\n\nNUMBER OF NODES: 3\n\n\nNUMBER OF MODES: 4";
    s += "\n\n\nSELECTED LIMIT: 10.0 %";
    s += "\n\n\nACCELERATIONS OF REFERENCE FRAME:\n"
         "ddX: 1.00\t\tddALPHA: 0.12\t\tdALPHA: 2.00\n"
         "ddY: -0.50\t\tddBETA:  0.00\t\tdBETA:  0.50\n"
         "ddZ: 9.81\t\tddGAMMA: -3.00\t\tdGAMMA: 0.00";
    s += "\n\n\nCONSTRAINTS:\n";
    s += "Node 7                   TY\tRX\n";
    s += "CONSTRAINTS END";
    s += "\n\n\nAPPLIED FORCES:\n";
    s += "Node WING_TIP_LEFT_O     FZ=0.0\tLY=3.0\n";
    s += "Node N3                  FX=-250.5\n";
    s += "APPLIED FORCES END";
    s += "\n\n\nWEIGHING COEFFICIENTS q(t) (ONLY NON-ZERO ELEMENTS):";
    s += "\nNR.   1: MODE   2   55.5 %  REAL VALUE: -5.000000E+00";
    s += "\nNR.   2: MODE   1   22.2 %  REAL VALUE: 2.000000E+00";
    s += "\nNR.   3: MODE   4    0.0 %  REAL VALUE: 4.000000E-03";
    s += "\n\n\nNODE DATA (ONLY ELEMENTS GREATER THAN LIMIT - IF LIMIT IS ZERO, ONLY NON-ZERO "
         "ELEMENTS):";
    // Node 0: RX's mode 4 (0.02 %) and RY's mode 3 (10 %, not above the limit) have no entry.
    s += "\n" + pad("Node 7", 31) + heads;
    s += std::string(tx) + "MODE   2  71.4%   ;" + "   MODE   1  28.6%   ;";
    s += ty;
    s += std::string(tz) + "MODE   1  38.1%   ;" + "   MODE   2  23.8%   ;";
    s += std::string(rx) + "MODE   2 100.0%   ;";
    s += std::string(ry) + "MODE   1  90.0%   ;";
    s += std::string(rz) + "MODE   4  66.7%   ;" + "   MODE   1  33.3%   ;";
    s += "\n";
    // Node 1: no shape at all.
    s += "\n" + pad("Node WING_TIP_LEFT_O", 31) + heads;
    s += std::string(tx) + ty + tz + rx + ry + rz;
    s += "\n";
    // Node 2: TX's mode 4 (0.04 %) is below the limit; TY's exact halves round to even.
    s += "\n" + pad("Node N3", 31) + heads;
    s += std::string(tx) + "MODE   2  55.5%   ;" + "   MODE   1  22.2%   ;";
    s += std::string(ty) + "MODE   3  87.8%   ;" + "   MODE   1  12.2%   ;";
    s += tz;
    s += std::string(rx) + "MODE   4 100.0%   ;";
    s += ry;
    s += rz;
    s += "\n";
    s += "\nNODE DATA END";
    return s;
}

TEST_F(report_audit, panel_rows_follow_the_ranking_rules_for_node_and_limit) {
    make_audit_model();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    ASSERT_TRUE(headless_panel(model.res_pnl)->visible);

    rows nodes = rows_of(RES_NODE_LIST);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], std::string(row0).substr(0, 51));
    EXPECT_EQ(nodes[1], std::string(row1).substr(0, 51));
    EXPECT_EQ(nodes[2], std::string(row2).substr(0, 51));
    for (int k = 0; k < 3; k++) {
        int value = -1;
        GetValueFromIndex(model.res_pnl, RES_NODE_LIST, k, &value);
        EXPECT_EQ(value, k);
    }

    // Mode 3 ties with mode 1 and never shows; mode 4 (0.04 %) is below the floor.
    const rows overall = {overall_row(1, 2, "55.5"), overall_row(2, 1, "22.2")};
    EXPECT_EQ(rows_of(RES_OVERALL_LIST), overall);

    const rows node0_limit0[6] = {
        {dof_row(1, 2, "71.4"), dof_row(2, 1, "28.6")},
        {},
        {dof_row(1, 1, "38.1"), dof_row(2, 2, "23.8")},
        {dof_row(1, 2, "100.0")},
        {dof_row(1, 1, "90.0"), dof_row(2, 3, "10.0")},
        {dof_row(1, 4, "66.7"), dof_row(2, 1, "33.3")},
    };
    expect_dof_lists(node0_limit0, "node 0, limit 0");

    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 10.0), 0);
    const rows node0_limit10[6] = {
        {dof_row(1, 2, "71.4"), dof_row(2, 1, "28.6")},
        {},
        {dof_row(1, 1, "38.1"), dof_row(2, 2, "23.8")},
        {dof_row(1, 2, "100.0")},
        {dof_row(1, 1, "90.0")},
        {dof_row(1, 4, "66.7"), dof_row(2, 1, "33.3")},
    };
    expect_dof_lists(node0_limit10, "node 0, limit 10");

    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 2), 0);
    EXPECT_EQ(model.res_node, 2);
    const rows node2_limit10[6] = {
        {dof_row(1, 2, "55.5"), dof_row(2, 1, "22.2")},
        {dof_row(1, 3, "87.8"), dof_row(2, 1, "12.2")},
        {},
        {dof_row(1, 4, "100.0")},
        {},
        {},
    };
    expect_dof_lists(node2_limit10, "node 2, limit 10");

    // At limit 0, mode 4 at node 2 in TX is eligible but, at rank 3, below the 0.05 % floor.
    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 0.0), 0);
    expect_dof_lists(node2_limit10, "node 2, limit 0");

    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 1), 0);
    const rows none[6] = {};
    expect_dof_lists(none, "node 1");
    EXPECT_EQ(rows_of(RES_OVERALL_LIST), overall);

    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    EXPECT_FALSE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(model.res_node, 0);
    double limit = -1.0;
    GetCtrlVal(model.res_pnl, RES_LIMIT, &limit);
    EXPECT_EQ(limit, 0.0);
    EXPECT_TRUE(rows_of(RES_NODE_LIST).empty());
    EXPECT_TRUE(rows_of(RES_OVERALL_LIST).empty());
    expect_dof_lists(none, "closed");
    EXPECT_EQ(headless_panel(model.main_pnl)->dimmed, 0);
    EXPECT_EQ(headless_active_panel(), model.main_pnl);
}

TEST_F(report_audit, saved_report_matches_the_hand_written_expectation_byte_for_byte) {
    make_audit_model();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    ASSERT_EQ(user_select_row(model.res_pnl, RES_NODE_LIST, 2), 0);
    ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, 10.0), 0);
    const rows before = rows_of(RES_LIST_TY);

    const std::string path = temp_dir() + "/audit.MPF";
    headless_clear_popups();
    headless_answer_files({path});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA");
    EXPECT_EQ(headless_popups()[0].text, "Data file sucessfully written");

    const std::string got = read_file(path);
    const std::string want = expected_report(path);
    EXPECT_EQ(got, want);
    for (size_t i = 0; i < std::min(got.size(), want.size()); i++)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "first difference at byte " << i << ": ..."
                          << got.substr(i > 40 ? i - 40 : 0, 80);
            break;
        }

    // The panel stays open as it was.
    EXPECT_TRUE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(model.res_node, 2);
    EXPECT_EQ(rows_of(RES_LIST_TY), before);
    EXPECT_EQ(model.sol_flag, 1);
}

} // namespace
