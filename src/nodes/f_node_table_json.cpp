// node_table_json: the file nodes of a model as the JSON document of velmora-report
// --list-nodes: "format" "velmora-nodes", "version" 1, "nodes" with one object a line,
// {"index", "name", "x", "y", "z"}, in file order. Numbers and names are written as in the
// results document (null for a value that is not finite, invalid UTF-8 replaced by U+FFFD).
// The document is handed out in pieces of some 64 KiB, so that a million nodes are never held
// as one text.
#include "export/export.h"
#include "nodes/nodes.h"

void node_table_json(const model_state& m, const report_sink& put) {
    std::string s = "{\n  \"format\": \"velmora-nodes\",\n  \"version\": 1,\n  \"nodes\": ";
    const int nodes = m.nodes_a - 1;
    if (nodes <= 0) {
        put(s + "[]\n}\n");
        return;
    }
    s += "[\n";
    static const char* const axis[3] = {", \"x\": ", ", \"y\": ", ", \"z\": "};
    for (int k = 0; k < nodes; k++) {
        s += "    {\"index\": " + std::to_string(k) + ", \"name\": ";
        json_string(&s,
                    static_cast<size_t>(k) < m.name_nodes.size() ? m.name_nodes[k] : std::string());
        for (int d = 0; d < 3; d++) {
            s += axis[d];
            json_number(&s, m.pos_nodes[d][k]);
        }
        s += k + 1 < nodes ? "},\n" : "}\n";
        if (s.size() >= NODE_TABLE_PIECE) {
            put(s);
            s.clear();
        }
    }
    put(s + "  ]\n}\n");
}

std::string node_table_json(const model_state& m) {
    std::string s;
    node_table_json(m, [&s](const std::string& piece) { s += piece; });
    return s;
}
