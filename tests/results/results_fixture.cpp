// Models for the results tests (see results_fixture.h).
#include "results_fixture.h"

#include "model/model.h"
#include "ui/ui.h"

#include <cstdio>
#include <gtest/gtest.h>

void make_solved_model(int nodes, int modes, int held) {
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    ASSERT_EQ(alloc_model_tables(), 1);
    for (int k = 0; k < nodes; k++) {
        char row[256];
        std::snprintf(row, sizeof row,
                      "Node %d:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", k + 1,
                      static_cast<double>(k), 0.0, 0.0);
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row, k);
    }
    SetCtrlVal(model.main_pnl, MAIN_SID_FILE, "small.SID_FEM");
    model.v_sol.assign(static_cast<size_t>(modes + 6 + held), 0.0);
    model.sol_flag = 1;
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 0);
}

void set_node_label(int k, const std::string& label) {
    DeleteListItem(model.main_pnl, MAIN_NODE_LIST, k, 1);
    InsertListItem(model.main_pnl, MAIN_NODE_LIST, k, label.c_str(), k);
}

void set_mode_shape(int i, int c, double value) {
    const int k = c / 6, d = c % 6;
    if (d < 3)
        model.phi_nodes[d][i][k] = value;
    else
        model.psi_nodes[d - 3][i][k] = value;
}

// Mode m's shape (1-based) at file node k in degree of freedom d.
static void shape(int m, int k, int d, double value) {
    set_mode_shape(m - 1, 6 * k + d, value);
}

void make_small_model() {
    make_solved_model(3, 4, 8);
    // Rows as the node panel leaves them: node 1 held in TX and RZ with FY = -250 and
    // LZ = 0.04, node ABC... (a name longer than a title) with FX = 12.34, node 3 held in all
    // six degrees of freedom.
    set_node_label(0, "Node 1:\033p150lx: 0.000000E+00\033p260ly: 0.000000E+00\033p370lz: "
                      "0.000000E+00\033p480l  TX  RZ             FY=-250.0  LZ=0.0");
    set_node_label(1, "Node ABCDEFGHIJKLMNOPQRST:\033p150lx: 1.000000E+00\033p260ly: "
                      "0.000000E+00\033p370lz: 0.000000E+00             FX=12.3");
    set_node_label(2, "Node 3:\033p150lx: 2.000000E+00\033p260ly: 0.000000E+00\033p370lz: "
                      "0.000000E+00\033p480l  TX  TY  TZ  RX  RY  RZ");
    model.v_constr[0][0] = 1;
    model.v_constr[0][5] = 1;
    for (int d = 0; d < 6; d++)
        model.v_constr[2][d] = 1;
    model.v_force[0][1] = -250.0;
    model.v_force[0][5] = 0.04;
    model.v_force[1][0] = 12.34;
    // ddX 1.5, ddZ -9.81, ddALPHA 0.25; dALPHA -2 and dGAMMA 0.25, held as squares and products.
    const double acc[12] = {1.5, 0.0, -9.81, 0.25, 0.0, 0.0, 4.0, 0.0, 0.0625, 0.0, 0.0, -0.5};
    for (int i = 0; i < 12; i++)
        model.v_acc[i] = acc[i];
    // q = 4, -2, 2, 0.001; the rigid entries and the multipliers play no part.
    const double q[4] = {4.0, -2.0, 2.0, 0.001};
    for (int i = 0; i < 4; i++)
        model.v_sol[6 + i] = q[i];
    model.v_sol[0] = 7.0;
    model.v_sol[13] = -123.0;
    // Node 1: TX 4, 2; TY nothing; TZ 2, 0, 2 (a tie); RX 0.04 and 0.001; RY 9 and 1 (10 %
    // exactly); RZ 0, 2, 0, 4.
    shape(1, 0, 0, 1.0);
    shape(2, 0, 0, 1.0);
    shape(1, 0, 2, 0.5);
    shape(3, 0, 2, 1.0);
    shape(1, 0, 3, 0.01);
    shape(4, 0, 3, 1.0);
    shape(1, 0, 4, 2.25);
    shape(2, 0, 4, 0.5);
    shape(2, 0, 5, 1.0);
    shape(4, 0, 5, 4000.0);
    // Node ABC...: no shape at all. Node 3: TX 4; TY 4, 2, 2 (a tie); RZ 1.
    shape(1, 2, 0, -1.0);
    shape(1, 2, 1, 1.0);
    shape(2, 2, 1, 1.0);
    shape(3, 2, 1, 1.0);
    shape(4, 2, 5, 1000.0);
}
