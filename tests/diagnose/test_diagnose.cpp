// Diagnostics on small bodies made by hand, through the compute command as a user runs it: the
// alignment of a load with the modes (an axial load on a body of bending modes), the modes'
// shares of the strain energy, and the diagnosis of holds that are too many, that depend on
// others or that leave a rigid motion free, as the details of the elimination's messages.
#include "diagnose/diagnose.h"
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "sid_builder.h"
#include "study/study.h"
#include "test_support.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

const int all6[6] = {1, 1, 1, 1, 1, 1};

// The small body of the batch tests: four nodes on the x axis ("1" at the origin, "2" twice,
// "tip" at x = 3); mode 1 bends in z, mode 2 in y, Ke = diag(4, 9). No mode moves along x.
class diagnose : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        headless_answer_files({write_temp_file("body.SID_FEM", sid_text(small_body()))});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    // A node entry: holds from `hold` (TX..RZ, 1 held) and loads FX..LZ.
    static case_node_entry node(int k, const int hold[6], std::initializer_list<double> loads) {
        case_node_entry e{};
        e.node = k;
        for (int j = 0; j < 6; j++)
            e.hold[j] = hold ? hold[j] : 0;
        int j = 0;
        for (double l : loads)
            e.load[j++] = l;
        return e;
    }
    // Applies `lc` and computes; the popups of the computation.
    std::vector<popup_rec> compute(const load_case& lc) {
        apply_load_case(lc);
        headless_clear_popups();
        EXPECT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
        return headless_popups();
    }
    static std::vector<std::string> lines(const std::string& details) {
        std::vector<std::string> out;
        size_t at = 0;
        while (at <= details.size() && !details.empty()) {
            size_t nl = details.find('\n', at);
            if (nl == std::string::npos)
                nl = details.size();
            out.push_back(details.substr(at, nl - at));
            at = nl + 1;
        }
        return out;
    }
};

TEST_F(diagnose, an_axial_load_on_bending_modes_is_warned_of_after_the_success) {
    load_case lc{};
    lc.nodes = {node(0, all6, {}), node(3, nullptr, {1000.0, 0, 1e-7})};
    const std::vector<popup_rec> p = compute(lc);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "Computation of weighing coefficients successful");
    EXPECT_EQ(p[1].title, "VELMORA: WARNING");
    // r = |FZ phi_z(tip)| / (|(phi, psi)(tip)| ||f||) of mode 1, whose shape at the tip is the
    // larger: 1.4e-7 / (sqrt(1.4^2 + 0.7^2) * 1000) = 8.9e-11.
    EXPECT_EQ(p[1].text, "The modes hardly respond to this load (alignment 8.9e-11): its static "
                         "response is not represented by the body's modes, and the ranking "
                         "below reflects rounding.");
    const load_alignment a = case_alignment(model, model.sol_case);
    EXPECT_TRUE(a.loads.given);
    EXPECT_NEAR(a.loads.r, 1.4e-7 / (std::sqrt(1.4 * 1.4 + 0.7 * 0.7) * 1000.0), 1e-20);
    EXPECT_FALSE(a.motion.given);

    // A load across the body: aligned, no warning; r <= 1 by Cauchy-Schwarz.
    lc.nodes[1] = node(3, nullptr, {0, 0, -50.0});
    EXPECT_EQ(compute(lc).size(), 1u);
    const load_alignment b = case_alignment(model, model.sol_case);
    EXPECT_GT(b.loads.r, 0.5);
    EXPECT_LE(b.loads.r, 1.0);
}

TEST_F(diagnose, a_motion_along_the_axis_is_warned_of_and_an_aligned_load_beside_it_is_not) {
    load_case lc{};
    lc.motion[0] = 9.81; // ddX: no mode's Ct, Cr or Oe takes it
    lc.nodes = {node(0, all6, {})};
    std::vector<popup_rec> p = compute(lc);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].text.substr(0, 52), "The modes hardly respond to this load (alignment 0.0");
    // The same motion with a load the modes carry: ranked by that load, no warning.
    lc.nodes.push_back(node(3, nullptr, {0, 0, -50.0}));
    p = compute(lc);
    EXPECT_EQ(p.size(), 1u);
    const load_alignment a = case_alignment(model, model.sol_case);
    EXPECT_TRUE(a.motion.given);
    EXPECT_EQ(a.motion.r, 0.0);
    std::string s;
    json_alignment(&s, a);
    EXPECT_EQ(s.substr(0, 10), "{\"loads\": ");
    EXPECT_EQ(s.substr(s.size() - 14), ", \"motion\": 0}");
}

TEST_F(diagnose, strain_energy_shares_add_up_and_follow_ke) {
    load_case lc{};
    lc.nodes = {node(0, all6, {}), node(3, nullptr, {0, 20.0, -50.0})};
    compute(lc);
    const std::vector<double> e = strain_energy_percent(model);
    ASSERT_EQ(e.size(), 2u);
    const double q1 = model.v_sol[6], q2 = model.v_sol[7];
    const double total = 4.0 * q1 * q1 + 9.0 * q2 * q2;
    EXPECT_NEAR(e[0], 100.0 * 4.0 * q1 * q1 / total, 1e-12);
    EXPECT_NEAR(e[0] + e[1], 100.0, 1e-12);
    const std::vector<mode_result> m = mode_results(model);
    EXPECT_EQ(m[1].energy_percent, e[1]);
}

