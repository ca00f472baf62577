// res_node_list (value changed): the node chosen in the results panel's node list becomes
// res_node (rows stand in node order, so the row index is the node index), and the six
// degree-of-freedom lists are rebuilt for it. Returns 0.
#include "results/results.h"
#include "ui/ui.h"

int res_node_list(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    int index = -1;
    GetCtrlIndex(model.res_pnl, RES_NODE_LIST, &index);
    if (index >= 0)
        model.res_node = index;
    res_limit(model.res_pnl, RES_LIMIT, EVENT_VAL_CHANGED, nullptr, 0, 0);
    return 0;
}
