// deflection_colors: for mode m at amplitude a, the colour of each slot by the magnitude of its
// deflection, |a| times the length of the node's translational shape: the colour scale's
// (scale_color) share of it between the smallest (*low) and the largest (*high) over the file
// nodes; the frame's origin black. Every node at the low end when they all deflect alike. The
// tables must hold mode m (the animation checks that first).
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cmath>

void deflection_colors(int m, double a, std::vector<int>* colors, double* low, double* high) {
    const int slots = model.nodes_a, nodes = slots - 1;
    std::vector<double> size(nodes > 0 ? nodes : 0);
    double lo = 0.0, hi = 0.0;
    for (int k = 0; k < nodes; k++) {
        const double x = model.phi_nodes[0][m][k], y = model.phi_nodes[1][m][k],
                     z = model.phi_nodes[2][m][k];
        size[k] = std::fabs(a) * std::sqrt(x * x + y * y + z * z);
        lo = k == 0 ? size[k] : std::fmin(lo, size[k]);
        hi = k == 0 ? size[k] : std::fmax(hi, size[k]);
    }
    colors->assign(slots > 0 ? slots : 0, 0x000000);
    const double range = hi - lo;
    for (int k = 0; k < nodes; k++)
        (*colors)[k] = scale_color(range > 0.0 ? (size[k] - lo) / range : 0.0);
    *low = lo;
    *high = hi;
}
