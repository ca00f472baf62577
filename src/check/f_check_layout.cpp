// check_layout: the dialect of the file: the column layout of Gr and of Ge (decided by their
// relations; an absent block has none and needs none) and the index order of first-order
// entries. A warning when a present block's layout is unknown (nothing can transform that
// file); a note when the file could not be read as a whole or the index order is unknown.
#include "check/check.h"

check_item check_layout(const check_document& d) {
    check_item r{"layout", CHECK_PASS, ""};
    if (!d.read) {
        r.status = CHECK_NOTE;
        r.text = "no layout: the whole file could not be read (" + d.error + ")";
        return r;
    }
    const body_dialect& x = d.doc.dialect;
    r.text = body_dialect_text(x);
    std::string unknown;
    if (x.gr_layout == BODY_LAYOUT_UNKNOWN)
        unknown = "Gr";
    if (x.ge_layout == BODY_LAYOUT_UNKNOWN)
        unknown += unknown.empty() ? "Ge" : " and Ge";
    if (!unknown.empty()) {
        r.status = CHECK_WARNING;
        r.text += "; the column layout of " + unknown +
                  " cannot be told (its relation cannot be tested, or holds in neither layout)";
    } else if (x.m1_order == BODY_M1_UNKNOWN)
        r.status = CHECK_NOTE;
    return r;
}
