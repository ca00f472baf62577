// reduce_check: whether every block of a body document can be carried into new modal
// coordinates. Refused, with a message that names the block: a part of the file that no rule
// covers (as the document found it), first-order entries whose index order is unknown, Gr or Ge
// in a column layout that is unknown, first-order terms in Me, Gr, Ge, Ke or De (no rule says
// what they mean), and counts that do not fit the body's mode count (nq, modal rows and
// columns, the 3 nq columns of Gr and Ge).
#include "body/body.h"
#include "reduce/reduce.h"

namespace {

bool fits(const body_block& b, int nq, const std::string& where, std::string* error) {
    if (!b.present)
        return true;
    int row = AXIS_PLAIN, col = AXIS_PLAIN;
    if (!block_axes(b.name, &row, &col)) {
        *error = where + "block \"" + b.name + "\" is not supported";
        return false;
    }
    auto refuse = [&](const char* what, int have, const std::string& want) {
        *error = where + "block \"" + b.name + "\": " + what + " " + std::to_string(have) +
                 " does not fit " + want;
        return false;
    };
    const std::string modes = "the body's " + std::to_string(nq) + " modes";
    if (b.nq != nq)
        return refuse("nq", b.nq, modes);
    if (row == AXIS_MODAL && b.nrow != nq)
        return refuse("nrow", b.nrow, modes);
    if (col == AXIS_MODAL && b.ncol != nq)
        return refuse("ncol", b.ncol, modes);
    if (col == AXIS_GYRO && b.ncol != 3 * nq)
        return refuse("ncol", b.ncol, "3 x " + modes);
    const bool m1_free =
        b.name == "Me" || b.name == "Gr" || b.name == "Ge" || b.name == "Ke" || b.name == "De";
    if (m1_free && b.m1_count() > 0) {
        *error = where + "block \"" + b.name + "\": first-order terms are not supported";
        return false;
    }
    return true;
}

} // namespace

int reduce_check(const body_document& doc, std::string* error) {
    if (!doc.unsupported.empty()) {
        *error = doc.unsupported.front().finding;
        return 0;
    }
    const int nq = doc.nelastq;
    if (doc.modes != nq) {
        *error =
            "header: " + std::to_string(doc.modes) + " modes, but nelastq is " + std::to_string(nq);
        return 0;
    }
    if (doc.dialect.m1_order == BODY_M1_UNKNOWN) {
        *error = "block \"origin\": the index order of the m1 entries is unknown";
        return 0;
    }
    const struct {
        int layout;
        const char* block;
        const char* from;
    } gyro[] = {{doc.dialect.gr_layout, "Gr", "J"}, {doc.dialect.ge_layout, "Ge", "Cr"}};
    for (const auto& g : gyro)
        if (g.layout == BODY_LAYOUT_UNKNOWN) {
            *error = std::string("block \"") + g.block +
                     "\": the column layout is unknown (the first-order terms of " + g.from +
                     " do not tell it)";
            return 0;
        }
    for (const body_node& n : doc.nodes_list)
        for (const body_block& b : n.blocks)
            if (!fits(b, nq, "node " + n.id + ", ", error))
                return 0;
    for (const body_block& b : doc.blocks)
        if (!fits(b, nq, "", error))
            return 0;
    return 1;
}
