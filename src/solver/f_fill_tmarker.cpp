// fill_tmarker: fills m_tmarker, which maps the generalised coordinates (3 frame translations,
// 3 small frame rotations, then the modes) to the six degrees of freedom of every file node
// (column 6k + j, TX..RZ): a node at r moves by t + theta x r and by its mode shapes.
// Expects m_tmarker zero-filled with modes_a + 6 rows of 6 (nodes_a - 1) entries.
#include "solver/solver.h"

void fill_tmarker() {
    const int n_r = model.nodes_a - 1;
    table_d& t = model.m_tmarker;
    for (int k = 0; k < n_r; k++)
        for (int r = 0; r < 6; r++)
            t[r][6 * k + r] = 1.0;
    for (int k = 0; k < n_r; k++) {
        const double x = model.pos_nodes[0][k];
        const double y = model.pos_nodes[1][k];
        const double z = model.pos_nodes[2][k];
        const int c = 6 * k;
        t[3][c + 1] = -z;
        t[3][c + 2] = y;
        t[4][c] = z;
        t[4][c + 2] = -x;
        t[5][c] = -y;
        t[5][c + 1] = x;
    }
    // Mode by mode, so that each row and each mode shape is walked along its length.
    for (int i = 0; i < model.modes_a; i++) {
        double* row = t[6 + i].data();
        for (int j = 0; j < 3; j++) {
            const double* phi = model.phi_nodes[j][i].data();
            const double* psi = model.psi_nodes[j][i].data();
            for (int k = 0; k < n_r; k++) {
                row[6 * k + j] = phi[k];
                row[6 * k + 3 + j] = psi[k];
            }
        }
    }
}
