// make_reduce_plan: the new coordinates of a reduced body. Without cases a subset of the modes;
// with cases the kept modes followed by the static corrections of the cases, from the modal mass
// Me (the identity when the body has none) and the modal stiffness Ke of the document. The kept
// modes' labels are the file's; each correction's label gives its Ritz frequency.
#include "body/body.h"
#include "reduce/reduce.h"

namespace {

reduce_matrix block_matrix(const body_block& b, int nq, bool identity_when_absent) {
    reduce_matrix m(nq, nq);
    if (!b.present) {
        for (int a = 0; a < nq && identity_when_absent; a++)
            m(a, a) = 1.0;
        return m;
    }
    m.v = b.m0_dense();
    return m;
}

} // namespace

int make_reduce_plan(const body_document& doc,
                     const std::vector<int>& kept,
                     const std::vector<std::vector<double>>& q,
                     reduce_plan* plan,
                     std::string* error) {
    const int nq = doc.nelastq;
    *plan = reduce_plan();
    plan->kept = kept;
    for (int a : kept)
        plan->labels.push_back(a < static_cast<int>(doc.labels.size()) ? doc.labels[a]
                                                                       : std::string());
    if (q.empty())
        return 1;
    static_corrections sc;
    if (!make_static_corrections(block_matrix(doc.block(BODY_ME), nq, true),
                                 block_matrix(doc.block(BODY_KE), nq, false), kept, q, &sc, error))
        return 0;
    plan->full = true;
    plan->t = std::move(sc.t);
    plan->ritz = sc.ritz;
    plan->dropped = sc.dropped;
    for (size_t n = 0; n < plan->ritz.size(); n++)
        plan->labels.push_back(correction_label(static_cast<int>(n) + 1, plan->ritz[n]));
    return 1;
}
