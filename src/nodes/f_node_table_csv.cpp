// node_table_csv: the file nodes of a model as a CSV table "index,name,x,y,z", one row per
// file node in file order, rows ending with "\n". Names are made valid UTF-8 and quoted where
// they hold a comma, a quote or a line end; numbers are the shortest text that reads back to
// the same double, as in the results' CSV table, and empty when not finite. The table is
// handed out in pieces of some 64 KiB, so that a million nodes are never held as one text.
#include "export/export.h"
#include "nodes/nodes.h"

#include <cmath>

void node_table_csv(const model_state& m, const report_sink& put) {
    std::string s = "index,name,x,y,z\n";
    const int nodes = m.nodes_a - 1;
    for (int k = 0; k < nodes; k++) {
        s += std::to_string(k) + ",";
        csv_field(&s, valid_utf8(static_cast<size_t>(k) < m.name_nodes.size() ? m.name_nodes[k]
                                                                              : std::string()));
        for (int d = 0; d < 3; d++) {
            s += ",";
            const double v = m.pos_nodes[d][k];
            if (std::isfinite(v))
                json_number(&s, v);
        }
        s += "\n";
        if (s.size() >= NODE_TABLE_PIECE) {
            put(s);
            s.clear();
        }
    }
    put(s);
}

std::string node_table_csv(const model_state& m) {
    std::string s;
    node_table_csv(m, [&s](const std::string& piece) { s += piece; });
    return s;
}
