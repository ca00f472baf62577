// Small bodies built in memory for the solver's tests (see small_body.h).
#include "small_body.h"

#include "solver/solver.h"

// Test bodies are set up by writing straight into the global model: make_body sizes the tables and
// must come first, then place_node and hold_node fill in positions and constraint flags.
// press_compute runs the command, and popup_list and show_res_dimmed read back its effect on the
// headless user interface.
const std::string POP_SUCCESS = "VELMORA|Computation of weighing coefficients successful";
const std::string POP_FAILED = "VELMORA: ERROR|Computation of weighing coefficients not successful";
const std::string POP_SINGULAR = "VELMORA: ERROR|Matrix singular, cannot solve linear equations "
                                 "system.\nPlease modify the constraints or change their number.";
const std::string POP_SMALL = "VELMORA: WARNING|Pivot element is very small, matrix is "
                              "ill-conditioned.\nComputed results may not be very accurate. Try "
                              "to change\nthe constraints or their number or the loads.";
const std::string POP_NO_SPACE = "VELMORA: ERROR|Cannot allocate space for arrays";

void make_body(int file_nodes, int modes) {
    // One node more than in the file: the frame origin, at index file_nodes. Two file nodes give
    // nodes_a = 3.
    model.nodes_a = file_nodes + 1;
    model.modes_a = modes;
    // A failed ASSERT_EQ returns from make_body only; the calling test carries on.
    ASSERT_EQ(alloc_model_tables(), 1);
}

void place_node(int k, double x, double y, double z) {
    model.pos_nodes[0][k] = x;
    model.pos_nodes[1][k] = y;
    model.pos_nodes[2][k] = z;
}

void hold_node(int k) {
    for (int j = 0; j < 6; j++)
        model.v_constr[k][j] = 1;
}

void press_compute() {
    comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
}

std::vector<std::string> popup_list() {
    std::vector<std::string> out;
    for (const popup_rec& p : headless_popups())
        out.push_back(p.title + "|" + p.text);
    return out;
}

bool show_res_dimmed() {
    int dimmed = -1;
    GetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    return dimmed == 1;
}
