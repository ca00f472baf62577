// json_reactions: appends the "reactions" value of the results document: one object per
// Lagrange multiplier of the solution, in multiplier order, one line each:
// {"node": <name>, "index": k, "dof": "TX".."RZ", "value": v_sol[modes_a + 6 + p]}. The held
// degrees of freedom are those of the load case the solution was computed with (m.sol_case),
// by node and then TX..RZ, as the compute command numbered them.
#include "export/export.h"

#include <algorithm>

void json_reactions(std::string* out,
                    const model_state& m,
                    const std::vector<std::string>& names,
                    const std::string& indent) {
    static const char* const dofs[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    std::vector<const case_node_entry*> entries;
    for (const case_node_entry& e : m.sol_case.nodes)
        entries.push_back(&e);
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const case_node_entry* a, const case_node_entry* b) { return a->node < b->node; });
    size_t p = static_cast<size_t>(m.modes_a) + 6;
    bool first = true;
    for (const case_node_entry* e : entries)
        for (int j = 0; j < 6 && p < m.v_sol.size(); j++) {
            if (e->hold[j] != 1)
                continue;
            out->append(first ? "[\n" : ",\n");
            first = false;
            const size_t k = static_cast<size_t>(e->node);
            out->append(indent + "  {\"node\": ");
            json_string(out, k < names.size() ? names[k] : std::string());
            out->append(", \"index\": " + std::to_string(e->node) + ", \"dof\": \"" + dofs[j] +
                        "\", \"value\": ");
            json_number(out, m.v_sol[p++]);
            out->push_back('}');
        }
    out->append(first ? "[]" : "\n" + indent + "]");
}
