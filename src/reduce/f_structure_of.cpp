// structure_of: the structure code that a block's values call for. 0 when every entry (m0 and m1)
// is 0; for a square m0 without non-zero first-order terms 4 when it is the identity, 1 when it
// is diagonal, 2 when it is symmetric; 3 otherwise. Values are compared exactly.
#include "reduce/reduce.h"

int structure_of(const taylor_dense& b) {
    bool any = false, any_m1 = false;
    for (double x : b.m0)
        any = any || x != 0.0;
    for (double x : b.m1)
        any_m1 = any_m1 || x != 0.0;
    if (!any && !any_m1)
        return 0;
    if (any_m1 || b.nrow != b.ncol)
        return 3;
    const int n = b.nrow;
    bool unit = true, diagonal = true, symmetric = true;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            const double x = b.m0[static_cast<size_t>(i) * n + j];
            unit = unit && x == (i == j ? 1.0 : 0.0);
            diagonal = diagonal && (i == j || x == 0.0);
            symmetric = symmetric && x == b.m0[static_cast<size_t>(j) * n + i];
        }
    return unit ? 4 : diagonal ? 1 : symmetric ? 2 : 3;
}
