// Tests of the shipped example body, examples/lattice_boom.SID_FEM: the file is what its
// generator writes today; the reader loads it completely; its modal data are physically sound
// (frequencies, mass normalisation); and, through the compute command, a tip force gives the
// boom's static deflection and a frame motion gives the same response as the d'Alembert loads
// of the boom's own node masses.
#include "body/body.h"
#include "boom/boom.h"
#include "sid/sid.h"
#include "solver/solver.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int TIP = 1 + 4 * 50; // first corner node of the tip station, in file order

std::string example_path() {
    return source_dir() + "/examples/lattice_boom.SID_FEM";
}

// The example loaded through the reader, with its root node (index 0) fully held.
class example_model : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        ASSERT_EQ(read_sid(example_path().c_str()), 1);
        ASSERT_TRUE(headless_popups().empty());
        for (int j = 0; j < 6; j++)
            model.v_constr[0][j] = 1;
    }
    void compute() {
        headless_clear_popups();
        comp_mpf(model.main_pnl, MAIN_COMPUTE, EVENT_COMMIT, nullptr, 0, 0);
        ASSERT_EQ(headless_popups().size(), 1u);
        ASSERT_EQ(headless_popups()[0].text, "Computation of weighing coefficients successful");
    }
    // Mean displacement of the tip section's four corners in direction d from v_sol.
    double tip_deflection(int d) {
        double sum = 0.0;
        for (int c = 0; c < 4; c++)
            for (int i = 0; i < model.modes_a; i++)
                sum += 0.25 * model.phi_nodes[d][i][TIP + c] * model.v_sol[6 + i];
        return sum;
    }
};

} // namespace

TEST(example_file, is_what_the_generator_writes_today) {
    boom_model b;
    ASSERT_EQ(make_example_boom(b), 1);
    std::string text = sid_text(b);
    EXPECT_TRUE(text == read_file(example_path()))
        << "examples/lattice_boom.SID_FEM is stale: rebuild the target example_model";
    size_t start = 0, longest = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "last line has no line end";
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LE(longest, 998u);
}

// The shipped file holds every block a reduction tool writes, each relation between them
// holding, in the dialect it states.
TEST(example_file, is_a_whole_sid_file_whose_relations_hold) {
    body_document d;
    std::string error;
    ASSERT_EQ(read_body(example_path(), &d, &error), 1) << error;
    EXPECT_TRUE(d.unsupported.empty());
    for (int b = 0; b < BODY_BLOCKS; b++)
        EXPECT_TRUE(d.block(b).present) << body_block_names[b];
    for (const body_node& n : d.nodes_list)
        for (int b = 0; b < NODE_BLOCKS; b++)
            EXPECT_TRUE(n.blocks[b].present) << n.id << " " << body_node_block_names[b];
    EXPECT_EQ(body_dialect_text(d.dialect), "Gr: three columns per mode; Ge: one block of nq "
                                            "columns per axis; m1 entries (row, mode, column)");
    for (const body_relation& r : body_relations(d)) {
        EXPECT_TRUE(r.tested) << r.name;
        EXPECT_LE(r.residual, 1e-10) << r.name;
    }
}

// Everything the one-pass reader takes from the whole file is what it took from the file of
// zeroth-order entries that was shipped before: every table to the bit, every list row.
TEST_F(example_model, the_reader_takes_what_it_took_from_the_older_file) {
    struct taken {
        model_state m;
        std::vector<std::string> nodes, modes;
    };
    auto take = [&](const std::string& path) {
        taken t;
        headless_reset();
        init_panels();
        EXPECT_EQ(read_sid(path.c_str()), 1);
        t.m = model;
        for (int list : {MAIN_NODE_LIST, MAIN_MODE_LIST}) {
            int rows = 0;
            GetNumListItems(model.main_pnl, list, &rows);
            for (int k = 0; k < rows; k++) {
                std::string row;
                GetLabelFromIndex(model.main_pnl, list, k, &row);
                (list == MAIN_NODE_LIST ? t.nodes : t.modes).push_back(row);
            }
        }
        free_memory();
        return t;
    };
    boom_model b;
    ASSERT_EQ(make_example_boom(b), 1);
    free_memory();
    const taken now = take(example_path());
    const taken before = take(write_temp_file("older.SID_FEM", sid_text(b, true)));
    EXPECT_EQ(now.nodes, before.nodes);
    EXPECT_EQ(now.modes, before.modes);
    const model_state &x = now.m, &y = before.m;
    EXPECT_EQ(x.nodes_a, y.nodes_a);
    EXPECT_EQ(x.modes_a, y.modes_a);
    auto same = [](double a, double c) { return std::memcmp(&a, &c, sizeof a) == 0; };
    EXPECT_TRUE(same(x.body_mass, y.body_mass));
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(same(x.m_dcm[i], y.m_dcm[i]));
        for (int j = 0; j < 3; j++)
            EXPECT_TRUE(same(x.m_inertia[i][j], y.m_inertia[i][j]));
    }
    EXPECT_EQ(x.pos_nodes, y.pos_nodes);
    EXPECT_EQ(x.plot_nodes, y.plot_nodes);
    EXPECT_EQ(x.phi_nodes, y.phi_nodes);
    EXPECT_EQ(x.psi_nodes, y.psi_nodes);
    EXPECT_EQ(x.m_ct, y.m_ct);
    EXPECT_EQ(x.m_cr, y.m_cr);
    EXPECT_EQ(x.m_oe, y.m_oe);
    EXPECT_EQ(x.m_ke, y.m_ke);
    EXPECT_EQ(x.name_nodes, y.name_nodes);
}

