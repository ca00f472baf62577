// check_frequencies: the natural frequencies of Ke beside the frequencies that the mode labels
// state. With a diagonal Ke each label is compared with its own mode's frequency; with a
// coupled Ke, whose frequencies belong to no single mode, the label frequencies in ascending
// order with the frequencies in ascending order (when every mode's label states one). A
// warning when a label differs by more than 1 % of its value (a label of 0 Hz: when the
// frequency is 0.01 Hz or more); a note when Ke is not finite and gives no frequency. Modes
// that are not mass-normalised (the generalised frequencies of (Ke, Me)) are compared as for
// a coupled Ke, and the text says so.
#include "check/check.h"

#include <algorithm>
#include <cmath>

namespace {

struct compared_pair {
    std::string what; // "mode 3" or "3rd"
    double hz, label;
};

std::string ordinal(int k) {
    const char* suffix = (k % 100 >= 11 && k % 100 <= 13) ? "th"
                         : k % 10 == 1                    ? "st"
                         : k % 10 == 2                    ? "nd"
                         : k % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(k) + suffix;
}

} // namespace

check_item check_frequencies(const model_state& m,
                             const std::vector<check_frequency>& table,
                             const std::vector<std::string>& labels,
                             bool mass_normalised) {
    check_item r{"frequencies", CHECK_PASS, ""};
    if (table.empty()) {
        r.status = CHECK_NOTE;
        r.text = mass_normalised ? "no frequencies: Ke is not finite"
                                 : "no frequencies: Ke or Me is not finite, or Me is not "
                                   "positive definite; the modes are not mass-normalised (Me is "
                                   "not the identity)";
        return r;
    }
    double lo = NAN, hi = NAN;
    int no_frequency = 0;
    for (const check_frequency& f : table) {
        if (std::isnan(f.hz)) {
            no_frequency++;
            continue;
        }
        lo = std::isnan(lo) ? f.hz : std::fmin(lo, f.hz);
        hi = std::isnan(hi) ? f.hz : std::fmax(hi, f.hz);
    }
    r.text = std::to_string(table.size()) + (table.size() == 1 ? " frequency" : " frequencies");
    if (!std::isnan(lo))
        r.text += ", " + check_number(lo) + (hi > lo ? " to " + check_number(hi) : "") + " Hz";
    if (no_frequency > 0)
        r.text += "; " + std::to_string(no_frequency) + " negative eigenvalue" +
                  (no_frequency == 1 ? "" : "s") + " without a frequency";
    if (!mass_normalised)
        r.text += "; the modes are not mass-normalised (Me is not the identity)";

    std::vector<compared_pair> pairs;
    if (mass_normalised && ke_is_diagonal(m)) {
        for (const check_frequency& f : table)
            if (!std::isnan(f.label_hz) && !std::isnan(f.hz))
                pairs.push_back({"mode " + std::to_string(f.mode), f.hz, f.label_hz});
    } else {
        std::vector<double> stated;
        for (int k = 0; k < m.modes_a && k < static_cast<int>(labels.size()); k++) {
            double x;
            if (label_hz(labels[k], &x))
                stated.push_back(x);
        }
        if (stated.size() != table.size()) {
            r.text += mass_normalised ? "; Ke is coupled and not every mode label states a "
                                        "frequency: no label compared"
                                      : "; not every mode label states a frequency: no label "
                                        "compared";
            return r;
        }
        std::sort(stated.begin(), stated.end());
        r.text += mass_normalised ? "; Ke is coupled: labels compared in ascending order"
                                  : "; labels compared in ascending order";
        for (size_t k = 0; k < table.size(); k++)
            if (!std::isnan(table[k].hz))
                pairs.push_back({ordinal(static_cast<int>(k) + 1), table[k].hz, stated[k]});
    }

    int differ = 0;
    std::string listed;
    for (const compared_pair& p : pairs) {
        const double gap = std::fabs(p.hz - p.label);
        const bool agree = p.label != 0.0 ? gap <= 0.01 * std::fabs(p.label) : p.hz < 0.01;
        if (agree)
            continue;
        if (++differ <= 4)
            listed += (differ > 1 ? ", " : "") + p.what + " " + check_number(p.hz) + " Hz (label " +
                      check_number(p.label) + ")";
    }
    if (differ > 0) {
        r.status = CHECK_WARNING;
        r.text += "; " + std::to_string(differ) + " of " + std::to_string(pairs.size()) +
                  " labels differ by more than 1 %: " + listed;
        if (differ > 4)
            r.text += ", and " + std::to_string(differ - 4) + " more";
    } else if (!pairs.empty()) {
        r.text += pairs.size() == 1 ? "; the label frequency agrees within 1 %"
                                    : "; all " + std::to_string(pairs.size()) +
                                          " label frequencies agree within 1 %";
    } else {
        r.text += "; no label states a frequency";
    }
    return r;
}
