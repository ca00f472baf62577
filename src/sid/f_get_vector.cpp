// get_vector: stores one index line of a one-column block. Inputs: the line, the node index
// p and the destination code: 0 = position of node p (pos_nodes, direction 1 to 3, and the
// graph's x and y in plot_nodes, directions 1 and 2), 1 = mdCM (1 to 3), 2 = J (1 to 6, the six
// entries of the symmetric inertia tensor, off-diagonal ones written with their mirror). Lines
// outside those ranges are ignored.
#include "model/model.h"
#include "sid/sid.h"

void get_vector(const char* line, int p, int code, const char* m0) {
    int i = 0, j = 0;
    get_indices(line, &i, &j, m0);
    store_vector(i, get_float(line), p, code);
}

void store_vector(int i, double value, int p, int code) {
    if (model.memory_flag != 1)
        return; // no tables to store into
    switch (code) {
        case 0:
            if (i >= 1 && i <= 3 && p >= 0 && p < model.nodes_a) {
                model.pos_nodes[i - 1][p] = value;
                if (i <= 2)
                    model.plot_nodes[i - 1][p] = value;
            }
            break;
        case 1:
            if (i >= 1 && i <= 3)
                model.m_dcm[i - 1] = value;
            break;
        case 2: {
            // first index 1..6 -> entries [0][0], [1][1], [2][2], [0][1], [0][2], [1][2]
            static const int row[6] = {0, 1, 2, 0, 0, 1};
            static const int col[6] = {0, 1, 2, 1, 2, 2};
            if (i >= 1 && i <= 6) {
                model.m_inertia[row[i - 1]][col[i - 1]] = value;
                model.m_inertia[col[i - 1]][row[i - 1]] = value;
            }
            break;
        }
        default:
            break;
    }
}
