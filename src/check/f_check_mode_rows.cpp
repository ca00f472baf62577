// check_mode_rows: the effective-mass table as rows of the check panel's list: a row of column
// titles, then one row a mode (its frequency where it has one of its own, else "-"; the shares
// in percent with two decimals, "-" where there is none), in the list's column escapes.
#include "check/check.h"
#include "ui/ui.h"

#include <cmath>

void check_mode_rows(const model_check& c, std::vector<std::string>* rows) {
    rows->clear();
    const int at[11] = {0, 45, 110, 160, 210, 265, 335, 385, 435, 500, 550};
    const char* titles[11] = {"mode", "Hz", "mass x", "y", "z", "inertia x",
                              "y",    "z",  "sum x",  "y", "z"};
    std::string head = titles[0];
    for (int k = 1; k < 11; k++)
        AppendPrintf(&head, "\033p%dl%s", at[k], titles[k]);
    rows->push_back(head);
    for (const check_mode_row& r : c.mode_table) {
        std::string row = std::to_string(r.mode);
        auto put = [&](int k, double v, const char* format) {
            row += "\033p" + std::to_string(at[k]) + "l";
            if (std::isnan(v))
                row += "-";
            else
                AppendPrintf(&row, format, v);
        };
        put(1, r.hz, "%.4g");
        for (int d = 0; d < 3; d++)
            put(2 + d, r.mass_percent[d], "%.2f");
        for (int d = 0; d < 3; d++)
            put(5 + d, r.inertia_percent[d], "%.2f");
        for (int d = 0; d < 3; d++)
            put(8 + d, r.cumulative_mass_percent[d], "%.2f");
        rows->push_back(row);
    }
}
