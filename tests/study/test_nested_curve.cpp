// The truncation curve of the one pass over the nested systems against the elimination of every
// truncated system on its own: every e_k within 1e-9 relative (1e-15 absolute), the same solved
// systems, k* and S_{k*} the same unless an e_k lies within 1e-9 of the tolerance, on random
// bodies with a coupled Ke, ties in |q| (and modes with q = 0), more holds than a small S_k can
// carry, a mode without stiffness (where the one pass gives way to the elimination), blocks
// large enough for the blocked kernels, and the example study; the kernels' two instruction
// sets and any number of threads give the same bits.
#include "small_body.h"
#include "loadcase/loadcase.h"
#include "study/study.h"
#include "truncation/truncation.h"
#include "ui/ui_input.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct body_spec {
    int nodes, modes;
    bool tie;         // mode 2 is mode 1 negated, modes 3 and 4 move nowhere (q = 0)
    bool soft;        // mode 5 has no stiffness
    unsigned seed;
};

// A body with scattered nodes and shapes and a dense symmetric positive definite Ke whose
// diagonal grows with the mode number (frequencies), coupled by a random symmetric part.
void make_body_of(const body_spec& b) {
    make_body(b.nodes, b.modes);
    std::mt19937_64 rng(b.seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int m = b.modes;
    for (int k = 0; k < b.nodes; k++)
        place_node(k, 3.0 * u(rng), u(rng), 0.5 * u(rng));
    for (int d = 0; d < 3; d++)
        for (int i = 0; i < m; i++)
            for (int k = 0; k < b.nodes; k++) {
                model.phi_nodes[d][i][k] = u(rng) / (1.0 + 0.05 * i);
                model.psi_nodes[d][i][k] = 0.3 * u(rng);
            }
    std::vector<double> c(static_cast<size_t>(m) * m);
    for (double& x : c)
        x = u(rng);
    for (int i = 0; i < m; i++)
        for (int l = 0; l <= i; l++) {
            double s = 0.0;
            for (int p = 0; p < m; p++)
                s += c[i * m + p] * c[l * m + p];
            s = 0.3 * s / m;
            if (i == l)
                s += 10.0 * (i + 1) * (i + 1);
            model.m_ke[i][l] = model.m_ke[l][i] = s;
        }
    if (b.tie) {
        for (int d = 0; d < 3; d++)
            for (int k = 0; k < b.nodes; k++) {
                model.phi_nodes[d][2][k] = -model.phi_nodes[d][1][k];
                model.psi_nodes[d][2][k] = -model.psi_nodes[d][1][k];
                model.phi_nodes[d][3][k] = model.psi_nodes[d][3][k] = 0.0;
                model.phi_nodes[d][4][k] = model.psi_nodes[d][4][k] = 0.0;
            }
        for (int l = 0; l < m; l++)
            for (int i : {1, 2, 3, 4})
                model.m_ke[i][l] = model.m_ke[l][i] = 0.0;
        for (int i : {1, 2})
            model.m_ke[i][i] = 40.0;
        for (int i : {3, 4})
            model.m_ke[i][i] = 90.0;
    }
    if (b.soft)
        for (int l = 0; l < m; l++)
            model.m_ke[5][l] = model.m_ke[l][5] = 0.0;
    model.body_mass = 12.5;
    for (int r = 0; r < 3; r++)
        model.m_inertia[r][r] = 5.0 + r;
}

// Case i: node 0 held fully (and for `many`, nodes 1 and 2 too, and node 3 in TX), loads on two
// nodes, gravity for odd i.
void set_case(int i, int nodes, bool many) {
    std::mt19937_64 rng(100 + i);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes; k++)
        for (int j = 0; j < 6; j++) {
            model.v_constr[k][j] = k == 0 || (many && k <= 2);
            model.v_force[k][j] = 0.0;
        }
    if (many)
        model.v_constr[3][0] = 1;
    model.v_force[nodes - 1][i % 6] = 100.0 * u(rng);
    model.v_force[nodes / 2][(i + 2) % 3] = 50.0 * u(rng);
    for (double& a : model.v_acc)
        a = 0.0;
    if (i % 2)
        model.v_acc[2] = -9.81;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= std::max(1e-9 * std::fabs(b), 1e-15);
}

