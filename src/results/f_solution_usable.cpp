// solution_usable: whether m holds a solution the results can read without stepping outside
// an array: sol_flag set, at least one mode and one file node, v_sol covering the modal
// block and the mode shapes (the mode rows of the degree-of-freedom transformation) covering
// every mode at every file node.
#include "results/results.h"

bool solution_usable(const model_state& m) {
    if (m.sol_flag != 1 || m.modes_a < 1 || m.nodes_a < 2)
        return false;
    const size_t modes = static_cast<size_t>(m.modes_a);
    if (m.v_sol.size() < modes + 6 || m.phi_nodes.size() < 3 || m.psi_nodes.size() < 3)
        return false;
    const size_t nodes = static_cast<size_t>(m.nodes_a - 1);
    for (int d = 0; d < 3; d++) {
        if (m.phi_nodes[d].size() < modes || m.psi_nodes[d].size() < modes)
            return false;
        for (size_t i = 0; i < modes; i++)
            if (m.phi_nodes[d][i].size() < nodes || m.psi_nodes[d][i].size() < nodes)
                return false;
    }
    return true;
}
