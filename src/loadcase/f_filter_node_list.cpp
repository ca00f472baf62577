// filter_node_list: callback of the node list's filter field. On a changed text (event 2) the
// main panel's node list shows only the nodes whose names contain it (node_filter_rows, case
// of ASCII letters ignored); an empty field shows every node. The rows, their indices and the
// selection stay as they are, so every command goes on naming a node by its index. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

#include <new>

int filter_node_list(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    std::string text;
    GetCtrlVal(panel, control, &text);
    try {
        if (text.empty() || model.memory_flag != 1) {
            SetListFilter(model.main_pnl, MAIN_NODE_LIST, nullptr);
            return 0;
        }
        std::vector<int> rows = node_filter_rows(model.name_nodes, text);
        int count = 0;
        GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &count);
        while (!rows.empty() && rows.back() >= count)
            rows.pop_back(); // a name without its row (a read that stopped) is not listed
        SetListFilter(model.main_pnl, MAIN_NODE_LIST, &rows);
    } catch (const std::bad_alloc&) {
        // Without room for the indices the list stays as it was.
    }
    return 0;
}
