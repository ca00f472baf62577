// The compute command on small bodies built in memory: reactions and modal response that
// statics and d'Alembert's principle dictate, the messages of a singular or unholdable system,
// which flags count as held, and runs that repeat to the bit.
#include "sid/sid.h"
#include "small_body.h"
#include "solver/solver.h"
#include "ui/ui_input.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

class compute : public ui_test {};

const int MODES = 3;
const double KE[MODES] = {2.0, 5.0, 0.25};
const double MASS = 12.5;
const double DCM[3] = {1.5, -0.75, 2.0};
const double J[3][3] = {{3.0, 0.2, -0.4}, {0.2, 5.0, 0.1}, {-0.4, 0.1, 4.0}};

struct vec3 {
    double x, y, z;
};

vec3 cross(vec3 a, vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double at(vec3 v, int d) {
    return d == 0 ? v.x : d == 1 ? v.y : v.z;
}

// Mode shapes, Ct, Cr and Oe of no particular meaning, only all different.
void give_modes(int first_node, int last_node) {
    for (int i = 0; i < MODES; i++) {
        model.m_ke[i][i] = KE[i];
        for (int d = 0; d < 3; d++) {
            for (int k = first_node; k <= last_node; k++) {
                model.phi_nodes[d][i][k] = std::sin(1.3 * (d + 1) * (i + 1) + 0.7 * k);
                model.psi_nodes[d][i][k] = 0.2 * std::cos(0.9 * (d + 2) * (i + 1) - 0.4 * k);
            }
            model.m_ct[i][d] = 0.7 * (i + 1) - 0.4 * d;
            model.m_cr[i][d] = -0.3 * i + 0.6 * d + 0.1;
        }
        for (int s = 0; s < 6; s++)
            model.m_oe[i][s] = 0.05 * (s + 1) * (i + 2) - 0.2;
    }
    model.body_mass = MASS;
    for (int d = 0; d < 3; d++) {
        model.m_dcm[d] = DCM[d];
        for (int e = 0; e < 3; e++)
            model.m_inertia[d][e] = J[d][e];
    }
}

// Two file nodes: node 0 at r0, fully held, where every mode is zero (fixed-interface modes of
// that node); node 1 at r1, where the modes move it.
void fixed_interface_body(vec3 r0, vec3 r1) {
    make_body(2, MODES);
    place_node(0, r0.x, r0.y, r0.z);
    place_node(1, r1.x, r1.y, r1.z);
    give_modes(1, 1);
    hold_node(0);
}

void expect_near(double got, double want, const char* what, int i) {
    EXPECT_NEAR(got, want, 1e-12 * (1.0 + std::fabs(want))) << what << " " << i;
}

// Multipliers of a node held fully as the first held node: v_sol[modes_a + 6 + j].
double reaction(int j) {
    return model.v_sol[MODES + 6 + j];
}

TEST_F(compute, force_and_moment_on_a_fixed_interface_body) {
    const vec3 f = {3.0, -2.0, 5.0};
    const vec3 held_at[] = {{0.0, 0.0, 0.0}, {1.0, -2.0, 0.5}};
    const vec3 moments[] = {{0.0, 0.0, 0.0}, {0.5, 1.0, -1.5}};
    const vec3 r1 = {2.0, 1.0, -0.5};
    for (vec3 r0 : held_at)
        for (vec3 l : moments) {
            SCOPED_TRACE("held node at x = " + std::to_string(r0.x) +
                         ", moment x = " + std::to_string(l.x));
            headless_clear_popups();
            fixed_interface_body(r0, r1);
            model.v_force[1] = {f.x, f.y, f.z, l.x, l.y, l.z};
            press_compute();
            EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
            EXPECT_FALSE(show_res_dimmed());
            ASSERT_EQ(model.v_sol.size(), size_t(MODES + 12));
            for (int r = 0; r < 6; r++) // the held node keeps the frame in place
                EXPECT_NEAR(model.v_sol[r], 0.0, 1e-12) << r;
            for (int i = 0; i < MODES; i++) {
                double work = 0.0;
                for (int d = 0; d < 3; d++)
                    work +=
                        model.phi_nodes[d][i][1] * at(f, d) + model.psi_nodes[d][i][1] * at(l, d);
                expect_near(model.v_sol[6 + i], work / KE[i], "q", i);
            }
            const vec3 arm = {r1.x - r0.x, r1.y - r0.y, r1.z - r0.z};
            const vec3 m = cross(arm, f);
            for (int d = 0; d < 3; d++) {
                expect_near(reaction(d), -at(f, d), "force reaction", d);
                expect_near(reaction(3 + d), -(at(m, d) + at(l, d)), "moment reaction", d);
            }
            free_memory();
        }
}

TEST_F(compute, frame_acceleration_is_carried_by_the_held_node_as_d_alembert_says) {
    // Pure translation ddX = a: the support pushes with m a along x and, about the held node
    // at the origin, with the moment mdCM x (a, 0, 0).
    const double a = 3.5;
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    model.v_acc[0] = a;
    press_compute();
    ASSERT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    const vec3 dcm = {DCM[0], DCM[1], DCM[2]};
    const vec3 m = cross(dcm, {a, 0.0, 0.0});
    expect_near(reaction(0), MASS * a, "force", 0);
    expect_near(reaction(1), 0.0, "force", 1);
    expect_near(reaction(2), 0.0, "force", 2);
    for (int d = 0; d < 3; d++)
        expect_near(reaction(3 + d), at(m, d), "moment", d);
    for (int i = 0; i < MODES; i++) // the modal inertia load -Ct a
        expect_near(model.v_sol[6 + i], -model.m_ct[i][0] * a / KE[i], "q", i);
}

TEST_F(compute, steady_spin_is_carried_by_the_held_node_as_newton_and_euler_say) {
    // Spin w about z through the held node at the origin: the support supplies the centripetal
    // force m a_cm = -w^2 (dx, dy, 0) and the moment w x (J w) = w^2 (-J12, J02, 0).
    const double w = 1.7;
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    model.v_acc[8] = w * w;
    press_compute();
    ASSERT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    expect_near(reaction(0), -w * w * DCM[0], "force", 0);
    expect_near(reaction(1), -w * w * DCM[1], "force", 1);
    expect_near(reaction(2), 0.0, "force", 2);
    expect_near(reaction(3), -w * w * J[1][2], "moment", 0);
    expect_near(reaction(4), w * w * J[0][2], "moment", 1);
    expect_near(reaction(5), 0.0, "moment", 2);
}

TEST_F(compute, three_two_one_supports_balance_the_load_and_do_not_move) {
    // Supports spread over three nodes (x, y, z at A; y, z at B; z at C), modes moving every
    // node: the reactions balance the applied load in force and in moment, and no held degree
    // of freedom moves.
    make_body(4, MODES);
    const vec3 pos[4] = {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {0.0, 3.0, 0.0}, {1.0, 1.0, 1.0}};
    for (int k = 0; k < 4; k++)
        place_node(k, pos[k].x, pos[k].y, pos[k].z);
    give_modes(0, 3);
    model.v_constr[0] = {1, 1, 1, 0, 0, 0};
    model.v_constr[1] = {0, 1, 1, 0, 0, 0};
    model.v_constr[2] = {0, 0, 1, 0, 0, 0};
    const vec3 f = {1.0, -4.0, 2.5}, l = {0.3, 0.0, -0.8};
    model.v_force[3] = {f.x, f.y, f.z, l.x, l.y, l.z};
    press_compute();
    ASSERT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    ASSERT_EQ(model.v_sol.size(), size_t(MODES + 12));

    vec3 force = f, moment = l;
    const vec3 m_f = cross(pos[3], f);
    moment = {moment.x + m_f.x, moment.y + m_f.y, moment.z + m_f.z};
    int p = 0;
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 3; j++) {
            if (model.v_constr[k][j] != 1)
                continue;
            vec3 r = {j == 0 ? 1.0 : 0.0, j == 1 ? 1.0 : 0.0, j == 2 ? 1.0 : 0.0};
            const double lam = model.v_sol[MODES + 6 + p++];
            r = {r.x * lam, r.y * lam, r.z * lam};
            const vec3 m_r = cross(pos[k], r);
            force = {force.x + r.x, force.y + r.y, force.z + r.z};
            moment = {moment.x + m_r.x, moment.y + m_r.y, moment.z + m_r.z};
            // The displacement of this degree of freedom, from the kept transformation.
            double u = 0.0;
            for (int g = 0; g < MODES + 6; g++)
                u += tmarker_entry(model, g, 6 * k + j) * model.v_sol[g];
            EXPECT_NEAR(u, 0.0, 1e-12) << "node " << k << " dof " << j;
        }
    for (int d = 0; d < 3; d++) {
        EXPECT_NEAR(at(force, d), 0.0, 1e-12) << d;
        EXPECT_NEAR(at(moment, d), 0.0, 1e-12) << d;
    }
}

