// fill_amat: fills the system matrix m_amat (N x N, zero-filled): the modal stiffness Ke in the
// modal block, then for every held degree of freedom (nodes ascending, TX..RZ within a node,
// numbered p = 0, 1, ... as met) the column and the row modes_a + 6 + p with minus the
// column of the degree-of-freedom transformation (frame rows from the positions, then the mode
// shapes) at that degree of freedom. The frame block and the multiplier block stay 0.
#include "solver/solver.h"

void fill_amat() {
    const int n_r = model.nodes_a - 1;
    const int n_g = model.modes_a + 6;
    table_d& a = model.m_amat;
    for (int i = 0; i < model.modes_a; i++)
        for (int l = 0; l < model.modes_a; l++)
            a[6 + i][6 + l] = model.m_ke[i][l];
    int q = n_g;
    for (int k = 0; k < n_r; k++)
        for (int j = 0; j < 6; j++) {
            if (model.v_constr[k][j] != 1)
                continue;
            const int c = 6 * k + j;
            for (int m = 0; m < n_g; m++) {
                const double v = -1.0 * tmarker_entry(model, m, c);
                a[m][q] = v;
                a[q][m] = v;
            }
            q++;
        }
}
