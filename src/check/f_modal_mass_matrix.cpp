// modal_mass_matrix: Me of the file (its structure code honoured), the identity when the file
// holds none or was not read; whether it is the identity to 1e-9 of its largest entry.
#include "check/check.h"

#include <cmath>

bool modal_mass_matrix(const check_document& d, int modes, std::vector<double>* me) {
    const size_t n = (size_t)modes;
    const body_block* b = d.read ? &d.doc.block(BODY_ME) : nullptr;
    if (b && b->present && b->nrow == modes && b->ncol == modes)
        *me = b->m0_dense();
    else {
        me->assign(n * n, 0.0);
        for (size_t i = 0; i < n; i++)
            (*me)[i * n + i] = 1.0;
        return true;
    }
    double largest = 0.0, off = 0.0;
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            const double v = (*me)[i * n + j];
            largest = std::fmax(largest, std::fabs(v));
            off = std::fmax(off, std::fabs(v - (i == j ? 1.0 : 0.0)));
            if (!std::isfinite(v))
                return false;
        }
    return off <= 1e-9 * largest;
}
