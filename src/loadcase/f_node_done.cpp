// node_done: commit of the node panel's done button. Stores the six check boxes into
// v_constr[selected_node] (1 held, 0 free) and the six numerics into v_force[selected_node]
// and rewrites the node's list row from its title with the position part, the held degrees of
// freedom and the non-zero loads (store_node_case; the row stays current), closes the panel,
// makes the main panel usable and active again and redraws the selection. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

#include <new>

static void store_node(int k) {
    static const int constr_ctrls[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};
    static const int force_ctrls[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};
    int constr[6];
    double force[6];
    for (int j = 0; j < 6; j++) {
        constr[j] = 0;
        GetCtrlVal(model.node_pnl, constr_ctrls[j], &constr[j]);
    }
    for (int j = 0; j < 6; j++) {
        force[j] = 0.0;
        GetCtrlVal(model.node_pnl, force_ctrls[j], &force[j]);
    }
    store_node_case(k, constr, force);
    SetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, k);
}

int node_done(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    int k = model.selected_node;
    int rows = 0;
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &rows);
    bool stored = false;
    if (model.memory_flag == 1 && k >= 0 && k < model.nodes_a - 1 && k < rows) {
        try {
            store_node(k);
            stored = true;
        } catch (const std::bad_alloc&) {
            // The panel is closed all the same: the node keeps its former values and row.
        }
    }
    // Closing the panel is what cancel does: main panel usable and active, node panel hidden.
    node_cancel(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    if (stored)
        click_node_list(panel, control, EVENT_VAL_CHANGED, nullptr, 0, 0);
    return 0;
}
