// generalized_frequency_table: the frequency table of modes that are not mass-normalised:
// f = sqrt(lambda) / 2 pi of the generalised eigenvalues of (Ke, Me), ascending, belonging to
// no single mode (mode 0, no label frequency); NaN for a negative eigenvalue.
#include "check/check.h"

#include <cmath>

std::vector<check_frequency> generalized_frequency_table(const model_state& m,
                                                         const std::vector<double>& me) {
    const double two_pi = 6.28318530717958647692;
    std::vector<check_frequency> out;
    for (double l : generalized_eigenvalues(m, me))
        out.push_back({0, l, l >= 0.0 ? std::sqrt(l) / two_pi : NAN, NAN});
    return out;
}
