// fill_tmarker: fills the frame rows of m_tmarker, which map the 3 frame translations and the 3
// small frame rotations to the six degrees of freedom of every file node (column 6k + j, TX..RZ):
// a node at r moves by t + theta x r. The mode rows of the transformation are the mode shapes
// themselves (tmarker_mode), read where they are used. Expects m_tmarker zero-filled with 6 rows
// of 6 (nodes_a - 1) entries.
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
}
