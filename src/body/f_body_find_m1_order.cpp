// body_find_m1_order: the order in which the file writes the indices of first-order entries,
// while they are still as written: the only order their indices fit, else the order in which
// the relations that tell them apart hold to 1e-6 (origin m1 = phi, AP m1 = skew(psi), mdCM
// m1 = Ct). Either when every entry reads the same in both orders or both satisfy the
// relations; unknown when the entries differ by order and nothing tells it.
#include "body/body.h"

int body_find_m1_order(const body_document& d) {
    if (d.m1_entries == 0)
        return BODY_M1_NONE;
    if (d.m1_order_possible[0] != d.m1_order_possible[1])
        return d.m1_order_possible[0] ? BODY_M1_ROW_MODE_COLUMN : BODY_M1_ROW_COLUMN_MODE;
    bool tested = false, good[2] = {true, true};
    for (int ord = 0; ord < 2; ord++) {
        for (const body_node_relation* s : {&d.origin_phi, &d.ap_psi})
            if (s->tested[ord]) {
                tested = true;
                const double r = s->scale[ord] > 0.0 ? s->diff[ord] / s->scale[ord] : 0.0;
                good[ord] = good[ord] && r <= 1e-6;
            }
        double r = 0.0;
        if (body_mdcm_residual(d, ord, &r)) {
            tested = true;
            good[ord] = good[ord] && r <= 1e-6;
        }
    }
    if (d.m1_symmetric || (tested && good[0] && good[1]))
        return BODY_M1_EITHER;
    if (!tested)
        return BODY_M1_UNKNOWN;
    if (good[0] != good[1])
        return good[0] ? BODY_M1_ROW_MODE_COLUMN : BODY_M1_ROW_COLUMN_MODE;
    return BODY_M1_UNKNOWN;
}
