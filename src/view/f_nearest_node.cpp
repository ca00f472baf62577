// nearest_node: the file node whose marker (plot_nodes) is nearest to the graph point (x, y),
// when it lies within `within` graph units; the first in the list on a tie; -1 when none does
// or no model is loaded. The frame origin is no node of the file and is never found.
#include "model/model.h"
#include "view/view.h"

int nearest_node(double x, double y, double within) {
    if (model.memory_flag != 1 || !(within >= 0.0))
        return -1;
    const double* gx = model.plot_nodes[0].data();
    const double* gy = model.plot_nodes[1].data();
    int best = -1;
    double best_d2 = within * within;
    for (int k = 0; k < model.nodes_a - 1; k++) {
        const double dx = gx[k] - x, dy = gy[k] - y, d2 = dx * dx + dy * dy;
        if (d2 < best_d2 || (best < 0 && d2 == best_d2)) {
            best_d2 = d2;
            best = k;
        }
    }
    return best;
}
