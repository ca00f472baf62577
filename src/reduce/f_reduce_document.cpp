// reduce_document: a body document in new modal coordinates. A subset (plan.full false) keeps
// every entry whose modal indices are all kept, renumbered, in its place in the block's order
// and with the text it had in the file; counts that run over modes and nq are re-derived, the
// structure codes carried over; a block without modal indices is copied as it stands (nq
// re-derived). The full form transforms every block by plan.t and writes every non-zero entry
// (m0 by rows, then m1 by row, mode, column; both triangles, the ones of a unit matrix), the
// structure code from the values, computed values as the shortest text that reads back to the
// same double; the m0 entries of a block without modal rows or columns keep their text where
// the value is the one the file had; Me, Ke and De stay exactly symmetric where they were. Gr and
// Ge are read and written in the layout the document found for each. Labels are plan.labels.
#include "body/body.h"
#include "reduce/reduce.h"

#include <cstring>
#include <map>

namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

body_block subset_block(const body_block& b, const std::vector<int>& map, bool triples, int nq2) {
    int row = AXIS_PLAIN, col = AXIS_PLAIN;
    block_axes(b.name, &row, &col);
    if (row == AXIS_PLAIN && col == AXIS_PLAIN && b.m1_count() == 0) {
        body_block copy = b;
        copy.nq = nq2;
        return copy;
    }
    const int nq = b.nq;
    body_block nb(b.name, b.order, row == AXIS_MODAL ? nq2 : b.nrow,
                  col == AXIS_MODAL  ? nq2
                  : col == AXIS_GYRO ? 3 * nq2
                                     : b.ncol,
                  nq2, b.structure);
    nb.nqn = b.nqn;
    nb.line = b.line;
    nb.style = b.style;
    for (size_t n = 0; n < b.size(); n++) {
        body_entry e = b.entry(n);
        if (subset_entry(row, col, triples, nq, nq2, map, &e.i, &e.k, &e.j))
            nb.add(e.i, e.k, e.j, e.value, b.text(n));
    }
    return nb;
}

body_block full_block(const body_block& b, const reduce_matrix& t, bool triples) {
    int row = AXIS_PLAIN, col = AXIS_PLAIN;
    block_axes(b.name, &row, &col);
    taylor_dense d;
    d.nrow = b.nrow;
    d.ncol = b.ncol;
    d.nq = b.nq;
    d.m0 = b.m0_dense();
    if (b.m1_count() > 0)
        d.m1 = b.m1_dense();
    taylor_dense o = transform_taylor(d, row, col, triples, t);
    // T^T X T of a symmetric X is symmetric: made so exactly (the two triangles are different
    // sums of the same products and may differ in their last bits).
    if (row == AXIS_MODAL && col == AXIS_MODAL) {
        bool symmetric = true;
        for (int i = 0; i < d.nrow && symmetric; i++)
            for (int j = 0; j < i && symmetric; j++)
                symmetric = d.m0[static_cast<size_t>(i) * d.ncol + j] ==
                            d.m0[static_cast<size_t>(j) * d.ncol + i];
        for (int i = 0; i < o.nrow && symmetric; i++)
            for (int j = 0; j < i; j++) {
                double& a = o.m0[static_cast<size_t>(i) * o.ncol + j];
                double& b = o.m0[static_cast<size_t>(j) * o.ncol + i];
                a = b = 0.5 * (a + b);
            }
    }
    body_block nb(b.name, b.order, o.nrow, o.ncol, o.nq, structure_of(o));
    nb.nqn = b.nqn;
    nb.line = b.line;
    nb.style = b.style;
    // The file's own text of the m0 entries that no mode index touches.
    std::map<std::pair<int, int>, size_t> file_entry;
    if (row == AXIS_PLAIN && col == AXIS_PLAIN)
        for (size_t n = 0; n < b.size(); n++) {
            const body_entry e = b.entry(n);
            if (e.k == 0)
                file_entry[{e.i, e.j}] = n;
        }
    for (int i = 0; i < o.nrow; i++)
        for (int j = 0; j < o.ncol; j++) {
            const double v = o.m0[static_cast<size_t>(i) * o.ncol + j];
            if (v == 0.0)
                continue;
            const auto f = file_entry.find({i + 1, j + 1});
            nb.add(i + 1, 0, j + 1, v,
                   f != file_entry.end() && same_bits(b.value(f->second), v) ? b.text(f->second)
                                                                             : sid_shortest(v));
        }
    if (!o.m1.empty())
        for (int i = 0; i < o.nrow; i++)
            for (int k = 0; k < o.nq; k++)
                for (int j = 0; j < o.ncol; j++) {
                    const double v = o.m1[(static_cast<size_t>(i) * o.nq + k) * o.ncol + j];
                    if (v != 0.0)
                        nb.add(i + 1, k + 1, j + 1, v, sid_shortest(v));
                }
    return nb;
}

} // namespace

void reduce_document(const body_document& doc, const reduce_plan& plan, body_document* out) {
    const int nq = doc.nelastq;
    const int nq2 = plan.full ? plan.t.cols : static_cast<int>(plan.kept.size());
    std::vector<int> map(nq, 0);
    for (size_t c = 0; c < plan.kept.size(); c++)
        map[plan.kept[c]] = static_cast<int>(c) + 1;
    auto reduce = [&](const body_block& b, int layout) {
        if (!b.present)
            return b;
        const bool triples = layout == BODY_LAYOUT_MODE_TRIPLES;
        return plan.full ? full_block(b, plan.t, triples) : subset_block(b, map, triples, nq2);
    };
    *out = body_document();
    out->nodes = doc.nodes;
    out->modes = nq2;
    out->header_text = doc.header_text;
    out->modal_name = doc.modal_name;
    out->mass = doc.mass;
    out->mass_text = doc.mass_text;
    out->nelastq = nq2;
    out->labels = plan.labels;
    out->dialect = doc.dialect;
    out->node_count = doc.node_count;
    out->nodes_list.reserve(doc.nodes_list.size());
    for (const body_node& n : doc.nodes_list) {
        body_node m;
        m.id = n.id;
        m.rframe = n.rframe;
        m.line = n.line;
        for (int b = 0; b < NODE_BLOCKS; b++)
            m.blocks[b] = reduce(n.blocks[b], BODY_LAYOUT_ABSENT);
        out->nodes_list.push_back(std::move(m));
    }
    for (int b = 0; b < BODY_BLOCKS; b++)
        out->blocks[b] = reduce(doc.blocks[b], b == BODY_GR   ? doc.dialect.gr_layout
                                               : b == BODY_GE ? doc.dialect.ge_layout
                                                              : BODY_LAYOUT_ABSENT);
}
