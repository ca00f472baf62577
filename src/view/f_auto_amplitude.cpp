// auto_amplitude: the amplitude at which mode m's largest translational deflection (over the
// file nodes) is 10 % of the body's size, the longest edge of the box of the file nodes'
// positions. 0 when the mode does not move them or the body has no extent (the amplitude is
// then left as it is). The tables must hold mode m (the animation checks that first).
#include "model/model.h"
#include "view/view.h"

#include <cmath>

double auto_amplitude(int m) {
    const int nodes = model.nodes_a - 1; // without the frame's origin
    if (nodes < 1)
        return 0.0;
    double lo[3], hi[3], largest = 0.0;
    for (int d = 0; d < 3; d++)
        lo[d] = hi[d] = model.pos_nodes[d][0];
    for (int k = 0; k < nodes; k++) {
        double sq = 0.0;
        for (int d = 0; d < 3; d++) {
            lo[d] = std::fmin(lo[d], model.pos_nodes[d][k]);
            hi[d] = std::fmax(hi[d], model.pos_nodes[d][k]);
            sq += model.phi_nodes[d][m][k] * model.phi_nodes[d][m][k];
        }
        largest = std::fmax(largest, std::sqrt(sq));
    }
    const double size = std::fmax(hi[0] - lo[0], std::fmax(hi[1] - lo[1], hi[2] - lo[2]));
    if (!(largest > 0.0) || !(size > 0.0) || !std::isfinite(size / largest))
        return 0.0;
    return 0.1 * size / largest;
}
