// study_begin: the share of a study that depends on the body only, made once for all cases:
// the inertia coupling m_coupl (filled by the compute command's own routine), whether every
// entry of the degree-of-freedom transformation is finite (the node positions of its frame rows
// and the mode shapes of the file nodes), and a matrix whose product with a modal vector d has
// the norm of the deflection Phi d (Phi the rows TX, TY, TZ of every file node, one column per
// mode), so that each norm is a product of at most modes_a x modes_a entries: the triangular
// factor R of Phi (Householder QR of block after block of rows); or, when Phi has fewer rows
// than modes, those rows themselves, which are no more entries than R and cost no
// factorisation (the plain path of study_curve_by_elimination still takes R).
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
        for (int d = 0; d < 3; d++) // the frame rows: unit entries and the positions
            for (int k = 0; k < n_r; k++)
                if (!std::isfinite(model.pos_nodes[d][k]))
                    s->tmarker_finite = 0;
        for (int d = 0; d < 3; d++)
            for (int i = 0; i < m; i++)
                for (int k = 0; k < n_r; k++)
                    if (!std::isfinite(model.phi_nodes[d][i][k]) ||
                        !std::isfinite(model.psi_nodes[d][i][k]))
                        s->tmarker_finite = 0;

        const long rows = 3L * n_r;
        if (rows < m && !study_curve_by_elimination_on()) {
            if (!memory_fits(static_cast<double>(rows) * m * sizeof(double)))
                return 0;
            s->r.assign(static_cast<size_t>(rows) * m, 0.0);
            // row 3k + d: TX, TY, TZ of node k; 8 nodes at a time, so that each shape row's
            // cache line is read once
            for (int k0 = 0; k0 < n_r; k0 += 8)
                for (int d = 0; d < 3; d++)
                    for (int i = 0; i < m; i++) {
                        const double* shape = model.phi_nodes[d][i].data();
                        for (int k = k0; k < std::min(n_r, k0 + 8); k++)
                            s->r[(3L * k + d) * m + i] = shape[k];
                    }
            return 1;
        }
        // R block by block: the R of the rows so far stacked on the next block of rows gives the
        // R of them all (Q of an orthogonal stack), so only a block is ever held, however many
        // nodes the body has.
        const long block = std::max<long>(3L * 1024, 4L * m);
        if (!memory_fits(static_cast<double>(block + m) * m * sizeof(double) * 3.0))
            return 0;
        Eigen::MatrixXd r_top(0, m), stack;
        for (long first = 0; first < rows; first += block) {
            const long count = std::min(block, rows - first);
            stack.resize(r_top.rows() + count, m);
            stack.topRows(r_top.rows()) = r_top;
            for (int i = 0; i < m; i++) {
                for (long q = 0; q < count; q++) {
                    const long row = first + q; // TX, TY, TZ of node row / 3
                    stack(r_top.rows() + q, i) = model.phi_nodes[row % 3][i][row / 3];
                }
            }
            Eigen::HouseholderQR<Eigen::MatrixXd> qr(stack);
            const long top = std::min<long>(stack.rows(), m);
            r_top = qr.matrixQR().topRows(top).triangularView<Eigen::Upper>();
        }
        s->r.assign(static_cast<size_t>(m) * m, 0.0);
        for (long i = 0; i < r_top.rows(); i++)
            for (long j = i; j < m; j++)
                s->r[i * m + j] = r_top(i, j);
    } catch (const std::bad_alloc&) {
        *s = study_state();
        return 0;
    }
    return 1;
}
