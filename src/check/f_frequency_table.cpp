// frequency_table: the natural frequencies f = sqrt(lambda) / 2 pi of the eigenvalues of Ke,
// ascending, on the assumption that the modes are mass-normalised (the m0 data carry no
// modal mass). When Ke is diagonal each frequency keeps the mode of its diagonal entry (equal
// entries in mode order) and that mode's label frequency; when it is coupled neither.
// A negative eigenvalue has no frequency (NaN).
#include "check/check.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<check_frequency> frequency_table(const model_state& m,
                                             const std::vector<double>& lambda,
                                             const std::vector<std::string>& labels) {
    const double two_pi = 6.28318530717958647692;
    std::vector<check_frequency> out;
    const bool diagonal = ke_is_diagonal(m);
    std::vector<int> order(lambda.size());
    std::iota(order.begin(), order.end(), 0);
    if (diagonal)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return m.m_ke[a][a] < m.m_ke[b][b]; });
    for (size_t k = 0; k < lambda.size(); k++) {
        check_frequency f;
        f.mode = diagonal ? order[k] + 1 : 0;
        f.lambda = lambda[k];
        f.hz = lambda[k] >= 0.0 ? std::sqrt(lambda[k]) / two_pi : NAN;
        f.label_hz = NAN;
        double x = 0.0;
        if (diagonal && order[k] < static_cast<int>(labels.size()) &&
            label_hz(labels[order[k]], &x))
            f.label_hz = x;
        out.push_back(f);
    }
    return out;
}