// Each kind of hold that depends on others, beside node "1" held in all six.
TEST_F(diagnose, each_kind_of_redundant_hold_is_named) {
    struct kind {
        const char* what;
        std::vector<case_node_entry> extra;
        std::string finding;
    };
    const int tx[6] = {1, 0, 0, 0, 0, 0}, rx[6] = {1, 0, 0, 1, 0, 0};
    const kind kinds[] = {
        // No mode moves along x: the tip's TX is the frame's X again.
        {"a translation no mode moves",
         {node(3, tx, {})},
         "1 of the 7 held degrees of freedom depends on the others (rank 6): node tip TX"},
        // Nor turns about x: the tip's RX is ALPHA again.
        {"a rotation no mode turns",
         {node(3, rx, {})},
         "2 of the 8 held degrees of freedom depend on the others (rank 6): node tip TX, "
         "node tip RX"},
        // Three nodes held in all six: more holds than coordinates. The second node "2" is
        // named by its index too.
        // The first node "2" keeps TY, TZ: two holds more than the frame's six fix the two
        // modes.
        {"more holds than coordinates",
         {node(1, all6, {}), node(2, all6, {})},
         "10 of the 18 held degrees of freedom depend on the others (rank 8): node 2 (index 1) "
         "TX, node 2 (index 1) RX, node 2 (index 1) RY, node 2 (index 1) RZ, node 2 (index 2) "
         "TX, node 2 (index 2) TY, node 2 (index 2) TZ, node 2 (index 2) RX, node 2 (index 2) "
         "RY, node 2 (index 2) RZ"},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.what);
        load_case lc{};
        lc.nodes = {node(0, all6, {})};
        lc.nodes.insert(lc.nodes.end(), k.extra.begin(), k.extra.end());
        const std::vector<popup_rec> p = compute(lc);
        ASSERT_GE(p.size(), 2u);
        // The messages are those of the elimination, unchanged; their details say why.
        const popup_rec& first = p[0];
        EXPECT_TRUE(first.text == "Matrix singular, cannot solve linear equations system.\n"
                                  "Please modify the constraints or change their number." ||
                    first.title == "VELMORA: WARNING")
            << first.text;
        const std::vector<std::string> d = lines(first.details);
        ASSERT_GE(d.size(), 2u) << first.details;
        EXPECT_EQ(d[1], k.finding);
    }
}

// Each rigid motion of the frame that no hold fixes; node "1" lies at the frame origin, so its
// degree of freedom j is coordinate j.
TEST_F(diagnose, each_free_rigid_motion_is_named) {
    const char* const names[6] = {"X", "Y", "Z", "ALPHA", "BETA", "GAMMA"};
    for (int j = 0; j < 6; j++) {
        SCOPED_TRACE(names[j]);
        int hold[6] = {1, 1, 1, 1, 1, 1};
        hold[j] = 0;
        load_case lc{};
        lc.nodes = {node(0, hold, {}), node(3, nullptr, {0, 0, -50.0})};
        const std::vector<popup_rec> p = compute(lc);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].title, "VELMORA: ERROR");
        EXPECT_EQ(p[1].text, "Computation of weighing coefficients not successful");
        EXPECT_EQ(p[1].details, "");
        EXPECT_EQ(p[0].details,
                  "5 held degrees of freedom against 6 + 2 coordinates (frame and modes)\n" +
                      std::string(names[j]) +
                      " is free: hold a node in it or load the body free-free");
    }
    // Three nodes on the x axis held in TX, TY, TZ: the rotation about the axis is free.
    const int t3[6] = {1, 1, 1, 0, 0, 0};
    load_case lc{};
    lc.nodes = {node(0, t3, {}), node(1, t3, {}), node(3, t3, {0, 0, -50.0})};
    std::vector<popup_rec> p = compute(lc);
    ASSERT_GE(p.size(), 2u);
    const std::vector<std::string> d = lines(p[0].details);
    EXPECT_EQ(d.back(), "ALPHA is free: hold a node in it or load the body free-free");
    // Nothing held: every coordinate is free.
    p = compute(load_case{});
    ASSERT_GE(p.size(), 1u);
    EXPECT_EQ(lines(p[0].details).back(),
              "X, Y, Z, ALPHA, BETA, GAMMA are free: hold a node in them or load the body "
              "free-free");
}

TEST_F(diagnose, grouped_warnings_keep_their_details_in_one_dialog) {
    ui_set_popup_grouping(true);
    const int t3[6] = {1, 1, 1, 0, 0, 0};
    load_case lc{};
    lc.nodes = {node(0, t3, {}), node(1, t3, {}), node(3, t3, {0, 0, -50.0})};
    const std::vector<popup_rec> p = compute(lc);
    ui_set_popup_grouping(false);
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p[0].details.find("ALPHA is free"), std::string::npos) << p[0].text;
}

TEST_F(diagnose, frequencies_come_from_a_diagonal_ke_else_from_the_labels) {
    const std::vector<std::string> labels = {" Eigen Mode 1 : 0.32 Hz", " no frequency"};
    // Ke = diag(4, 9): 0.318 and 0.477 Hz, whatever the labels say.
    EXPECT_EQ(modes_up_to_frequency(model, labels, 0.4), (std::vector<int>{1}));
    EXPECT_EQ(modes_up_to_frequency(model, labels, 0.48), (std::vector<int>{1, 2}));
    // Coupled: the labels' frequencies; a mode whose label states none is not kept.
    model.m_ke[0][1] = model.m_ke[1][0] = 0.5;
    EXPECT_EQ(modes_up_to_frequency(model, labels, 0.31), (std::vector<int>{}));
    EXPECT_EQ(modes_up_to_frequency(model, labels, 100.0), (std::vector<int>{1}));
}

} // namespace
