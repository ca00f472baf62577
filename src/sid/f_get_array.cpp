// get_array: stores one index line of a two-index block. Inputs: the line, the node index p
// and the destination code: 0 = phi of node p, 1 = psi of node p (direction 1 to 3, mode 1 to
// modes_a), 2 = Ct, 3 = Cr (mode, direction 1 to 3), 4 = Oe (mode, 1 to 6), 6 = Ke (mode,
// mode). Indices count from 1; lines outside those ranges are ignored. store_array stores an
// entry whose indices and value are read already.
#include "model/model.h"
#include "sid/sid.h"

static bool in(int k, int n) {
    return k >= 1 && k <= n;
}

void get_array(const char* line, int p, int code, const char* m0) {
    int i = 0, j = 0;
    get_indices(line, &i, &j, m0);
    store_array(i, j, get_float(line), p, code);
}

void store_array(int i, int j, double value, int p, int code) {
    if (model.memory_flag != 1)
        return; // no tables to store into
    const int modes = model.modes_a;
    switch (code) {
        case 0:
        case 1:
            if (in(i, 3) && in(j, modes) && p >= 0 && p < model.nodes_a) {
                table3_d& shapes = code == 0 ? model.phi_nodes : model.psi_nodes;
                shapes[i - 1][j - 1][p] = value;
            }
            break;
        case 2:
            if (in(i, modes) && in(j, 3))
                model.m_ct[i - 1][j - 1] = value;
            break;
        case 3:
            if (in(i, modes) && in(j, 3))
                model.m_cr[i - 1][j - 1] = value;
            break;
        case 4:
            if (in(i, modes) && in(j, 6))
                model.m_oe[i - 1][j - 1] = value;
            break;
        case 6:
            if (in(i, modes) && in(j, modes))
                model.m_ke[i - 1][j - 1] = value;
            break;
        default:
            break;
    }
}
