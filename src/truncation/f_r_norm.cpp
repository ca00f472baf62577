// r_norm and scaled_norm: ||R v|| through R (rows of m entries: the upper triangle of m rows,
// or full rows when there are fewer than m of them), and the norm of a vector, scaled by its
// largest entry so that neither squares nor sums overflow.
#include "truncation/truncation.h"

#include <algorithm>
#include <cmath>

double r_norm(const std::vector<double>& r, const std::vector<double>& v, int m) {
    const int rows = m > 0 ? static_cast<int>(r.size() / static_cast<size_t>(m)) : 0;
    const bool triangle = rows == m;
    std::vector<double> y(rows, 0.0);
    for (int i = 0; i < rows; i++) {
        double s = 0.0;
        for (int j = triangle ? i : 0; j < m; j++)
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
