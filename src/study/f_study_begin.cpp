// study_begin: the share of a study that depends on the body only, made once for all cases:
// the inertia coupling m_coupl (filled by the compute command's own routine), whether every
// m_tmarker entry is finite, and the triangular factor R of the translational mode shapes Phi
// (rows TX, TY, TZ of every file node, one column per mode; Householder QR), so that the norm
// of a deflection Phi d is the norm of R d, a product of modes_a x modes_a entries.
#include "solver/solver.h"
#include "study/study.h"

#include <Eigen/QR>
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

int study_begin(study_state* s) {
    const int m = model.modes_a;
    const int n_r = model.nodes_a - 1;
    *s = study_state();
    s->n_g = m + 6;
    try {
        table_d saved;
        saved.swap(model.m_coupl);
        model.m_coupl.assign(s->n_g, row_d(12, 0.0));
        fill_coupl();
        s->coupl.swap(model.m_coupl);
        model.m_coupl.swap(saved);

        s->tmarker_finite = 1;
        for (const row_d& row : model.m_tmarker)
            for (double v : row)
                if (!std::isfinite(v))
                    s->tmarker_finite = 0;

        const long rows = 3L * n_r;
        if (!memory_fits(static_cast<double>(rows) * m * sizeof(double) * 2.0))
            return 0;
        Eigen::MatrixXd phi(rows, m);
        for (int i = 0; i < m; i++) {
            const double* t = model.m_tmarker[6 + i].data();
            for (int k = 0; k < n_r; k++)
                for (int d = 0; d < 3; d++)
                    phi(3L * k + d, i) = t[6L * k + d];
        }
        Eigen::HouseholderQR<Eigen::MatrixXd> qr(phi);
        const Eigen::MatrixXd& f = qr.matrixQR();
        s->r.assign(static_cast<size_t>(m) * m, 0.0);
        const long top = std::min<long>(rows, m);
        for (long i = 0; i < top; i++)
            for (long j = i; j < m; j++)
                s->r[i * m + j] = f(i, j);
    } catch (const std::bad_alloc&) {
        *s = study_state();
        return 0;
    }
    return 1;
}
