// click_node_list: callback of the main panel's node list. Event 2 (the current row changed):
// selected_node becomes the current row's index and the structure is redrawn (display_view:
// the node left in black, the node selected in red and larger). Event 5 (right click): the
// node panel opens for selected_node, whichever row was clicked, as a modal dialog over the
// dimmed main panel, and the results command is dimmed since the load case may now change.
// Event 4 (a double click, on the row that is then current): the same. Other events: nothing.
// Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <new>

static const int force_ctrls[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};
static const int constr_ctrls[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};

// A file node of the loaded model (the frame origin, index nodes_a-1, is never listed).
static bool is_file_node(int k) {
    return model.memory_flag == 1 && k >= 0 && k < model.nodes_a - 1;
}

static void select_node() {
    int index = -1;
    GetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, &index);
    if (!is_file_node(index))
        return; // an empty list has no current row
    model.selected_node = index;
    display_view();
}

static void open_node_panel() {
    int rows = 0;
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &rows);
    int k = model.selected_node;
    if (!is_file_node(k) || k >= rows)
        return;
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 1);
    std::string label;
    GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
    SetCtrlVal(model.node_pnl, NODE_NAME, node_title(label));
    for (int j = 0; j < 6; j++)
        SetCtrlVal(model.node_pnl, force_ctrls[j], model.v_force[k][j]);
    for (int j = 0; j < 6; j++)
        SetCtrlVal(model.node_pnl, constr_ctrls[j], model.v_constr[k][j]);
    SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 1);
    DisplayPanel(model.node_pnl);
    SetActiveCtrl(model.node_pnl, NODE_FOCUS);
    SetActivePanel(model.node_pnl);
}

int click_node_list(int, int, int event, void*, int, int) {
    try {
        if (event == EVENT_VAL_CHANGED)
            select_node();
        else if (event == EVENT_RIGHT_CLICK || event == EVENT_DOUBLE_CLICK)
            open_node_panel();
    } catch (const std::bad_alloc&) {
        // Only a row label is copied here; without memory for it the panel stays closed.
    }
    return 0;
}