TEST_F(example_model, loads_with_every_node_and_mode_and_sound_modal_data) {
    EXPECT_EQ(model.nodes_a, 206);
    EXPECT_EQ(model.modes_a, 10);
    EXPECT_EQ(headless_ctrl(model.main_pnl, MAIN_NODE_LIST)->rows.size(), 205u);
    const list_rows& modes = headless_ctrl(model.main_pnl, MAIN_MODE_LIST)->rows;
    ASSERT_EQ(modes.size(), 10u);
    int n = model.modes_a;
    for (int i = 0; i < n; i++) {
        // the frequency named in the mode's row is that of its modal stiffness (mass 1)
        double w2 = model.m_ke[i][i];
        size_t at = modes[i].label.find("\033p40l");
        ASSERT_NE(at, std::string::npos);
        double hz = std::strtod(std::string(modes[i].label.substr(at + 5)).c_str(), nullptr);
        EXPECT_NEAR(hz, std::sqrt(w2) / (2.0 * 3.14159265358979323846), 1e-4 * hz) << i;
        if (i > 0) {
            EXPECT_GT(w2, model.m_ke[i - 1][i - 1]);
        }
        for (int l = 0; l < n; l++) {
            if (l != i) {
                EXPECT_EQ(model.m_ke[i][l], 0.0);
            }
        }
    }
    // Mass-normalised modes of a clamped body: the modal participations of a rigid motion
    // cannot hold more than the body's mass or inertia (Bessel's inequality in the M norm).
    for (int d = 0; d < 3; d++) {
        double ct = 0.0, cr = 0.0;
        for (int i = 0; i < n; i++) {
            ct += model.m_ct[i][d] * model.m_ct[i][d];
            cr += model.m_cr[i][d] * model.m_cr[i][d];
        }
        EXPECT_LT(ct, model.body_mass) << d;
        EXPECT_LT(cr, model.m_inertia[d][d]) << d;
    }
    // the lateral and vertical bending modes together carry most of the free mass sideways
    double lateral = 0.0;
    for (int i = 0; i < n; i++)
        lateral += model.m_ct[i][1] * model.m_ct[i][1];
    EXPECT_GT(lateral, 0.5 * model.body_mass);
}

// A 1 kN force shared by the tip corners, lateral (y) and vertical (z): the modal static
// deflection is at most the exact one of the boom's stiffness (modal truncation only loses
// flexibility) and within 1 % of it, and within 3 % of the slender-beam estimate (bending of
// the chords, shear of the two lacing faces that carry the load).
TEST_F(example_model, tip_force_gives_the_static_deflection_of_the_boom) {
    boom_model b;
    build_boom(b, 50);
    assemble_boom(b);
    ASSERT_EQ(factor_stiffness(b), 1);
    const double force = 1000.0;
    for (int d = 1; d <= 2; d++) {
        for (int k = 0; k < model.nodes_a; k++)
            for (int j = 0; j < 6; j++)
                model.v_force[k][j] = 0.0;
        std::vector<double> f(b.n_free, 0.0), u(b.n_free);
        for (int c = 0; c < 4; c++) {
            model.v_force[TIP + c][d] = 0.25 * force;
            f[b.first_dof[TIP + c] + d] = 0.25 * force;
        }
        compute();
        solve_stiffness(b, f.data(), u.data());
        double exact = 0.0;
        for (int c = 0; c < 4; c++)
            exact += 0.25 * u[b.first_dof[TIP + c] + d];
        double modal = tip_deflection(d);
        EXPECT_LE(modal, exact * (1.0 + 1e-9)) << d;
        EXPECT_GT(modal, 0.99 * exact) << d;

        const boom_section &chord = b.sections[0], &lacing = b.sections[1];
        double arm = d == 1 ? b.width : b.height, len = b.bay * b.n_bays;
        double ei = b.young * 4.0 * (chord.area * 0.25 * arm * arm + chord.inertia);
        double diag = std::sqrt(b.bay * b.bay + arm * arm);
        double beam =
            force * len * len * len / (3.0 * ei) +
            force * len * diag * diag * diag / (2.0 * b.young * lacing.area * b.bay * arm * arm);
        EXPECT_NEAR(modal, beam, 0.03 * beam) << d;
        // the held root takes the whole force back
        EXPECT_NEAR(model.v_sol[model.modes_a + 6 + d], -force, 1e-6 * force) << d;
    }
}

