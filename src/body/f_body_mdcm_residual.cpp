// body_mdcm_residual: mdCM m1(i, k, 1) = Ct(k, i), the first-order entries of mdCM read in
// index order `ord` (0: row, mode, column; 1: row, column, mode), relative to the largest entry
// on either side. False (not testable) when mdCM has no first-order entries or Ct is absent.
#include "body/body.h"

#include <cmath>

bool body_mdcm_residual(const body_document& d, int ord, double* r) {
    const body_block &m = d.block(BODY_MDCM), &ct = d.block(BODY_CT);
    if (!m.present || !ct.present || m.m1_count() == 0)
        return false;
    const int nq = m.nq;
    std::vector<double> m1((size_t)3 * nq, 0.0);
    for (size_t n = 0; n < m.size(); n++) {
        const body_entry e = m.entry(n);
        const int k = ord == 0 ? e.k : e.j, j = ord == 0 ? e.j : e.k;
        if (e.k != 0 && j == 1 && k <= nq)
            m1[(size_t)(e.i - 1) * nq + k - 1] = e.value;
    }
    const std::vector<double> c = ct.m0_dense();
    double diff = 0.0, scale = 0.0;
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < nq; k++) {
            const double a = m1[(size_t)i * nq + k], b = c[(size_t)k * 3 + i];
            diff = std::fmax(diff, std::fabs(a - b));
            scale = std::fmax(scale, std::fmax(std::fabs(a), std::fabs(b)));
        }
    *r = scale > 0.0 ? diff / scale : 0.0;
    return true;
}
