// A study of several cases against the compute command run on each case alone: every v_sol the
// same to the bit (10 cases, two sets of holds, so two shared eliminations), the mode order's
// tie rule, and the truncation curve's ends (e_M = 0, k* within 1 .. M).
#include "small_body.h"
#include "solver/solver.h"
#include "study/study.h"
#include "truncation/truncation.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A body of 7 file nodes and 5 modes with every table filled: scattered positions, shapes,
// couplings and a symmetric positive definite Ke.
void make_random_body() {
    make_body(7, 5);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < 7; k++)
        place_node(k, 3.0 * u(rng), u(rng), 0.5 * u(rng));
    for (int d = 0; d < 3; d++)
        for (int i = 0; i < 5; i++)
            for (int k = 0; k < 7; k++) {
                model.phi_nodes[d][i][k] = u(rng);
                model.psi_nodes[d][i][k] = 0.3 * u(rng);
            }
    for (int i = 0; i < 5; i++) {
        for (int l = 0; l < 5; l++)
            model.m_ke[i][l] = i == l ? 10.0 * (i + 1) * (i + 1) : 0.0;
        for (int j = 0; j < 3; j++) {
            model.m_ct[i][j] = u(rng);
            model.m_cr[i][j] = u(rng);
        }
        for (int j = 0; j < 6; j++)
            model.m_oe[i][j] = u(rng);
    }
    model.m_ke[1][2] = model.m_ke[2][1] = 3.0;
    model.body_mass = 12.5;
    for (int j = 0; j < 3; j++)
        model.m_dcm[j] = u(rng);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c <= r; c++)
            model.m_inertia[r][c] = model.m_inertia[c][r] = r == c ? 5.0 + r : 0.2 * u(rng);
}

// Case i of ten: node 0 held (and, for cases 7..9, node 4 in TY too), loads and motion of its
// own.
void set_case(int i) {
    std::mt19937_64 rng(100 + i);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < 7; k++)
        for (int j = 0; j < 6; j++) {
            model.v_constr[k][j] = k == 0;
            model.v_force[k][j] = 0.0;
        }
    model.v_constr[4][1] = i >= 7;
    for (int l = 0; l <= i % 4; l++)
        model.v_force[1 + (i + l) % 6][(i * 5 + l) % 6] = 100.0 * u(rng);
    for (double& a : model.v_acc)
        a = 0.0;
    if (i % 3 == 0)
        model.v_acc[2] = -9.81;
    if (i % 3 == 1) {
        const double w[3] = {u(rng), u(rng), 0.0};
        for (int j = 0; j < 3; j++)
            model.v_acc[6 + j] = w[j] * w[j];
        model.v_acc[9] = w[0] * w[1];
        model.v_acc[10] = w[1] * w[2];
        model.v_acc[11] = w[2] * w[0];
        model.v_acc[3] = u(rng);
    }
}

bool same_bits(const row_d& x, const row_d& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

class study_run_test : public ui_test {};

} // namespace

TEST_F(study_run_test, shared_eliminations_give_every_case_its_own_bits) {
    make_random_body();
    std::vector<row_d> alone;
    for (int i = 0; i < 10; i++) {
        set_case(i);
        headless_clear_popups();
        press_compute();
        ASSERT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS}) << "case " << i;
        alone.push_back(model.v_sol);
    }

    ASSERT_EQ(study_build_tmarker(), 1);
    study_state s;
    ASSERT_EQ(study_begin(&s), 1);
    for (int i = 0; i < 10; i++) {
        set_case(i);
        ASSERT_EQ(study_add_case(&s, "case" + std::to_string(i)), 1);
    }
    ASSERT_EQ(s.groups.size(), 2u);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_EQ(res.size(), 10u);
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(res[i].status, CASE_SOLVED);
        EXPECT_TRUE(same_bits(res[i].v_sol, alone[i]));
        // the curve ends at the full solution: e_M = 0; k* exists and S_k* are its first modes
        ASSERT_EQ(res[i].curve.size(), 5u);
        EXPECT_TRUE(res[i].curve.back().has_error);
        EXPECT_EQ(res[i].curve.back().error, 0.0);
        EXPECT_GE(res[i].keep, 1);
        EXPECT_EQ(res[i].keep_modes.size(), static_cast<size_t>(res[i].keep));
    }
    std::vector<int> sel = study_selection(res);
    EXPECT_TRUE(std::is_sorted(sel.begin(), sel.end()));
    EXPECT_FALSE(sel.empty());
}

