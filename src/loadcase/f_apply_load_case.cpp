// apply_load_case: makes the loaded model's load case exactly `lc`. Every node that the case
// names or that holds or carries something now gets what the node panel's done would store for
// it (store_node_case: free and unloaded where the case says nothing), and the motion what the
// acceleration panel's done would store (store_motion), so rows, v_constr, v_force, v_acc and
// indicators are those of entering the case by hand. No panel is opened: a case of thousands of
// nodes is applied at once, and the structure is redrawn once at the end, with the node
// selection as it was.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

static bool has_entries(int k) {
    for (int j = 0; j < 6; j++)
        if (model.v_constr[k][j] == 1 || model.v_force[k][j] != 0.0)
            return true;
    return false;
}

void apply_load_case(const load_case& lc) {
    if (model.memory_flag != 1)
        return;
    const int file_nodes = model.nodes_a - 1;
    // The case's entries by node (the last for a node named twice), in node order: a case of a
    // few nodes of a million-node body needs no table of every node.
    std::vector<std::pair<int, const case_node_entry*>> named;
    for (const case_node_entry& e : lc.nodes)
        if (e.node >= 0 && e.node < file_nodes)
            named.emplace_back(e.node, &e);
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next = 0;
    auto entry_of = [&](int k) -> const case_node_entry* {
        const case_node_entry* e = nullptr;
        for (; next < named.size() && named[next].first <= k; next++)
            if (named[next].first == k)
                e = named[next].second;
        return e;
    };

    int selected = -1, rows = 0;
    GetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, &selected);
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &rows);
    static const int free_hold[6] = {0, 0, 0, 0, 0, 0};
    static const double no_load[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < file_nodes && k < rows; k++) {
        const case_node_entry* entry = entry_of(k);
        if (!entry && !has_entries(k))
            continue;
        try {
            store_node_case(k, entry ? entry->hold : free_hold, entry ? entry->load : no_load);
        } catch (const std::bad_alloc&) {
            // As after a done without memory for the row: the node keeps its former entries.
        }
    }
    if (selected >= 0 && selected < file_nodes) {
        SetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, selected);
        model.selected_node = selected;
    }
    store_motion(lc.motion);
    display_view();

    // A new load case makes an earlier solution out of date, also when no node was touched.
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 1);
}
