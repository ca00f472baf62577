// mode_order: the modes of a solution by participation, as the truncation takes them and as the
// results' mode table lists them: |q| descending, equal |q| the lower mode number first, the
// modes whose |q| is not above 0 (0, or not a number) last in mode order. The first k entries
// are S_k.
#include "results/results.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<int> mode_order(const row_d& v_sol, int modes_a) {
    std::vector<int> order(modes_a);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double x = std::fabs(v_sol[6 + a]), y = std::fabs(v_sol[6 + b]);
        const bool xr = x > 0.0, yr = y > 0.0;
        if (!xr || !yr)
            return xr && !yr;
        return x > y;
    });
    return order;
}
