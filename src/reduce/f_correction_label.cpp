// correction_label: the mode label of a static correction, "Static correction <n>: <f> Hz", f the
// frequency of its Ritz value, sqrt(lambda) / 2 pi, with four decimals in the "C" locale.
#include "reduce/reduce.h"

#include <cmath>
#include <cstdio>

std::string correction_label(int n, double lambda) {
    const double f = std::sqrt(lambda > 0.0 ? lambda : 0.0) / (2.0 * M_PI);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Static correction %d: %.4f Hz", n, f);
    return buf;
}
