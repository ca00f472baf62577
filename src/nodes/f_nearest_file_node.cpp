// nearest_file_node: the file node nearest to a point p, by the squared distance
// (x - px)^2 + (y - py)^2 + (z - pz)^2 summed in that order; among equal distances the lower
// index. -1 when there is no file node or no node's distance is a number.
#include "nodes/nodes.h"

int nearest_file_node(const model_state& m, const double p[3]) {
    int best = -1;
    double best_d = 0.0;
    for (int k = 0; k + 1 < m.nodes_a; k++) {
        double d = 0.0;
        for (int a = 0; a < 3; a++) {
            const double e = m.pos_nodes[a][k] - p[a];
            d += e * e;
        }
        if (d == d && (best < 0 || d < best_d)) {
            best = k;
            best_d = d;
        }
    }
    return best;
}