// k* may move only where an e_k lies within 1e-9 of the tolerance.
bool tolerance_tie(const std::vector<truncation_point>& c, double tol_pct) {
    for (const truncation_point& p : c)
        if (p.has_error && std::fabs(p.error - tol_pct / 100.0) <= 1e-9 * tol_pct / 100.0)
            return true;
    return false;
}

// Runs the study s both ways and holds the curves against each other; returns how many
// systems the one pass left to the elimination. The plain way takes its deflection norms
// through R, as study_begin makes them with the switch set, whatever s holds.
int compare_both_ways(const study_state& s, double tol) {
    std::vector<case_result> fast, slow;
    study_curve_by_elimination(false);
    study_run(s, tol, &fast);
    study_curve_by_elimination(true);
    study_state plain;
    EXPECT_EQ(study_begin(&plain), 1);
    EXPECT_EQ(plain.r.size(), static_cast<size_t>(model.modes_a) * model.modes_a);
    plain.groups = s.groups;
    plain.cases = s.cases;
    study_run(plain, tol, &slow);
    study_curve_by_elimination(false);
    int by_elimination = 0;
    EXPECT_EQ(fast.size(), slow.size());
    for (size_t c = 0; c < fast.size() && c < slow.size(); c++) {
        SCOPED_TRACE("case " + std::to_string(c));
        const case_result &f = fast[c], &e = slow[c];
        EXPECT_EQ(f.status, e.status);
        EXPECT_TRUE(f.v_sol.size() == e.v_sol.size() &&
                    std::memcmp(f.v_sol.data(), e.v_sol.data(), f.v_sol.size() * 8) == 0);
        EXPECT_EQ(f.order, e.order);
        EXPECT_EQ(f.curve.size(), e.curve.size());
        for (size_t k = 0; k < f.curve.size() && k < e.curve.size(); k++) {
            SCOPED_TRACE("k = " + std::to_string(k + 1));
            const truncation_point &p = f.curve[k], &q = e.curve[k];
            EXPECT_EQ(p.modes, q.modes);
            EXPECT_EQ(p.solved, q.solved);
            EXPECT_EQ(p.has_error, q.has_error);
            if (p.has_error && q.has_error) {
                EXPECT_TRUE(near(p.error, q.error)) << p.error << " against " << q.error;
            }
            EXPECT_EQ(p.small_pivots, q.small_pivots);
            EXPECT_EQ(q.by_elimination, 0);
            by_elimination += p.by_elimination;
        }
        if (!tolerance_tie(e.curve, tol)) {
            EXPECT_EQ(f.keep, e.keep);
            EXPECT_EQ(f.keep_modes, e.keep_modes);
        }
    }
    return by_elimination;
}

class nested_curve_test : public ui_test {
  protected:
    void TearDown() override {
        study_curve_by_elimination(false);
        dense_test_baseline(false);
        ui_test::TearDown();
    }
    // The study of `cases` cases of body b.
    void build(const body_spec& b, int cases, bool many, study_state* s) {
        make_body_of(b);
        ASSERT_EQ(study_build_tmarker(), 1);
        ASSERT_EQ(study_begin(s), 1);
        for (int i = 0; i < cases; i++) {
            set_case(i, b.nodes, many);
            ASSERT_EQ(study_add_case(s, "c" + std::to_string(i)), 1);
        }
    }
    // The study of one case of body b, solved (its result in res), and the case's right-hand side.
    void solve_one(const body_spec& b, study_state* s, std::vector<case_result>* res, row_d* rhs) {
        build(b, 1, false, s);
        study_run(*s, 1.0, res);
        ASSERT_EQ((*res)[0].status, CASE_SOLVED);
        study_rhs(*s, s->cases[0], rhs);
    }
};

} // namespace

