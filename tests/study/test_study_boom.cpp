// The truncation error on the example boom as a cantilever under a tip force, against a
// solve written here from the model's tables alone (its own assembly of the constrained
// system, a dense LU of Eigen, the deflections summed node by node): e_k falls with k, e_M is
// 0, and every e_k and k* for 1 % agree.
#include "sid/sid.h"
#include "study/study.h"
#include "test_support.h"

#include <Eigen/Dense>
#include <cmath>
#include <vector>

namespace {

const int TIP = 1 + 4 * 50; // first corner of the tip station, in file order

// The system with the frame, the modes `keep` (0-based, ascending) and the multipliers of node
// 0's six held degrees of freedom, assembled from positions and shapes, for forces f[node][d];
// returns q of `keep`.
Eigen::VectorXd independent_q(const std::vector<int>& keep, const std::vector<double>& f) {
    const int k = static_cast<int>(keep.size()), n = 6 + k + 6;
    const int n_r = model.nodes_a - 1;
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    Eigen::VectorXd b = Eigen::VectorXd::Zero(n);
    for (int s = 0; s < k; s++)
        for (int t = 0; t < k; t++)
            a(6 + s, 6 + t) = model.m_ke[keep[s]][keep[t]];
    // generalised loads: resultant, moment about the origin (r x F), modal loads
    for (int node = 0; node < n_r; node++) {
        const double* fn = &f[3 * node];
        const double x = model.pos_nodes[0][node], y = model.pos_nodes[1][node],
                     z = model.pos_nodes[2][node];
        for (int d = 0; d < 3; d++)
            b(d) += fn[d];
        b(3) += y * fn[2] - z * fn[1];
        b(4) += z * fn[0] - x * fn[2];
        b(5) += x * fn[1] - y * fn[0];
        for (int s = 0; s < k; s++)
            for (int d = 0; d < 3; d++)
                b(6 + s) += model.phi_nodes[d][keep[s]][node] * fn[d];
    }
    // node 0 held in all six: the frame moves it by t + theta x r0, the modes by their shapes
    const double r0[3] = {model.pos_nodes[0][0], model.pos_nodes[1][0], model.pos_nodes[2][0]};
    for (int j = 0; j < 6; j++) {
        Eigen::VectorXd col = Eigen::VectorXd::Zero(6 + k);
        col(j) = 1.0;
        if (j < 3) {
            const int a1 = (j + 1) % 3, a2 = (j + 2) % 3;
            col(3 + a1) = r0[a2];
            col(3 + a2) = -r0[a1];
        }
        for (int s = 0; s < k; s++)
            col(6 + s) =
                j < 3 ? model.phi_nodes[j][keep[s]][0] : model.psi_nodes[j - 3][keep[s]][0];
        a.block(0, 6 + k + j, 6 + k, 1) = -col;
        a.block(6 + k + j, 0, 1, 6 + k) = -col.transpose();
    }
    Eigen::VectorXd x = a.fullPivLu().solve(b);
    EXPECT_LT((a * x - b).norm(), 1e-9 * b.norm());
    return x.segment(6, k);
}

// The translational deflection of every file node for the modes `keep` with coordinates q.
std::vector<double> deflection(const std::vector<int>& keep, const Eigen::VectorXd& q) {
    const int n_r = model.nodes_a - 1;
    std::vector<double> u(3 * n_r, 0.0);
    for (int node = 0; node < n_r; node++)
        for (int d = 0; d < 3; d++)
            for (size_t s = 0; s < keep.size(); s++)
                u[3 * node + d] += model.phi_nodes[d][keep[s]][node] * q(s);
    return u;
}

class study_boom : public ui_test {};

} // namespace

TEST_F(study_boom, cantilever_tip_force_error_falls_to_zero_and_matches_a_dense_solve) {
    ASSERT_EQ(read_sid((source_dir() + "/examples/lattice_boom.SID_FEM").c_str()), 1);
    const int m = model.modes_a, n_r = model.nodes_a - 1;
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 1;
    // a vertical tip force with a little sway and twist
    std::vector<double> f(3 * n_r, 0.0);
    for (int c = 0; c < 4; c++) {
        f[3 * (TIP + c) + 2] = -250.0;
        f[3 * (TIP + c) + 1] = c % 2 ? 45.0 : -35.0;
        for (int d = 0; d < 3; d++)
            model.v_force[TIP + c][d] = f[3 * (TIP + c) + d];
    }
    ASSERT_EQ(study_build_tmarker(), 1);
    study_state s;
    ASSERT_EQ(study_begin(&s), 1);
    ASSERT_EQ(study_add_case(&s, "tip"), 1);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_EQ(res[0].status, CASE_SOLVED);
    const std::vector<truncation_point>& curve = res[0].curve;
    ASSERT_EQ(static_cast<int>(curve.size()), m);

    std::vector<int> all(m);
    for (int i = 0; i < m; i++)
        all[i] = i;
    const Eigen::VectorXd q_full = independent_q(all, f);
    std::vector<int> order = all;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::fabs(q_full(a)) > std::fabs(q_full(b)); });
    EXPECT_EQ(order, res[0].order);
    const std::vector<double> u_m = deflection(all, q_full);
    double den = 0.0;
    for (double v : u_m)
        den += v * v;
    den = std::sqrt(den);
    ASSERT_GT(den, 0.0);

    int k_star = 0;
    double last = INFINITY;
    for (int k = 1; k <= m; k++) {
        SCOPED_TRACE("k=" + std::to_string(k));
        std::vector<int> keep(order.begin(), order.begin() + k);
        std::sort(keep.begin(), keep.end());
        const std::vector<double> u = deflection(keep, independent_q(keep, f));
        double num = 0.0;
        for (size_t i = 0; i < u.size(); i++)
            num += (u_m[i] - u[i]) * (u_m[i] - u[i]);
        const double e = std::sqrt(num) / den;
        const truncation_point& p = curve[k - 1];
        ASSERT_TRUE(p.solved && p.has_error);
        EXPECT_EQ(p.small_pivots, 0);
        std::vector<int> keep1;
        for (int i : keep)
            keep1.push_back(i + 1);
        EXPECT_EQ(p.modes, keep1);
        EXPECT_NEAR(p.error, e, 1e-12 + 1e-8 * e);
        EXPECT_LE(p.error, last) << "e_k must fall with k";
        last = p.error;
        if (k_star == 0 && e <= 0.01)
            k_star = k;
    }
    EXPECT_EQ(curve.back().error, 0.0);
    EXPECT_GT(curve.front().error, 0.01); // one mode alone is not enough here
    EXPECT_EQ(res[0].keep, k_star);
    EXPECT_GT(k_star, 1);
}