TEST_F(study_run_test, unsolvable_and_trivial_cases_are_told_apart) {
    make_random_body();
    ASSERT_EQ(study_build_tmarker(), 1);
    study_state s;
    ASSERT_EQ(study_begin(&s), 1);
    set_case(0);
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 0; // nothing held: singular
    ASSERT_EQ(study_add_case(&s, "free"), 1);
    set_case(0);
    for (int k = 0; k < 7; k++)
        for (int j = 0; j < 6; j++)
            model.v_force[k][j] = 0.0;
    model.v_acc[2] = 0.0; // held, unloaded, at rest: all q are 0
    ASSERT_EQ(study_add_case(&s, "rest"), 1);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    EXPECT_EQ(res[0].status, CASE_NOT_SOLVED);
    EXPECT_EQ(res[0].failed_step, 0);
    EXPECT_EQ(res[1].status, CASE_TRIVIAL);
    EXPECT_TRUE(res[1].curve.empty());
    EXPECT_EQ(res[1].keep, 0);
    EXPECT_TRUE(study_selection(res).empty());
}

TEST(mode_order, largest_magnitude_first_and_equal_magnitudes_by_mode_number) {
    struct row {
        std::vector<double> q;
        std::vector<int> order;
    };
    const row rows[] = {
        {{1.0, -3.0, 2.0}, {1, 2, 0}},        {{2.0, -2.0, 2.0, 0.0}, {0, 1, 2, 3}},
        {{0.0, -0.0, 5.0}, {2, 0, 1}},        {{NAN, 1.0, -4.0}, {2, 1, 0}},
        {{0.0, NAN, 2.0, 0.0}, {2, 0, 1, 3}},
    };
    for (const row& r : rows) {
        row_d v(6, 0.0);
        v.insert(v.end(), r.q.begin(), r.q.end());
        EXPECT_EQ(mode_order(v, static_cast<int>(r.q.size())), r.order);
    }
}

TEST_F(study_run_test, r_of_the_shapes_gives_every_deflection_norm_also_over_many_row_blocks) {
    // 1,500 nodes: 4,500 rows of TX, TY, TZ, more than one block of the blocked factorisation;
    // 5 nodes of 40 modes: fewer shape rows than modes, taken as they are (R with the switch)
    struct body {
        int nodes, modes;
        size_t rows; // of s.r
    };
    for (const body& b : {body{1500, 6, 6}, body{5, 40, 15}}) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(std::to_string(b.modes) + " modes" + (plain ? ", R" : ""));
            const int nodes = b.nodes, modes = b.modes;
            make_body(nodes, modes);
            std::mt19937_64 rng(3);
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            for (int d = 0; d < 3; d++)
                for (int i = 0; i < modes; i++)
                    for (int k = 0; k < nodes; k++) {
                        model.phi_nodes[d][i][k] = u(rng) * (i + 1);
                        model.psi_nodes[d][i][k] = 1e3 * u(rng); // rotations take no part
                    }
            ASSERT_EQ(study_build_tmarker(), 1);
            study_state s;
            study_curve_by_elimination(plain);
            ASSERT_EQ(study_begin(&s), 1);
            study_curve_by_elimination(false);
            EXPECT_EQ(s.r.size(), (plain ? static_cast<size_t>(modes) : b.rows) * modes);
            for (int trial = 0; trial < 5; trial++) {
                std::vector<double> q(modes);
                for (double& v : q)
                    v = u(rng);
                double direct = 0.0;
                for (int k = 0; k < nodes; k++)
                    for (int d = 0; d < 3; d++) {
                        double x = 0.0;
                        for (int i = 0; i < modes; i++)
                            x += model.phi_nodes[d][i][k] * q[i];
                        direct += x * x;
                    }
                EXPECT_NEAR(r_norm(s.r, q, modes), std::sqrt(direct), 1e-12 * std::sqrt(direct));
            }
        }
    }
}
