// modes_up_to_frequency: the modes that a study keeps for dynamic loads below a frequency, by
// the usual rule of keeping every mode up to 1.5 times the highest load frequency: the modes
// (1-based, ascending) whose frequency is at most `hz`. A mode's frequency is
// sqrt(Ke_ii) / 2 pi when Ke is diagonal (the modes taken as mass-normalised, as the m0 data
// carry no modal mass), else, or when that is not a number, the frequency its label states
// (labels[i] of mode i + 1); a mode with neither is not kept by this rule.
#include "check/check.h"
#include "study/study.h"

#include <cmath>

std::vector<int>
modes_up_to_frequency(const model_state& m, const std::vector<std::string>& labels, double hz) {
    std::vector<int> out;
    const bool diagonal = ke_is_diagonal(m);
    const double two_pi = 2.0 * std::acos(-1.0);
    for (int i = 0; i < m.modes_a; i++) {
        double f = diagonal ? std::sqrt(m.m_ke[i][i]) / two_pi : std::nan("");
        if (!std::isfinite(f) &&
            !(static_cast<size_t>(i) < labels.size() && label_hz(labels[i], &f)))
            continue;
        if (f <= hz)
            out.push_back(i + 1);
    }
    return out;
}