TEST_F(compute, kept_transformation_moves_each_node_rigidly_and_by_its_mode_shapes) {
    make_body(3, MODES);
    const vec3 pos[3] = {{0.5, -1.0, 2.0}, {-3.0, 0.25, 1.0}, {0.0, 4.0, -2.0}};
    for (int k = 0; k < 3; k++)
        place_node(k, pos[k].x, pos[k].y, pos[k].z);
    give_modes(0, 2);
    hold_node(0);
    press_compute();
    const vec3 t = {0.1, -0.2, 0.3}, th = {0.04, -0.05, 0.06};
    const double g[6] = {t.x, t.y, t.z, th.x, th.y, th.z};
    for (int k = 0; k < 3; k++) {
        const vec3 rot = cross(th, pos[k]);
        for (int j = 0; j < 6; j++) {
            double u = 0.0;
            for (int r = 0; r < 6; r++)
                u += tmarker_entry(model, r, 6 * k + j) * g[r];
            const double want = j < 3 ? at(t, j) + at(rot, j) : g[j];
            EXPECT_NEAR(u, want, 1e-15) << "node " << k << " dof " << j;
            for (int i = 0; i < MODES; i++)
                EXPECT_EQ(tmarker_entry(model, 6 + i, 6 * k + j),
                          j < 3 ? model.phi_nodes[j][i][k] : model.psi_nodes[j - 3][i][k]);
        }
    }
}