// The file's mass, mdCM, J, Ct, Cr and Oe against the masses they were summed from: a motion
// of the reference frame given as accelerations and angular velocities must solve to the same
// modal coordinates and support reactions as the d'Alembert forces and moments of every node's
// lumped mass and rotary inertia, applied as nodal loads.
TEST_F(example_model, frame_motion_acts_as_the_inertia_loads_of_the_node_masses) {
    boom_model b;
    build_boom(b, 50);
    const double motions[3][9] = {{0.5, -2.0, 9.81, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                  {0.0, 0.0, 0.0, 0.8, -0.3, 1.2, 0.0, 0.0, 0.0},
                                  {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.7, -1.1, 0.4}};
    for (const double* mo : motions) {
        const double *acc = mo, *alpha = mo + 3, *w = mo + 6;
        double v_acc[12] = {acc[0],      acc[1],      acc[2],      alpha[0],
                            alpha[1],    alpha[2],    w[0] * w[0], w[1] * w[1],
                            w[2] * w[2], w[0] * w[1], w[1] * w[2], w[2] * w[0]};
        for (int s = 0; s < 12; s++)
            model.v_acc[s] = v_acc[s];
        for (int k = 0; k < model.nodes_a; k++)
            for (int j = 0; j < 6; j++)
                model.v_force[k][j] = 0.0;
        compute();
        std::vector<double> by_motion = model.v_sol;

        for (int s = 0; s < 12; s++)
            model.v_acc[s] = 0.0;
        for (int k = 0; k + 1 < model.nodes_a; k++) {
            const double* r = b.nodes[k].r;
            const double* rot = &b.node_rotary[9 * k];
            double ar[3] = {alpha[1] * r[2] - alpha[2] * r[1], alpha[2] * r[0] - alpha[0] * r[2],
                            alpha[0] * r[1] - alpha[1] * r[0]};
            double wr[3] = {w[1] * r[2] - w[2] * r[1], w[2] * r[0] - w[0] * r[2],
                            w[0] * r[1] - w[1] * r[0]};
            double wwr[3] = {w[1] * wr[2] - w[2] * wr[1], w[2] * wr[0] - w[0] * wr[2],
                             w[0] * wr[1] - w[1] * wr[0]};
            double iw[3], ia[3];
            for (int i = 0; i < 3; i++) {
                iw[i] = rot[3 * i] * w[0] + rot[3 * i + 1] * w[1] + rot[3 * i + 2] * w[2];
                ia[i] =
                    rot[3 * i] * alpha[0] + rot[3 * i + 1] * alpha[1] + rot[3 * i + 2] * alpha[2];
            }
            double wiw[3] = {w[1] * iw[2] - w[2] * iw[1], w[2] * iw[0] - w[0] * iw[2],
                             w[0] * iw[1] - w[1] * iw[0]};
            for (int i = 0; i < 3; i++) {
                model.v_force[k][i] = -b.node_mass[k] * (acc[i] + ar[i] + wwr[i]);
                model.v_force[k][3 + i] = -(ia[i] + wiw[i]);
            }
        }
        compute();
        ASSERT_EQ(model.v_sol.size(), by_motion.size());
        // the held root at the origin keeps the frame still; then the modal coordinates and
        // the reactions, each against its own size
        int n = model.modes_a;
        size_t groups[3][2] = {{0, 6}, {6, (size_t)(6 + n)}, {(size_t)(6 + n), by_motion.size()}};
        for (int g = 1; g < 3; g++) {
            double scale = 0.0;
            for (size_t i = groups[g][0]; i < groups[g][1]; i++)
                scale = std::fmax(scale, std::fabs(by_motion[i]));
            ASSERT_GT(scale, 0.0) << g;
            for (size_t i = groups[g][0]; i < groups[g][1]; i++)
                EXPECT_NEAR(model.v_sol[i], by_motion[i], 1e-9 * scale) << i;
        }
        for (size_t i = 0; i < 6; i++)
            EXPECT_NEAR(by_motion[i], 0.0, 1e-12) << i;
    }
}