TEST_F(nested_curve_test, random_bodies_give_the_curve_of_the_eliminations) {
    const body_spec bodies[] = {
        {9, 40, false, false, 1}, {20, 30, true, false, 2}, {5, 25, false, false, 3}};
    for (const body_spec& b : bodies) {
        SCOPED_TRACE("body of " + std::to_string(b.modes) + " modes, seed " +
                     std::to_string(b.seed));
        for (bool many : {false, true}) {
            SCOPED_TRACE(many ? "19 holds" : "one node held");
            study_state s;
            build(b, 4, many, &s);
            // 19 holds: the systems of fewer than 13 modes are singular, left to the elimination
            const int left = compare_both_ways(s, 1.0);
            if (many)
                EXPECT_GE(left, 4 * 12);
            else
                EXPECT_EQ(left, 0);
            compare_both_ways(s, 0.01);
        }
    }
}

TEST_F(nested_curve_test, ties_in_q_keep_their_order_and_modes_without_motion_come_last) {
    study_state s;
    build({20, 30, true, false, 2}, 2, false, &s);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_EQ(res[0].status, CASE_SOLVED);
    EXPECT_EQ(res[0].v_sol[6 + 1], -res[0].v_sol[6 + 2]) << "a tie in |q|";
    EXPECT_EQ(res[0].v_sol[6 + 3], 0.0);
    EXPECT_EQ(res[0].order[res[0].order.size() - 2], 3);
    EXPECT_EQ(res[0].order.back(), 4);
}

TEST_F(nested_curve_test, more_holds_than_small_mode_sets_carry_leave_those_systems_unsolved) {
    study_state s;
    build({9, 40, false, false, 1}, 2, true, &s); // 19 held degrees of freedom
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_EQ(res[0].status, CASE_SOLVED);
    // 6 + k frame and modal unknowns cannot meet 19 holds for k < 13: those systems are
    // singular, and each is left to its own elimination, which tells what it met.
    for (const truncation_point& p : res[0].curve)
        EXPECT_EQ(p.by_elimination, p.k < 13 ? 1 : 0) << "k = " << p.k;
    EXPECT_TRUE(res[0].curve[0].solved == 0 || res[0].curve[0].small_pivots > 0);
    EXPECT_EQ(compare_both_ways(s, 1.0), 2 * 12);
}