TEST_F(compute, without_held_dofs_the_system_is_singular_and_results_stay_dimmed) {
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    hold_node(0);
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 0;
    model.v_force[1][2] = 10.0;
    SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
    press_compute();
    EXPECT_EQ(popup_list(), (std::vector<std::string>{POP_SINGULAR, POP_FAILED}));
    EXPECT_TRUE(show_res_dimmed());
    EXPECT_EQ(model.sol_flag, 1);
    EXPECT_EQ(model.v_sol, row_d(MODES + 6, 0.0));
    EXPECT_TRUE(model.m_amat.empty() && model.v_hmat.empty() && model.m_coupl.empty());
}

TEST_F(compute, a_held_node_without_load_gives_the_zero_solution) {
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    press_compute();
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    EXPECT_FALSE(show_res_dimmed());
    EXPECT_EQ(model.v_sol, row_d(MODES + 12, 0.0));
    EXPECT_TRUE(model.m_amat.empty() && model.v_hmat.empty() && model.m_coupl.empty());
}

TEST_F(compute, only_flags_of_exactly_one_on_file_nodes_hold) {
    // Reference run: node 0 held, a force on node 1.
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    model.v_force[1] = {3.0, -2.0, 5.0, 0.5, 1.0, -1.5};
    press_compute();
    const row_d plain = model.v_sol;
    // A flag of 2 and every flag and load at the frame origin change nothing.
    model.v_constr[1][0] = 2;
    model.v_constr[1][4] = -1;
    for (int j = 0; j < 6; j++) {
        model.v_constr[2][j] = 1;
        model.v_force[2][j] = 9.0 + j;
    }
    press_compute();
    ASSERT_EQ(model.v_sol.size(), plain.size());
    EXPECT_EQ(std::memcmp(model.v_sol.data(), plain.data(), plain.size() * sizeof(double)), 0);
    // With node 0 free only those flags remain, and none of them holds anything.
    headless_clear_popups();
    for (int j = 0; j < 6; j++)
        model.v_constr[0][j] = 2;
    press_compute();
    EXPECT_EQ(popup_list(), (std::vector<std::string>{POP_SINGULAR, POP_FAILED}));
    EXPECT_EQ(model.v_sol.size(), size_t(MODES + 6));
}

TEST_F(compute, two_runs_in_a_row_give_the_same_solution_to_the_bit) {
    make_body(4, MODES);
    const vec3 pos[4] = {{0.0, 0.0, 0.0}, {2.0, 0.1, 0.0}, {0.3, 3.0, 0.0}, {1.0, 1.0, 1.0}};
    for (int k = 0; k < 4; k++)
        place_node(k, pos[k].x, pos[k].y, pos[k].z);
    give_modes(0, 3);
    hold_node(0);
    model.v_constr[1] = {0, 1, 1, 1, 0, 0};
    model.v_force[3] = {1.0, -4.0, 2.5, 0.3, 0.0, -0.8};
    for (int s = 0; s < 12; s++)
        model.v_acc[s] = 0.1 * (s + 1) - 0.45;
    press_compute();
    const row_d first = model.v_sol;
    press_compute();
    EXPECT_EQ(popup_list(), (std::vector<std::string>{POP_SUCCESS, POP_SUCCESS}));
    ASSERT_EQ(model.v_sol.size(), first.size());
    EXPECT_EQ(std::memcmp(model.v_sol.data(), first.data(), first.size() * sizeof(double)), 0);
}

