// main_node_label: the label of row k of the main panel's node list, which the reader and the
// node panel write for file node k; "" when the list holds no such row (a file whose reading
// stopped early leaves fewer rows than nodes).
#include "results/results.h"
#include "ui/ui.h"

std::string main_node_label(int k) {
    int count = 0;
    std::string label;
    if (GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &count) < 0 || k < 0 || k >= count)
        return label;
    GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
    return label;
}
