// held_columns: the columns 6k + j of the held degrees of freedom of the loaded model's load
// case (v_constr[k][j] exactly 1, file nodes only), ascending: the multipliers' order.
#include "diagnose/diagnose.h"

std::vector<int> held_columns(const model_state& m) {
    std::vector<int> out;
    for (int k = 0; k + 1 < m.nodes_a; k++)
        for (int j = 0; j < 6; j++)
            if (m.v_constr[k][j] == 1)
                out.push_back(6 * k + j);
    return out;
}
