// write_modes_csv: the CSV table of the modes: the header
// "mode,label,q,abs_q,percent,rank,cumulative_percent", then one row per mode ordered by rank
// and, within a rank, by mode number, the modes without a rank (|q| not above 0) last with an
// empty rank; cumulative_percent is the running sum of percent in that order, starting from
// 0.0. Labels are made valid UTF-8 and quoted as csv_field does; numbers are written as in the
// JSON document, a value that is not finite as an empty field. Rows end with "\n".
#include "export/export.h"

#include <algorithm>
#include <cmath>

static void number(std::string* out, double v) {
    if (std::isfinite(v))
        json_number(out, v);
}

std::string write_modes_csv(const std::vector<mode_result>& modes,
                            const std::vector<std::string>& labels) {
    std::vector<mode_result> rows = modes;
    std::stable_sort(rows.begin(), rows.end(), [](const mode_result& a, const mode_result& b) {
        const int ra = a.rank > 0 ? a.rank : 0x7fffffff, rb = b.rank > 0 ? b.rank : 0x7fffffff;
        return ra != rb ? ra < rb : a.mode < b.mode;
    });
    std::string s = "mode,label,q,abs_q,percent,rank,cumulative_percent\n";
    double cumulative = 0.0;
    for (const mode_result& r : rows) {
        cumulative += r.percent;
        const size_t l = static_cast<size_t>(r.mode - 1);
        s += std::to_string(r.mode) + ",";
        csv_field(&s, valid_utf8(l < labels.size() ? labels[l] : std::string()));
        s += ",";
        number(&s, r.q);
        s += ",";
        number(&s, r.abs_q);
        s += ",";
        number(&s, r.percent);
        s += ",";
        if (r.rank > 0)
            s += std::to_string(r.rank);
        s += ",";
        number(&s, cumulative);
        s += "\n";
    }
    return s;
}
