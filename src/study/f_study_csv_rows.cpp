// study_csv_rows: the rows of one case in the study's CSV table
// "case,mode,q,percent,rank,cumulative_percent,error_k": one per mode of the solution that the
// model state holds, in the order of the results' mode table (rank, then mode number, modes
// without a rank last), so that the first k rows are S_k; error_k is e_k for k = the row's
// position (empty when it does not exist). Numbers as in the results document, a value that is
// not finite as an empty field.
#include "export/export.h"
#include "study/study.h"

#include <algorithm>
#include <cmath>

namespace {

void number(std::string* out, double v) {
    if (std::isfinite(v))
        json_number(out, v);
}

} // namespace

void study_csv_rows(std::string* out, const std::string& name, const case_result& r) {
    std::vector<mode_result> rows = mode_results(model);
    std::stable_sort(rows.begin(), rows.end(), [](const mode_result& a, const mode_result& b) {
        const int ra = a.rank > 0 ? a.rank : 0x7fffffff, rb = b.rank > 0 ? b.rank : 0x7fffffff;
        return ra != rb ? ra < rb : a.mode < b.mode;
    });
    std::string field;
    csv_field(&field, valid_utf8(name));
    double cumulative = 0.0;
    for (size_t i = 0; i < rows.size(); i++) {
        const mode_result& m = rows[i];
        cumulative += m.percent;
        out->append(field + "," + std::to_string(m.mode) + ",");
        number(out, m.q);
        out->push_back(',');
        number(out, m.percent);
        out->push_back(',');
        if (m.rank > 0)
            out->append(std::to_string(m.rank));
        out->push_back(',');
        number(out, cumulative);
        out->push_back(',');
        if (i < r.curve.size() && r.curve[i].has_error)
            number(out, r.curve[i].error);
        out->push_back('\n');
    }
}
