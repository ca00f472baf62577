// build_hmat: the right-hand side v_hmat. For each generalised coordinate r (frame and modes)
// the nodal loads through row r of the degree-of-freedom transformation (a frame row from the
// node positions or a mode's shapes), then the frame motion v_acc through row r of
// m_coupl, summed term by term in increasing index into one accumulator that starts at 0.
// The multiplier entries stay 0: a held degree of freedom does not move.
//
// Nodes without loads are passed over a page of the load table at a time where that changes
// no bit: a term 0 * v is +0 or -0 for a finite v, and adding a zero leaves the accumulator as
// it is, because the accumulator, starting at +0, is never -0 (a sum is -0 only when both of its
// terms are). So a page of nodes whose load rows were never set is skipped when every value its
// terms would take from the transformation is finite; otherwise (an infinite or NaN shape or
// position, whose product with 0 is NaN) its terms are summed as they stand.
#include "solver/solver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Whether v[first .. last) holds only finite values (no branch per entry: the loop vectorises).
bool all_finite(const double* v, size_t first, size_t last) {
    unsigned bad = 0;
    for (size_t k = first; k < last; k++) {
        uint64_t b;
        std::memcpy(&b, v + k, sizeof b);
        bad |= ((b >> 52) & 0x7FF) == 0x7FF;
    }
    return bad == 0;
}

} // namespace

void build_hmat() {
    const size_t n_r = static_cast<size_t>(model.nodes_a - 1);
    const int n_g = model.modes_a + 6;
    // per page of nodes without loads, whether its positions are finite: frame rows 3..5 take
    // their lever arms from them (tested once for the three)
    std::vector<char> positions_finite((n_r + node_rows_page - 1) / node_rows_page, 0);
    for (size_t first = 0; first < n_r; first += node_rows_page) {
        const size_t last = std::min(first + node_rows_page, n_r);
        if (!model.v_force.page_made(first))
            positions_finite[first / node_rows_page] =
                all_finite(model.pos_nodes[0].data(), first, last) &&
                all_finite(model.pos_nodes[1].data(), first, last) &&
                all_finite(model.pos_nodes[2].data(), first, last);
    }
    for (int r = 0; r < n_g; r++) {
        const double* cp = model.m_coupl[r].data();
        // a mode row's values at node k, degree of freedom j, are the mode's shapes (a frame
        // row's are 1 and 0 in rows 0..2, and the positions' lever arms in rows 3..5)
        const double* from[6] = {};
        if (r >= 6)
            for (int j = 0; j < 3; j++) {
                from[j] = model.phi_nodes[j][r - 6].data();
                from[3 + j] = model.psi_nodes[j][r - 6].data();
            }
        double s = 0.0;
        for (size_t first = 0; first < n_r; first += node_rows_page) {
            const size_t last = std::min(first + node_rows_page, n_r);
            if (!model.v_force.page_made(first)) {
                bool finite = true;
                if (r >= 6)
                    for (int j = 0; j < 6 && finite; j++)
                        finite = all_finite(from[j], first, last);
                else if (r >= 3)
                    finite = positions_finite[first / node_rows_page] != 0;
                if (finite)
                    continue;
            }
            if (r < 6) {
                for (size_t c = 6 * first; c < 6 * last; c++)
                    s = s + model.v_force[c / 6][c % 6] * tmarker_frame(model, r, c);
            } else {
                // Column 6k + j of a mode row is the mode's shape at node k: the same terms in
                // the same order, node by node and TX..RZ within a node.
                for (size_t k = first; k < last; k++) {
                    const double* f = model.v_force.row_data(k);
                    for (int j = 0; j < 6; j++)
                        s = s + f[j] * from[j][k];
                }
            }
        }
        for (int k = 0; k < 12; k++)
            s = s + cp[k] * model.v_acc[k];
        model.v_hmat[r] = s;
    }
}
