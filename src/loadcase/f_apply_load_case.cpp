// apply_load_case: makes the loaded model's load case exactly `lc`, entered through the panels
// as a user would: for every node that the case names or that holds something now, the node
// panel is opened on it, its boxes and numerics set (free and unloaded where the case says
// nothing) and done pressed; then the acceleration panel is set and done. The node list rows,
// the motion indicators and v_acc follow; the node selection is put back as it was.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

#include <vector>

static const int hold_ctrls[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};
static const int load_ctrls[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};
static const int acc_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,   ACC_DD_ALPHA, ACC_DD_BETA,
                                 ACC_DD_GAMMA, ACC_D_ALPHA, ACC_D_BETA, ACC_D_GAMMA};

static bool has_entries(int k) {
    for (int j = 0; j < 6; j++)
        if (model.v_constr[k][j] == 1 || model.v_force[k][j] != 0.0)
            return true;
    return false;
}

static void enter_node(int k, const case_node_entry* e) {
    const int main = model.main_pnl;
    SetCtrlIndex(main, MAIN_NODE_LIST, k);
    click_node_list(main, MAIN_NODE_LIST, EVENT_VAL_CHANGED, nullptr, 0, 0);
    click_node_list(main, MAIN_NODE_LIST, EVENT_RIGHT_CLICK, nullptr, 0, 0);
    for (int j = 0; j < 6; j++) {
        SetCtrlVal(model.node_pnl, hold_ctrls[j], e ? e->hold[j] : 0);
        SetCtrlVal(model.node_pnl, load_ctrls[j], e ? e->load[j] : 0.0);
    }
    node_done(model.node_pnl, NODE_DONE, EVENT_COMMIT, nullptr, 0, 0);
}

void apply_load_case(const load_case& lc) {
    if (model.memory_flag != 1)
        return;
    const int file_nodes = model.nodes_a - 1;
    std::vector<const case_node_entry*> entry(file_nodes, nullptr);
    for (const case_node_entry& e : lc.nodes)
        if (e.node >= 0 && e.node < file_nodes)
            entry[e.node] = &e;

    int selected = 0;
    GetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, &selected);
    for (int k = 0; k < file_nodes; k++)
        if (entry[k] || has_entries(k))
            enter_node(k, entry[k]);
    if (selected >= 0 && selected < file_nodes) {
        SetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, selected);
        click_node_list(model.main_pnl, MAIN_NODE_LIST, EVENT_VAL_CHANGED, nullptr, 0, 0);
    }

    set_acc(model.main_pnl, MAIN_SET_ACC, EVENT_COMMIT, nullptr, 0, 0);
    for (int i = 0; i < 9; i++)
        SetCtrlVal(model.acc_pnl, acc_ctrls[i], lc.motion[i]);
    acc_done(model.acc_pnl, ACC_DONE, EVENT_COMMIT, nullptr, 0, 0);

    // A new load case makes an earlier solution out of date, also when no node was touched.
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 1);
}