TEST_F(nested_curve_test, a_mode_without_stiffness_hands_the_rest_of_the_curve_to_the_elimination) {
    study_state s;
    build({9, 40, false, true, 4}, 3, true, &s);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_EQ(res[0].status, CASE_SOLVED) << "the holds carry the soft mode";
    const int left = compare_both_ways(s, 1.0);
    EXPECT_GT(left, 0);
    // Those systems are the ones from the soft mode's rank on (and the singular ones of fewer
    // than 13 modes, as with any 19 holds), and the study says so.
    int rank5 = 0;
    while (res[0].order[rank5] != 5)
        rank5++;
    for (const truncation_point& p : res[0].curve)
        EXPECT_EQ(p.by_elimination, p.k < 13 || p.k > rank5 ? 1 : 0) << "k = " << p.k;
    headless_clear_popups();
    study_tell("c0", res[0]);
    bool told = false;
    for (const popup_rec& p : headless_popups())
        told = told || p.text.find(std::to_string(rank5 + 1) + "-40 solved one by one") !=
                           std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(nested_curve_test, blocks_of_the_kernels_and_both_instruction_sets_agree) {
    study_state s;
    build({110, 300, false, false, 5}, 1, false, &s); // 330 shape rows, 300 modes
    EXPECT_EQ(compare_both_ways(s, 1.0), 0);
    std::vector<case_result> avx, base;
    study_run(s, 1.0, &avx);
    dense_test_baseline(true);
    study_run(s, 1.0, &base);
    dense_test_baseline(false);
    ASSERT_EQ(avx[0].curve.size(), base[0].curve.size());
    for (size_t k = 0; k < avx[0].curve.size(); k++)
        EXPECT_EQ(std::memcmp(&avx[0].curve[k].error, &base[0].curve[k].error, 8), 0)
            << "k = " << k + 1;
}

TEST_F(nested_curve_test, the_one_pass_gives_the_same_bits_on_any_number_of_threads) {
    // 300 shape rows of 400 modes (the shapes' own rows, two column chunks of the solves) and
    // 330 of 300 (R)
    for (const body_spec& b :
         {body_spec{100, 400, false, false, 6}, body_spec{110, 300, false, false, 5}}) {
        SCOPED_TRACE(std::to_string(b.modes) + " modes");
        study_state s;
        std::vector<case_result> res;
        row_d rhs;
        ASSERT_NO_FATAL_FAILURE(solve_one(b, &s, &res, &rhs));
        const table_d& a = s.groups[s.cases[0].group].a;
        for (int threads : {2, 5}) {
            std::vector<truncation_point> curve;
            ASSERT_EQ(study_curve(s, a, rhs, res[0].v_sol, res[0].order, &curve, 0, {}, threads),
                      1);
            ASSERT_EQ(curve.size(), res[0].curve.size());
            for (size_t k = 0; k < curve.size(); k++) {
                EXPECT_EQ(curve[k].by_elimination, 0);
                EXPECT_EQ(std::memcmp(&curve[k].error, &res[0].curve[k].error, 8), 0)
                    << threads << " threads, k = " << k + 1;
            }
        }
    }
}

TEST_F(nested_curve_test, a_stop_at_any_report_leaves_no_curve_and_going_on_changes_no_bit) {
    study_state s;
    std::vector<case_result> res;
    row_d rhs;
    // blocks of the factor and of the solves
    ASSERT_NO_FATAL_FAILURE(solve_one({100, 400, false, false, 6}, &s, &res, &rhs));
    const table_d& a = s.groups[s.cases[0].group].a;
    std::vector<double> shares;
    std::vector<truncation_point> curve;
    auto going_on = [&](double share) {
        shares.push_back(share);
        return true;
    };
    ASSERT_EQ(study_curve(s, a, rhs, res[0].v_sol, res[0].order, &curve, 0, going_on, 2), 1);
    ASSERT_EQ(curve.size(), res[0].curve.size());
    for (size_t k = 0; k < curve.size(); k++)
        EXPECT_EQ(std::memcmp(&curve[k].error, &res[0].curve[k].error, 8), 0) << "k = " << k + 1;
    ASSERT_GT(shares.size(), 8u);
    for (size_t i = 0; i < shares.size(); i++) {
        EXPECT_TRUE(shares[i] >= 0.0 && shares[i] < 1.0) << shares[i];
        if (i > 0) {
            EXPECT_GE(shares[i], shares[i - 1]) << "report " << i;
        }
    }
    for (size_t stop = 0; stop < shares.size(); stop++) {
        SCOPED_TRACE("stopped at report " + std::to_string(stop));
        size_t asked = 0;
        curve.assign(3, truncation_point());
        auto stopping = [&](double) { return asked++ < stop; };
        EXPECT_EQ(study_curve(s, a, rhs, res[0].v_sol, res[0].order, &curve, 0, stopping, 2), 0);
        EXPECT_TRUE(curve.empty());
        EXPECT_EQ(asked, stop + 1) << "asked again after it said stop";
    }
}

TEST_F(nested_curve_test, the_example_study_gives_the_curves_of_the_eliminations) {
    headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
    std::string text, error;
    std::vector<named_case> cases;
    ASSERT_EQ(read_text_file(source_dir() + "/examples/lattice_boom_study.json", &text, &error), 1);
    ASSERT_EQ(parse_load_cases(text, &cases, &error), 1) << error;
    ASSERT_EQ(study_build_tmarker(), 1);
    study_state s;
    ASSERT_EQ(study_begin(&s), 1);
    for (const named_case& c : cases) {
        apply_load_case(c.lc);
        ASSERT_EQ(study_add_case(&s, c.name), 1);
    }
    for (double tol : {1.0, 0.1, 0.001})
        EXPECT_EQ(compare_both_ways(s, tol), 0);
}
