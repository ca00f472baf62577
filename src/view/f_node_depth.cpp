// node_depth: how far each slot (file nodes and the frame's origin) lies from the viewer in the
// view now, as a share of the file nodes' depth range: 0 for the nearest file node, 1 for the
// farthest (the origin clamped to 0 .. 1). The view turns the body's frame by m_rot with z
// reversed; the third axis of that turn points away from the viewer. From the undeflected
// positions. False, with *depth emptied, when there is no model or every file node lies at the
// same depth (a plane seen face on): nothing to cue then.
#include "model/model.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

bool node_depth(std::vector<double>* depth) {
    depth->clear();
    const int slots = model.nodes_a, nodes = slots - 1;
    if (model.memory_flag != 1 || nodes < 1 || model.pos_nodes.size() < 3)
        return false;
    const double(&r)[3][3] = model.m_rot;
    const double* px = model.pos_nodes[0].data();
    const double* py = model.pos_nodes[1].data();
    const double* pz = model.pos_nodes[2].data();
    depth->resize(slots);
    double* d = depth->data();
    double lo = 0.0, hi = 0.0, extent = 0.0;
    for (int k = 0; k < slots; k++) {
        d[k] = r[0][2] * px[k] + r[1][2] * py[k] - r[2][2] * pz[k];
        if (k < nodes) {
            lo = k == 0 ? d[k] : std::fmin(lo, d[k]);
            hi = k == 0 ? d[k] : std::fmax(hi, d[k]);
            extent = std::fmax(extent, std::fabs(px[k]) + std::fabs(py[k]) + std::fabs(pz[k]));
        }
    }
    // Rounding leaves a face-on plane a few ulps deep: that is no depth.
    if (!(hi - lo > 1e-9 * extent) || !std::isfinite(hi - lo)) {
        depth->clear();
        return false;
    }
    for (int k = 0; k < slots; k++)
        d[k] = std::min(1.0, std::max(0.0, (d[k] - lo) / (hi - lo)));
    return true;
}
