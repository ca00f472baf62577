// json_alignment: the "alignment" value of the results and study documents, on one line:
// {"loads": r, "motion": r}, null for a load that is zero (and for an r that is not finite).
#include "diagnose/diagnose.h"
#include "export/export.h"

void json_alignment(std::string* out, const load_alignment& a) {
    out->append("{\"loads\": ");
    if (a.loads.given)
        json_number(out, a.loads.r);
    else
        out->append("null");
    out->append(", \"motion\": ");
    if (a.motion.given)
        json_number(out, a.motion.r);
    else
        out->append("null");
    out->push_back('}');
}
