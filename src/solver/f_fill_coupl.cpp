// fill_coupl: fills m_coupl ((modes_a + 6) x 12, zero-filled), the coupling of the generalised
// coordinates to v_acc (ddX..ddGAMMA, the squares and products of the angular velocities):
// rows 0..5 the negative rigid mass matrix and the quadratic-velocity loads from body_mass,
// m_dcm and m_inertia; the modal rows -Ct, -Cr and -Oe.
#include "solver/solver.h"

void fill_coupl() {
    table_d& c = model.m_coupl;
    const double m = model.body_mass;
    const double d0 = model.m_dcm[0], d1 = model.m_dcm[1], d2 = model.m_dcm[2];
    const double(&j)[3][3] = model.m_inertia;

    c[0][0] = -m;
    c[0][4] = -d2;
    c[0][5] = d1;
    c[0][7] = d0;
    c[0][8] = d0;
    c[0][9] = -d1;
    c[0][11] = -d2;

    c[1][1] = -m;
    c[1][3] = d2;
    c[1][5] = -d0;
    c[1][6] = d1;
    c[1][8] = d1;
    c[1][9] = -d0;
    c[1][10] = -d2;

    c[2][2] = -m;
    c[2][3] = -d1;
    c[2][4] = d0;
    c[2][6] = d2;
    c[2][7] = d2;
    c[2][10] = -d1;
    c[2][11] = -d0;

    c[3][1] = d2;
    c[3][2] = -d1;
    c[3][3] = -j[0][0];
    c[3][4] = -j[0][1];
    c[3][5] = -j[0][2];
    c[3][7] = -j[1][2];
    c[3][8] = j[1][2];
    c[3][9] = -j[0][2];
    c[3][10] = j[1][1] - j[2][2];
    c[3][11] = j[0][1];

    c[4][0] = -d2;
    c[4][2] = d0;
    c[4][3] = -j[1][0];
    c[4][4] = -j[1][1];
    c[4][5] = -j[1][2];
    c[4][6] = j[0][2];
    c[4][8] = -j[0][2];
    c[4][9] = j[1][2];
    c[4][10] = -j[0][1];
    c[4][11] = j[2][2] - j[0][0];

    c[5][0] = d1;
    c[5][1] = -d0;
    c[5][3] = -j[2][0];
    c[5][4] = -j[2][1];
    c[5][5] = -j[2][2];
    c[5][6] = -j[0][1];
    c[5][7] = j[0][1];
    c[5][9] = j[0][0] - j[1][1];
    c[5][10] = j[0][2];
    c[5][11] = -j[1][2];

    for (int i = 0; i < model.modes_a; i++) {
        for (int k = 0; k < 3; k++) {
            c[6 + i][k] = -model.m_ct[i][k];
            c[6 + i][3 + k] = -model.m_cr[i][k];
        }
        for (int k = 0; k < 6; k++)
            c[6 + i][6 + k] = -model.m_oe[i][k];
    }
}
