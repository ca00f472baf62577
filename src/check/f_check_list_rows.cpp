// check_list_rows: the model check as rows of the check panel's two lists. Each check gives a
// row "name, status, findings" in columns, its findings wrapped at blanks after about 110
// characters onto further rows of the findings column; the frequency list opens with a row
// of column titles, then one row per eigenvalue as in the plain table.
#include "check/check.h"
#include "ui/ui.h"

#include <cmath>

namespace {

const char* status_text(check_status s) {
    return s == CHECK_WARNING ? "warning" : s == CHECK_NOTE ? "note" : "pass";
}

// `text` cut at blanks into pieces of at most `width` characters (a longer word stays whole).
std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (text.size() - at > width) {
        size_t cut = text.rfind(' ', at + width);
        if (cut == std::string::npos || cut <= at)
            cut = text.find(' ', at + width);
        if (cut == std::string::npos)
            break;
        lines.push_back(text.substr(at, cut - at));
        at = cut + 1;
    }
    lines.push_back(text.substr(at));
    return lines;
}

} // namespace

void check_list_rows(const model_check& c,
                     std::vector<std::string>* checks,
                     std::vector<std::string>* frequencies) {
    checks->clear();
    frequencies->clear();
    for (const check_item& i : c.checks) {
        const std::vector<std::string> lines = wrapped(i.text, 110);
        for (size_t k = 0; k < lines.size(); k++)
            checks->push_back(k == 0 ? i.name + "\033p120l" + status_text(i.status) + "\033p190l" +
                                           lines[k]
                                     : "\033p190l" + lines[k]);
    }
    frequencies->push_back("#\033p50lmode\033p110lfrequency [Hz]\033p260llabel [Hz]\033p400l"
                           "difference");
    int k = 0;
    for (const check_frequency& f : c.frequencies) {
        std::string row;
        AppendPrintf(&row, "%d\033p50l%s\033p110l%s\033p260l%s\033p400l", ++k,
                     f.mode > 0 ? std::to_string(f.mode).c_str() : "-",
                     std::isnan(f.hz) ? "-" : check_number(f.hz).c_str(),
                     std::isnan(f.label_hz) ? "-" : check_number(f.label_hz).c_str());
        if (!std::isnan(f.hz) && !std::isnan(f.label_hz) && f.label_hz != 0.0)
            AppendPrintf(&row, "%+.3f %%", 100.0 * (f.hz - f.label_hz) / f.label_hz);
        else
            row += "-";
        frequencies->push_back(row);
    }
}
