// r_norm and scaled_norm: ||R v|| through the upper triangle R (m x m, by rows), and the norm
// of a vector, scaled by its largest entry so that neither squares nor sums overflow.
#include "truncation/truncation.h"

#include <algorithm>
#include <cmath>

double r_norm(const std::vector<double>& r, const std::vector<double>& v, int m) {
    std::vector<double> y(m, 0.0);
    for (int i = 0; i < m; i++) {
        double s = 0.0;
        for (int j = i; j < m; j++)
            s = s + r[static_cast<size_t>(i) * m + j] * v[j];
        y[i] = s;
    }
    return scaled_norm(y);
}

double scaled_norm(const std::vector<double>& y) {
    double big = 0.0;
    for (double s : y)
        big = std::max(big, std::fabs(s));
    if (!(big > 0.0) || !std::isfinite(big))
        return big;
    double sum = 0.0;
    for (double s : y)
        sum = sum + (s / big) * (s / big);
    return big * std::sqrt(sum);
}
