// body_find_layout: the column layout of Gr or Ge, decided by its relation (sym(Gr_k) = J1_k,
// Ge = 2 Cr1): the layout in which it holds to 1e-6 of the largest entry. Either when both
// read the same matrix (nq = 1, or no entry other than 0) or both satisfy it; unknown when
// the relation cannot be tested or holds in neither.
#include "body/body.h"

int body_find_layout(const body_document& doc, int block) {
    const body_block& b = doc.block(block);
    if (!b.present)
        return BODY_LAYOUT_ABSENT;
    if (b.nq == 1)
        return BODY_LAYOUT_EITHER;
    bool nonzero = false;
    for (size_t n = 0; n < b.size(); n++)
        if (b.value(n) != 0.0)
            nonzero = true;
    if (!nonzero)
        return BODY_LAYOUT_EITHER;
    auto residual = block == BODY_GR ? body_gr_residual : body_ge_residual;
    double ra = 0.0, rb = 0.0;
    if (!residual(doc, BODY_LAYOUT_AXIS_BLOCKS, &ra) ||
        !residual(doc, BODY_LAYOUT_MODE_TRIPLES, &rb))
        return BODY_LAYOUT_UNKNOWN;
    const bool a = ra <= 1e-6, t = rb <= 1e-6;
    if (a && t)
        return BODY_LAYOUT_EITHER;
    if (a)
        return BODY_LAYOUT_AXIS_BLOCKS;
    if (t)
        return BODY_LAYOUT_MODE_TRIPLES;
    return BODY_LAYOUT_UNKNOWN;
}
