// The body of the many-mode benchmarks, built in memory: `nodes` nodes x `modes` modes, a
// dense symmetric positive definite Ke, every mode moving every node, the main node list filled
// ("Node <k>"); and its load cases: node 0 held fully, and for case 0 node 1 loaded (other
// cases load other nodes or move the frame), or no load at all.
#pragma once

#include "model/model.h"
#include "ui/ui.h"

#include <random>
#include <string>

inline bool dense_body(int nodes, int modes) {
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    if (!alloc_model_tables())
        return false;
    model.memory_flag = 1;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes; k++)
        for (int d = 0; d < 3; d++) {
            model.pos_nodes[d][k] = (d == 0 ? 20.0 : 1.0) * u(rng);
            for (int i = 0; i < modes; i++) {
                model.phi_nodes[d][i][k] = u(rng) / (1.0 + 0.01 * i);
                model.psi_nodes[d][i][k] = 0.1 * u(rng);
            }
        }
    for (int i = 0; i < modes; i++) {
        model.m_ke[i][i] = 100.0 * (i + 1) * (i + 1);
        for (int l = 0; l < i; l++)
            model.m_ke[i][l] = model.m_ke[l][i] = 10.0 / (1.0 + i - l);
    }
    model.body_mass = 5000.0;
    for (int j = 0; j < 3; j++)
        model.m_inertia[j][j] = 1e4 * (j + 1);
    for (int k = 0; k < nodes; k++)
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, ("Node " + std::to_string(k)).c_str(),
                       k);
    return true;
}

inline void dense_case(int c, int nodes, bool loaded) {
    for (int k = 0; k < nodes; k++)
        for (int j = 0; j < 6; j++) {
            model.v_constr[k][j] = k == 0;
            model.v_force[k][j] = 0.0;
        }
    for (double& a : model.v_acc)
        a = 0.0;
    if (!loaded)
        return;
    if (c == 0)
        model.v_force[1][2] = -1000.0;
    else if (c % 2)
        model.v_force[1 + c * (nodes - 2) / 20][c % 3] = 500.0;
    else
        model.v_acc[c % 6] = 0.5 * c;
}
