// check_table_text: the model check as plain text for a terminal: a title line with the file,
// the counts and the mass; one line per check (name, status, findings); then the frequency
// table, one line per eigenvalue in ascending order with the mode (when Ke is diagonal), the
// frequency, the label's frequency and their difference in percent of the label; then the
// effective-mass table, one line per mode in mode order.
#include "check/check.h"
#include "ui/ui.h"

#include <cmath>

namespace {

const char* status_text(check_status s) {
    return s == CHECK_WARNING ? "warning" : s == CHECK_NOTE ? "note" : "pass";
}

} // namespace

std::string check_table_text(const model_check& c) {
    std::string s;
    AppendPrintf(&s, "Model check of %s: %d node%s, %d mode%s, mass %s\n\n", c.file.c_str(),
                 c.nodes, c.nodes == 1 ? "" : "s", c.modes, c.modes == 1 ? "" : "s",
                 check_number(c.mass).c_str());
    AppendPrintf(&s, "%-16s %-8s %s\n", "check", "status", "findings");
    for (const check_item& i : c.checks)
        AppendPrintf(&s, "%-16s %-8s %s\n", i.name.c_str(), status_text(i.status), i.text.c_str());
    AppendPrintf(&s, "\nFrequencies of Ke, ascending:\n");
    AppendPrintf(&s, "%5s %6s %16s %14s %12s\n", "", "mode", "frequency [Hz]", "label [Hz]",
                 "difference");
    int k = 0;
    for (const check_frequency& f : c.frequencies) {
        std::string mode = f.mode > 0 ? std::to_string(f.mode) : "-";
        std::string hz = std::isnan(f.hz) ? "-" : check_number(f.hz);
        std::string label = std::isnan(f.label_hz) ? "-" : check_number(f.label_hz);
        std::string diff = "-";
        if (!std::isnan(f.hz) && !std::isnan(f.label_hz) && f.label_hz != 0.0) {
            diff.clear();
            AppendPrintf(&diff, "%+.3f %%", 100.0 * (f.hz - f.label_hz) / f.label_hz);
        }
        AppendPrintf(&s, "%5d %6s %16s %14s %12s\n", ++k, mode.c_str(), hz.c_str(), label.c_str(),
                     diff.c_str());
    }
    AppendPrintf(&s, "\nEffective mass per mode, in %% of the body's mass and inertia:\n");
    AppendPrintf(&s, "%5s %14s %8s %8s %8s %10s %8s %8s %8s %8s %8s\n", "mode", "frequency [Hz]",
                 "mass x", "y", "z", "inertia x", "y", "z", "sum x", "y", "z");
    for (const check_mode_row& r : c.mode_table) {
        auto cell = [](double v) {
            std::string t = "-";
            if (!std::isnan(v)) {
                t.clear();
                AppendPrintf(&t, "%.3f", v);
            }
            return t;
        };
        AppendPrintf(
            &s, "%5d %14s %8s %8s %8s %10s %8s %8s %8s %8s %8s\n", r.mode,
            std::isnan(r.hz) ? "-" : check_number(r.hz).c_str(), cell(r.mass_percent[0]).c_str(),
            cell(r.mass_percent[1]).c_str(), cell(r.mass_percent[2]).c_str(),
            cell(r.inertia_percent[0]).c_str(), cell(r.inertia_percent[1]).c_str(),
            cell(r.inertia_percent[2]).c_str(), cell(r.cumulative_mass_percent[0]).c_str(),
            cell(r.cumulative_mass_percent[1]).c_str(), cell(r.cumulative_mass_percent[2]).c_str());
    }
    return s;
}
