// modal_displacement: the elastic deflection of file node `node` in its six degrees of freedom
// TX..RZ (body frame) for the modal coordinates q[0..modes_a-1], in mode order:
// out[d] = sum over modes i ascending of (mode i's shape at the node in d) * q[i], each product and
// each sum rounded once (no fused multiply-add), starting from 0.0.
#include "results/results.h"

#include <cstddef>

void modal_displacement(const model_state& m, const double* q, int node, double out[6]) {
    const size_t c = 6 * static_cast<size_t>(node);
    double s[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Mode by mode; every s[d] adds in mode order.
    for (int i = 0; i < m.modes_a; i++) {
        const double qi = q[i];
        for (int d = 0; d < 6; d++)
            s[d] = s[d] + tmarker_mode(m, i, c + d) * qi;
    }
    for (int d = 0; d < 6; d++)
        out[d] = s[d];
}
