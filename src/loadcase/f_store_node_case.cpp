// store_node_case: makes node k hold constr[0..5] (TX..RZ; non-zero is held, stored as 1) and
// carry force[0..5] (FX..LZ; -0.0 is stored as 0.0) and rewrites its row of the main panel's
// node list in place from its title, position, holds and loads. The row is built before the
// model changes, so a lack of memory (std::bad_alloc) leaves both as they were. The list's
// current row is not moved, and the row stays shown or hidden by the list's filter.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

void store_node_case(int k, const int constr[6], const double force[6]) {
    int held[6];
    double load[6];
    for (int j = 0; j < 6; j++) {
        held[j] = constr[j] != 0 ? 1 : 0;
        load[j] = force[j] != 0.0 ? force[j] : 0.0;
    }
    std::string label;
    GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
    std::string row = node_row_text(label, model.pos_nodes[0][k], model.pos_nodes[1][k],
                                    model.pos_nodes[2][k], held, load);
    for (int j = 0; j < 6; j++) {
        model.v_constr[k][j] = held[j];
        model.v_force[k][j] = load[j];
    }
    ReplaceListItem(model.main_pnl, MAIN_NODE_LIST, k, row.c_str(), k);
}