TEST_F(compute, a_system_too_large_for_this_machine_is_refused_with_a_message) {
    // Enough fully held nodes that the N x N matrix cannot be backed; it is never touched.
    int nodes = 1000;
    auto size_n = [](int k) { return 1.0 + 6.0 + 6.0 * k; };
    while (memory_fits(8.0 * size_n(nodes) * size_n(nodes)) && nodes < 200000)
        nodes *= 2;
    if (memory_fits(8.0 * size_n(nodes) * size_n(nodes)))
        GTEST_SKIP() << "this machine can hold a matrix of " << size_n(nodes) << " rows";
    make_body(nodes, 1);
    model.m_ke[0][0] = 1.0;
    for (int k = 0; k < nodes; k++)
        hold_node(k);
    press_compute();
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_NO_SPACE});
    EXPECT_TRUE(show_res_dimmed());
    EXPECT_EQ(model.sol_flag, 1);
    EXPECT_TRUE(model.m_amat.empty() && model.v_hmat.empty() && model.m_coupl.empty());
    // Holding one node only, the same body computes.
    headless_clear_popups();
    for (int k = 1; k < nodes; k++)
        for (int j = 0; j < 6; j++)
            model.v_constr[k][j] = 0;
    press_compute();
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    EXPECT_EQ(model.v_sol.size(), size_t(13));
}

TEST_F(compute, acts_only_on_a_commit_with_a_model_loaded) {
    press_compute(); // no model
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_EQ(model.sol_flag, 0);
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
    comp_mpf(main_pnl(), MAIN_COMPUTE, EVENT_VAL_CHANGED, nullptr, 0, 0);
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_FALSE(show_res_dimmed());
    EXPECT_EQ(model.sol_flag, 0);
}

TEST_F(compute, the_compute_button_runs_it_and_makes_the_results_usable) {
    fixed_interface_body({0.0, 0.0, 0.0}, {2.0, 1.0, -0.5});
    SetCtrlAttribute(main_pnl(), MAIN_COMPUTE, ATTR_DIMMED, 0);
    EXPECT_FALSE(user_can_act(main_pnl(), MAIN_SHOW_RES));
    EXPECT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    EXPECT_TRUE(user_can_act(main_pnl(), MAIN_SHOW_RES));
}

TEST_F(compute, bodies_written_by_other_tools_are_in_equilibrium_when_held_at_one_node) {
    // For every sample body: its first node fully held, a force and a moment on its last node.
    // The reactions balance the load about the held node, the held node does not move, and
    // every modal equation Ke q = modal load + constraint forces holds.
    if (samples_dir().empty())
        GTEST_SKIP() << "no samples folder";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples_dir())) {
        if (entry.path().extension() != ".SID_FEM")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        free_memory();
        free_sol();
        if (read_sid(entry.path().string().c_str()) != 1 || model.nodes_a < 3)
            continue;
        headless_clear_popups();
        const int last = model.nodes_a - 2;
        const vec3 f = {10.0, -20.0, 30.0}, l = {1.0, 2.0, -3.0};
        hold_node(0);
        model.v_force[last] = {f.x, f.y, f.z, l.x, l.y, l.z};
        press_compute();
        if (popup_list().back() != POP_SUCCESS)
            continue;
        checked++;
        const int n_g = model.modes_a + 6;
        const vec3 arm = {model.pos_nodes[0][last] - model.pos_nodes[0][0],
                          model.pos_nodes[1][last] - model.pos_nodes[1][0],
                          model.pos_nodes[2][last] - model.pos_nodes[2][0]};
        const vec3 m = cross(arm, f);
        const double scale = 1e-9 * (1.0 + std::fabs(m.x) + std::fabs(m.y) + std::fabs(m.z));
        for (int d = 0; d < 3; d++) {
            EXPECT_NEAR(model.v_sol[n_g + d], -at(f, d), 1e-9 * 30.0) << d;
            EXPECT_NEAR(model.v_sol[n_g + 3 + d], -(at(m, d) + at(l, d)), scale) << d;
        }
        for (int j = 0; j < 6; j++) {
            double u = 0.0, size = 0.0;
            for (int g = 0; g < n_g; g++) {
                u += tmarker_entry(model, g, j) * model.v_sol[g];
                size += std::fabs(tmarker_entry(model, g, j) * model.v_sol[g]);
            }
            EXPECT_LE(std::fabs(u), 1e-10 * (1.0 + size)) << "held dof " << j;
        }
        for (int i = 0; i < model.modes_a; i++) {
            double r = 0.0, size = 0.0;
            for (int k = 0; k < model.modes_a; k++) {
                r += model.m_ke[i][k] * model.v_sol[6 + k];
                size += std::fabs(model.m_ke[i][k] * model.v_sol[6 + k]);
            }
            for (int j = 0; j < 6; j++) {
                const double load =
                    tmarker_entry(model, 6 + i, 6 * last + j) * model.v_force[last][j];
                const double held = tmarker_entry(model, 6 + i, j) * model.v_sol[n_g + j];
                r -= load + held;
                size += std::fabs(load) + std::fabs(held);
            }
            EXPECT_LE(std::fabs(r), 1e-10 * (1.0 + size)) << "mode " << i;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
