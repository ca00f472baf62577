// Models for the results tests, set up in memory as the reader, the node panel, the motion
// panel and the solver leave them: counts, tables, node list rows, the SID file's name, the
// load case and a solution (sol_flag, v_sol with its multipliers, the mode shapes).
#pragma once

#include <string>

// A loaded and solved model of `nodes` file nodes and `modes` modes with every value 0 and
// `held` Lagrange multipliers behind the modal block of v_sol; node k is named "<k+1>" and its
// list row is the reader's row for position (k, 0, 0). MAIN_SHOW_RES is usable.
void make_solved_model(int nodes, int modes, int held);
// Replaces the label of row k of the main node list.
void set_node_label(int k, const std::string& label);
// The small model of the report test: 3 nodes, 4 modes, holds, loads, motion and a solution.
void make_small_model();
// Sets the shape of mode i (0-based) in column c = 6k + d of the degree-of-freedom transformation
// (node k, degree of freedom d = TX..RZ): phi_nodes or psi_nodes, which the results read.
void set_mode_shape(int i, int c, double value);
