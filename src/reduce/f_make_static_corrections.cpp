// make_static_corrections: the new coordinates of a reduced body with static corrections,
// T = [kept columns of I, corrections]. Each case's correction starts as its full modal solution
// with the kept entries set to 0; it is made orthogonal, in the inner product of the modal mass
// (symmetric part), to the kept modes (through their mass matrix, which need not be the identity)
// and to the corrections accepted before it, twice over so that rounding leaves no trace, and
// normalised. A correction whose remaining norm is 0 or at most 1e-9 of its first norm is already
// represented and dropped. The corrections' stiffness block (symmetric part of Ke) is then
// diagonalised by its eigenvectors, eigenvalues (the Ritz values) ascending, each vector's
// largest entry made positive so that the result does not depend on the eigen solver's signs.
#include "reduce/reduce.h"

#include <Eigen/Dense>
#include <cmath>

int make_static_corrections(const reduce_matrix& me,
                            const reduce_matrix& ke,
                            const std::vector<int>& kept,
                            const std::vector<std::vector<double>>& q,
                            static_corrections* out,
                            std::string* error) {
    using Eigen::MatrixXd;
    using Eigen::VectorXd;
    const int nq = me.rows, m = static_cast<int>(kept.size());
    MatrixXd ms(nq, nq), ks(nq, nq);
    for (int a = 0; a < nq; a++)
        for (int b = 0; b < nq; b++) {
            ms(a, b) = 0.5 * (me(a, b) + me(b, a));
            ks(a, b) = 0.5 * (ke(a, b) + ke(b, a));
        }
    MatrixXd g(m, m);
    for (int a = 0; a < m; a++)
        for (int b = 0; b < m; b++)
            g(a, b) = ms(kept[a], kept[b]);
    Eigen::LLT<MatrixXd> llt(g);
    if (m > 0 && llt.info() != Eigen::Success) {
        *error = "block \"Me\": the modal mass of the kept modes is not positive definite";
        return 0;
    }
    std::vector<char> is_kept(nq, 0);
    for (int a : kept)
        is_kept[a] = 1;

    std::vector<VectorXd> accepted;
    out->dropped.clear();
    for (size_t c = 0; c < q.size(); c++) {
        VectorXd r(nq);
        for (int a = 0; a < nq; a++)
            r(a) = is_kept[a] ? 0.0 : q[c][a];
        const double first = std::sqrt(r.dot(ms * r));
        if (!(first > 0.0) || !std::isfinite(first)) {
            out->dropped.push_back(static_cast<int>(c));
            continue;
        }
        for (int pass = 0; pass < 2; pass++) {
            if (m > 0) {
                const VectorXd msr = ms * r;
                VectorXd e(m);
                for (int a = 0; a < m; a++)
                    e(a) = msr(kept[a]);
                const VectorXd y = llt.solve(e);
                for (int a = 0; a < m; a++)
                    r(kept[a]) -= y(a);
            }
            for (const VectorXd& v : accepted)
                r -= v.dot(ms * r) * v;
        }
        const double rest = std::sqrt(r.dot(ms * r));
        if (!(rest > 1e-9 * first) || !std::isfinite(rest)) {
            out->dropped.push_back(static_cast<int>(c));
            continue;
        }
        accepted.push_back(r / rest);
    }

    const int p = static_cast<int>(accepted.size());
    MatrixXd cm(nq, p);
    for (int j = 0; j < p; j++)
        cm.col(j) = accepted[j];
    out->ritz.clear();
    if (p > 0) {
        MatrixXd kc = cm.transpose() * ks * cm;
        kc = 0.5 * (kc + kc.transpose()).eval();
        Eigen::SelfAdjointEigenSolver<MatrixXd> es(kc);
        cm = (cm * es.eigenvectors()).eval();
        for (int j = 0; j < p; j++) {
            out->ritz.push_back(es.eigenvalues()(j));
            int big = 0;
            for (int a = 1; a < nq; a++)
                if (std::fabs(cm(a, j)) > std::fabs(cm(big, j)))
                    big = a;
            if (cm(big, j) < 0.0)
                cm.col(j) = -cm.col(j);
        }
    }
    out->t = reduce_matrix(nq, m + p);
    for (int c = 0; c < m; c++)
        out->t(kept[c], c) = 1.0;
    for (int j = 0; j < p; j++)
        for (int a = 0; a < nq; a++)
            out->t(a, m + j) = cm(a, j);
    return 1;
}
