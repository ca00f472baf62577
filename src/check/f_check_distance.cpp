// check_distance: the Euclidean distance of two points, +inf when a difference of their
// coordinates overflows (the three-argument hypot would give NaN there).
#include "check/check.h"

#include <cmath>

double check_distance(const double a[3], const double b[3]) {
    const double dx = std::fabs(a[0] - b[0]), dy = std::fabs(a[1] - b[1]),
                 dz = std::fabs(a[2] - b[2]);
    if (std::isinf(dx) || std::isinf(dy) || std::isinf(dz))
        return INFINITY;
    return std::hypot(dx, dy, dz);
}
