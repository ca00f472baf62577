// solution_usable: whether m holds a solution the results can read without stepping outside
// an array: sol_flag set, at least one mode and one file node, v_sol covering the modal
// block and every modal row of m_tmarker covering the six columns of every file node.
#include "results/results.h"

bool solution_usable(const model_state& m) {
    if (m.sol_flag != 1 || m.modes_a < 1 || m.nodes_a < 2)
        return false;
    const size_t modes = static_cast<size_t>(m.modes_a);
    if (m.v_sol.size() < modes + 6 || m.m_tmarker.size() < modes + 6)
        return false;
    const size_t cols = 6 * static_cast<size_t>(m.nodes_a - 1);
    for (size_t i = 6; i < modes + 6; i++)
        if (m.m_tmarker[i].size() < cols)
            return false;
    return true;
}
