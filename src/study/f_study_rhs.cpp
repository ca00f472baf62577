// study_rhs: the right-hand side of one case, the same sums as build_hmat: for each frame and
// modal row r the loads through row r of the degree-of-freedom transformation (tmarker_entry), then
// v_acc through m_coupl row r, into one accumulator from 0 in increasing index. A zero load adds a
// product of +-0, which leaves the accumulator as it is (it starts at +0 and is never -0), so only
// the case's non-zero loads are summed, unless some entry of it is not finite (0 times it would
// count). The multiplier entries are 0.
#include "study/study.h"

void study_rhs(const study_state& s, const case_input& c, row_d* b) {
    const int n_c = 6 * (model.nodes_a - 1);
    b->assign(s.n_g + c.held.size(), 0.0);
    for (int r = 0; r < s.n_g; r++) {
        double sum = 0.0;
        if (s.tmarker_finite) {
            for (const auto& load : c.loads)
                sum = sum + load.second * tmarker_entry(model, r, load.first);
        } else {
            size_t next = 0;
            for (int col = 0; col < n_c; col++) {
                double v = 0.0;
                if (next < c.loads.size() && c.loads[next].first == col)
                    v = c.loads[next++].second;
                sum = sum + v * tmarker_entry(model, r, col);
            }
        }
        for (int k = 0; k < 12; k++)
            sum = sum + s.coupl[r][k] * c.acc[k];
        (*b)[r] = sum;
    }
}
