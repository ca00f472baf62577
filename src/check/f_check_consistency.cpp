// check_consistency: the relations between the blocks of the whole file (origin m1 = phi, AP
// m1 = skew(psi), mdCM m1 = Ct, sym(Gr_k) = J1_k, Ge = 2 Cr1, Oe0 from J1), each with its
// largest residual relative to the largest entry involved. A warning when a residual exceeds
// 1e-6; else a note when a relation cannot be tested (a block absent, or its first-order side
// without entries), when parts of the file are not supported, or when the file could not be
// read as a whole; else a pass.
#include "check/check.h"

#include <cmath>

check_item check_consistency(const check_document& d) {
    check_item r{"consistency", CHECK_PASS, ""};
    if (!d.read) {
        r.status = CHECK_NOTE;
        r.text = "the whole file could not be read (" + d.error + "): no relation tested";
        for (const char* name : {"origin m1 = phi", "AP m1 = skew(psi)", "mdCM m1 = Ct",
                                 "sym(Gr_k) = J1_k", "Ge = 2 Cr1", "Oe0 from J1"})
            r.relations.push_back({name, NAN});
        return r;
    }
    std::string over, untested;
    for (const body_relation& b : body_relations(d.doc)) {
        r.relations.push_back({b.name, b.tested ? b.residual : NAN});
        r.text += (r.text.empty() ? "" : "; ") + b.name + " " +
                  (b.tested ? check_number(b.residual) : std::string("not tested"));
        if (b.tested && !(b.residual <= 1e-6))
            over += (over.empty() ? "" : ", ") + b.name;
        if (!b.tested)
            untested = "x";
    }
    r.text += " (largest residual relative to the largest entry)";
    if (!over.empty()) {
        r.status = CHECK_WARNING;
        r.text += "; above 1e-6: " + over;
    } else if (!untested.empty())
        r.status = CHECK_NOTE;
    if (!d.doc.unsupported.empty()) {
        if (r.status == CHECK_PASS)
            r.status = CHECK_NOTE;
        r.text += "; not read: " + d.doc.unsupported[0].finding;
        if (d.doc.unsupported.size() > 1)
            r.text += ", and " + std::to_string(d.doc.unsupported.size() - 1) + " more";
    }
    return r;
}
