// body_relations: the six relations between blocks that a sound file satisfies, each with its
// largest residual relative to the largest entry involved, or not tested when a block is
// absent or its first-order side has no entries. Gr and Ge are read in the layout found, the
// better of the two where it is unknown or either.
#include "body/body.h"

#include <cmath>

static double rel(double diff, double scale) {
    return scale > 0.0 ? diff / scale : 0.0;
}

std::vector<body_relation> body_relations(const body_document& d) {
    std::vector<body_relation> out;
    const int ord = d.dialect.m1_order == BODY_M1_ROW_COLUMN_MODE ? 1 : 0;
    for (const auto& [name, s] :
         {std::pair<const char*, const body_node_relation*>{"origin m1 = phi", &d.origin_phi},
          {"AP m1 = skew(psi)", &d.ap_psi}})
        out.push_back({name, s->tested[ord], rel(s->diff[ord], s->scale[ord])});

    body_relation md{"mdCM m1 = Ct", false, 0.0};
    md.tested = body_mdcm_residual(d, 0, &md.residual);
    const body_block &j = d.block(BODY_J), &oe = d.block(BODY_OE);
    out.push_back(md);

    for (int block : {BODY_GR, BODY_GE}) {
        const int layout = block == BODY_GR ? d.dialect.gr_layout : d.dialect.ge_layout;
        auto residual = block == BODY_GR ? body_gr_residual : body_ge_residual;
        body_relation r{block == BODY_GR ? "sym(Gr_k) = J1_k" : "Ge = 2 Cr1", false, 0.0};
        if (layout == BODY_LAYOUT_AXIS_BLOCKS || layout == BODY_LAYOUT_MODE_TRIPLES)
            r.tested = residual(d, layout, &r.residual);
        else {
            double a = 0.0, b = 0.0;
            if (residual(d, BODY_LAYOUT_AXIS_BLOCKS, &a) &&
                residual(d, BODY_LAYOUT_MODE_TRIPLES, &b))
                r = {r.name, true, std::fmin(a, b)};
        }
        out.push_back(r);
    }

    body_relation o{"Oe0 from J1", false, 0.0};
    if (oe.present && j.present && j.m1_count() > 0) {
        const int nq = oe.nq;
        const std::vector<double> j1 = j.m1_dense(), o0 = oe.m0_dense();
        // Oe columns xx, yy, zz, xy, yz, xz against J1 rows xx, yy, zz, xy, xz, yz
        const int row[6] = {1, 2, 3, 4, 6, 5};
        const double f[6] = {-0.5, -0.5, -0.5, -1.0, -1.0, -1.0};
        double diff = 0.0, scale = 0.0;
        for (int a = 0; a < nq; a++)
            for (int c = 0; c < 6; c++) {
                const double x = o0[(size_t)a * 6 + c],
                             y = f[c] * j1[(size_t)(row[c] - 1) * nq + a];
                diff = std::fmax(diff, std::fabs(x - y));
                scale = std::fmax(scale, std::fmax(std::fabs(x), std::fabs(y)));
            }
        o = {o.name, true, rel(diff, scale)};
    }
    out.push_back(o);
    return out;
}
