// body_gr_residual: sym(Gr_k) = J1_k in one column layout of Gr: the largest difference of
// (G_k + G_k^T) / 2 and the inertia tensor's first-order term of mode k (J1 rows xx, yy, zz,
// xy, xz, yz), over every mode, relative to the largest entry on either side. False (not
// testable) when Gr is absent or J has no first-order entries.
#include "body/body.h"

#include <cmath>

bool body_gr_residual(const body_document& doc, int layout, double* residual) {
    const body_block &gr = doc.block(BODY_GR), &j = doc.block(BODY_J);
    if (!gr.present || !j.present || j.m1_count() == 0)
        return false;
    const int nq = gr.nq;
    const std::vector<double> g = gr.m0_dense(), j1 = j.m1_dense();
    double diff = 0.0, scale = 0.0;
    for (int k = 1; k <= nq; k++) {
        auto J1 = [&](int c) { return j1[(size_t)(c - 1) * nq + (k - 1)]; };
        const double s[3][3] = {
            {J1(1), J1(4), J1(5)}, {J1(4), J1(2), J1(6)}, {J1(5), J1(6), J1(3)}};
        double gk[3][3];
        for (int a = 0; a < 3; a++)
            for (int b = 0; b < 3; b++)
                gk[a][b] = g[(size_t)a * gr.ncol + body_gyro_column(layout, nq, k, b + 1) - 1];
        for (int a = 0; a < 3; a++)
            for (int b = 0; b < 3; b++) {
                const double sym = (gk[a][b] + gk[b][a]) / 2.0;
                diff = std::fmax(diff, std::fabs(sym - s[a][b]));
                scale = std::fmax(scale, std::fmax(std::fabs(gk[a][b]), std::fabs(s[a][b])));
            }
    }
    *residual = scale > 0.0 ? diff / scale : 0.0;
    return true;
}
