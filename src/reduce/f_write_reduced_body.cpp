// write_reduced_body: a reduced body written from the model's body document, the one routine
// behind --write-body, SAVE BODY and Body.write_reduced: the document checked, the new
// coordinates planned (a subset, or the kept modes with static corrections), every block carried
// into them and the result written through the replacement every output uses.
#include "body/body.h"
#include "reduce/reduce.h"

int write_reduced_body(const body_document& doc,
                       const std::string& out_path,
                       const std::vector<int>& kept,
                       const std::vector<std::vector<double>>& q,
                       reduce_plan* plan,
                       std::string* error) {
    std::string why;
    if (kept.empty())
        why = "no mode to keep";
    if (kept.empty() || !reduce_check(doc, &why) || !make_reduce_plan(doc, kept, q, plan, &why)) {
        *error = "cannot write the reduced body: " + why;
        return REDUCE_REFUSED;
    }
    body_document reduced;
    reduce_document(doc, *plan, &reduced);
    if (!write_body_file(out_path, reduced, error))
        return REDUCE_NOT_WRITTEN;
    return REDUCE_WRITTEN;
}
