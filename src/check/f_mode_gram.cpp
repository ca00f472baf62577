// mode_gram: the Gram matrix of the translational mode shapes over every file node,
// G[a*modes + b] = sum over nodes n and directions d of s_a phi[d][a][n] * s_b phi[d][b][n],
// with s_a = 2^-e_a bringing mode a's largest entry into [0.5, 1) so that no product
// overflows (exact unless an entry falls below the normal range). One rank update of Eigen's
// per block of nodes, in fixed blocking, so the sums are the same on every machine.
// Returns the modes x modes matrix, row-major; a shape with an entry that is not finite gives
// a row and column that are not finite. `scale_log2` receives the e_a. Throws std::bad_alloc
// when the machine cannot hold the matrices.
#include "check/check.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <new>

std::vector<double> mode_gram(const model_state& m, std::vector<int>* scale_log2) {
    const int modes = m.modes_a, nodes = m.nodes_a - 1;
    std::vector<double> scale(modes, 1.0);
    scale_log2->assign(modes, 0);
    for (int a = 0; a < modes; a++) {
        double big = 0.0;
        for (int d = 0; d < 3; d++)
            for (int n = 0; n < nodes; n++)
                big = std::fmax(big, std::fabs(m.phi_nodes[d][a][n])); // fmax skips a NaN
        int e = 0;
        if (big > 0.0 && std::isfinite(big))
            std::frexp(big, &e);
        (*scale_log2)[a] = e;
        scale[a] = std::ldexp(1.0, -e);
    }

    const int block = 512; // nodes per rank update: 3 x 512 rows of every mode
    if (!memory_fits(model_check_bytes(modes)))
        throw std::bad_alloc();
    fixed_eigen_blocking blocking;
    Eigen::MatrixXd g = Eigen::MatrixXd::Zero(modes, modes);
    Eigen::MatrixXd c(3 * std::min(block, std::max(nodes, 1)), modes);
    for (int n0 = 0; n0 < nodes; n0 += block) {
        const int r = std::min(block, nodes - n0);
        if (3 * r != c.rows())
            c.resize(3 * r, modes);
        for (int a = 0; a < modes; a++) {
            double* col = c.col(a).data();
            for (int d = 0; d < 3; d++) {
                const double* phi = m.phi_nodes[d][a].data() + n0;
                for (int k = 0; k < r; k++)
                    col[d * r + k] = phi[k] * scale[a];
            }
        }
        g.selfadjointView<Eigen::Lower>().rankUpdate(c.transpose());
    }
    std::vector<double> out(static_cast<size_t>(modes) * modes);
    for (int a = 0; a < modes; a++)
        for (int b = 0; b < modes; b++)
            out[static_cast<size_t>(a) * modes + b] = a >= b ? g(a, b) : g(b, a);
    return out;
}
