// file_nodes_in_box: the file nodes whose position lies inside the box lo..hi in every
// direction, bounds included (lo[a] <= x_a <= hi[a]), in index order. A position that is not
// a number lies in no box.
#include "nodes/nodes.h"

std::vector<int> file_nodes_in_box(const model_state& m, const double lo[3], const double hi[3]) {
    std::vector<int> out;
    for (int k = 0; k + 1 < m.nodes_a; k++) {
        bool in = true;
        for (int a = 0; a < 3 && in; a++)
            in = lo[a] <= m.pos_nodes[a][k] && m.pos_nodes[a][k] <= hi[a];
        if (in)
            out.push_back(k);
    }
    return out;
}
