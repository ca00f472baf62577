// body_ge_residual: Ge_k(a, j) = 2 Cr1(a, k, j) in one column layout of Ge, over every mode a
// (row), mode k and axis j, relative to the largest entry on either side. False (not
// testable) when Ge is absent or Cr has no first-order entries.
#include "body/body.h"

#include <cmath>

bool body_ge_residual(const body_document& doc, int layout, double* residual) {
    const body_block &ge = doc.block(BODY_GE), &cr = doc.block(BODY_CR);
    if (!ge.present || !cr.present || cr.m1_count() == 0)
        return false;
    const int nq = ge.nq;
    const std::vector<double> g = ge.m0_dense(), c1 = cr.m1_dense();
    double diff = 0.0, scale = 0.0;
    for (int a = 1; a <= nq; a++)
        for (int k = 1; k <= nq; k++)
            for (int j = 1; j <= 3; j++) {
                const double x =
                    g[(size_t)(a - 1) * ge.ncol + body_gyro_column(layout, nq, k, j) - 1];
                const double y = 2.0 * c1[((size_t)(a - 1) * nq + (k - 1)) * 3 + (j - 1)];
                diff = std::fmax(diff, std::fabs(x - y));
                scale = std::fmax(scale, std::fmax(std::fabs(x), std::fabs(y)));
            }
    *residual = scale > 0.0 ? diff / scale : 0.0;
    return true;
}
