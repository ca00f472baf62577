// Tests of the model check on bodies loaded through LOAD: a sound body passes every check; a
// table of bodies, each spoilt in one way, raises exactly the warning of that fault; the
// example boom passes every check with its frequencies equal to its labels; the JSON document
// keeps its contract; the MAC and the coincident-node search agree with plain computations.
#include "check/check.h"
#include "check_body.h"
#include "export/export.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace {

class model_check_test : public ui_test {
  protected:
    model_check run(const sid_body_spec& b) {
        model_check c;
        EXPECT_TRUE(load_body(b));
        EXPECT_EQ(run_model_check(&c), 1);
        return c;
    }
};

// "name:status" of every check that is not a pass, the checks of the whole file (consistency,
// layout) left out: these hand-made files hold only zeroth-order data, and those checks have
// tests of their own.
std::string findings(const model_check& c) {
    std::string s;
    for (const check_item& i : c.checks)
        if (i.status != CHECK_PASS && i.name != "consistency" && i.name != "layout")
            s += (s.empty() ? "" : " ") + i.name +
                 (i.status == CHECK_WARNING ? ":warning" : ":note");
    return s;
}

std::string all_texts(const model_check& c) {
    std::string s;
    for (const check_item& i : c.checks)
        s += i.name + ": " + i.text + "\n";
    return s;
}

} // namespace

TEST_F(model_check_test, a_sound_body_passes_every_check_with_its_figures) {
    model_check c = run(sound_body());
    ASSERT_EQ(c.checks.size(), 9u);
    std::vector<std::string> order;
    for (const check_item& i : c.checks)
        order.push_back(i.name);
    EXPECT_EQ(order, (std::vector<std::string>{"mass", "inertia", "stiffness", "frequencies",
                                               "effective_mass", "mac", "nodes", "consistency",
                                               "layout"}));
    EXPECT_EQ(findings(c), "") << all_texts(c);
    EXPECT_EQ(c.file, "body.SID_FEM");
    EXPECT_EQ(c.nodes, 8);
    EXPECT_EQ(c.modes, 2);
    EXPECT_EQ(c.mass, 8.0);
    ASSERT_EQ(c.frequencies.size(), 2u);
    EXPECT_EQ(c.frequencies[0].mode, 1);
    EXPECT_NEAR(c.frequencies[0].hz, 1.5, 1e-12);
    EXPECT_EQ(c.frequencies[0].label_hz, 1.5);
    EXPECT_EQ(c.frequencies[1].mode, 2);
    EXPECT_NEAR(c.frequencies[1].hz, 4.0, 1e-12);
    EXPECT_EQ(c.frequencies[1].label_hz, 4.0);
    // 0.5^2 / 8 and 0.6^2 / 8 of the mass; 0.3^2 / 16 and 0.4^2 / 16 of the inertia.
    EXPECT_DOUBLE_EQ(c.effective_mass_percent[0], 3.125);
    EXPECT_DOUBLE_EQ(c.effective_mass_percent[1], 4.5);
    EXPECT_EQ(c.effective_mass_percent[2], 0.0);
    EXPECT_DOUBLE_EQ(c.effective_inertia_percent[0], 0.5625);
    EXPECT_DOUBLE_EQ(c.effective_inertia_percent[1], 1.0);
    EXPECT_TRUE(c.mac_pairs.empty());
}

// Each body has one fault and must raise exactly the finding of that check, with the figure
// that shows it in the check's text.
TEST_F(model_check_test, each_fault_raises_exactly_its_own_warning) {
    struct fault {
        const char* what;
        std::function<void(sid_body_spec&)> spoil;
        const char* expected; // findings()
        const char* figure;   // text that the finding must show
    };
    const double w1 = 2.0 * M_PI * 1.5;
    const fault faults[] = {
        {"centre of gravity far beyond the nodes", [](sid_body_spec& b) { b.mdcm[0] = 30.0; },
         "mass:warning", "centre of gravity (3.75, 0, 0) outside"},
        {"a negative mass", [](sid_body_spec& b) { b.mass = -8.0; }, "mass:warning",
         "mass -8 is not positive"},
        {"an inertia tensor that is not positive definite", [](sid_body_spec& b) { b.j[3] = 20.0; },
         "inertia:warning", "not positive definite"},
        {"principal moments that break the triangle inequality",
         [](sid_body_spec& b) { b.j[0] = b.j[1] = 1.0; }, "inertia:warning",
         "triangle inequality fails"},
        {"a Ke that is not symmetric", [](sid_body_spec& b) { b.ke[0][1] = 10.0; },
         "stiffness:warning", "not symmetric (asymmetry 0.0158"},
        {"a Ke with a negative eigenvalue", [](sid_body_spec& b) { b.ke[0][0] = -100.0; },
         "stiffness:warning", "1 negative eigenvalue"},
        {"a mode label that disagrees with Ke",
         [](sid_body_spec& b) { b.modes[0] = " Eigen Mode    1 :        2.000 Hz"; },
         "frequencies:warning", "mode 1 1.5 Hz (label 2)"},
        {"a coupled Ke whose frequencies the labels miss",
         [w1](sid_body_spec& b) {
             b.ke[0][1] = b.ke[1][0] = 0.5 * w1 * w1;
             b.modes[1] = " Eigen Mode    2 :        3.000 Hz";
         },
         "frequencies:warning", "Ke is coupled: labels compared in ascending order"},
        {"effective masses above the mass", [](sid_body_spec& b) { b.ct[0][0] = 3.0; },
         "effective_mass:warning", "mass x 112.5 %"},
        {"effective inertia above J's diagonal", [](sid_body_spec& b) { b.cr[1][0] = 4.5; },
         "effective_mass:warning", "above 100.5 %: inertia x"},
        {"two modes that the nodes cannot tell apart",
         [](sid_body_spec& b) {
             for (auto& n : b.nodes) {
                 n.phi[1] = {0.5, 0.0, 0.0};
                 n.phi[0][0] = 0.5 + 0.01 * n.phi[0][0];
             }
         },
         "mac:warning", "1 pair above 0.9"},
        {"a mode whose shape is zero at every node",
         [](sid_body_spec& b) {
             for (auto& n : b.nodes)
                 n.phi[1] = {0.0, 0.0, 0.0};
         },
         "mac:warning", "zero at every node: mode 2"},
        {"two nodes of one name", [](sid_body_spec& b) { b.nodes[7].name = "3"; }, "nodes:warning",
         "\"3\" (2 nodes)"},
        {"every node at one point",
         [](sid_body_spec& b) {
             for (auto& n : b.nodes)
                 n.pos = {0.0, 0.0, 0.0};
         },
         "nodes:warning", "28 pairs of nodes at the same position"},
        {"two nodes at one position of a body too large to measure",
         [](sid_body_spec& b) {
             b.nodes[0].pos = {-1e308, 0.0, 0.0};
             b.nodes[1].pos = {1e308, 0.0, 0.0};
             b.nodes[2].pos = b.nodes[3].pos;
         },
         "nodes:warning", "1 pair of nodes at the same position: \"3\" (index 2) and \"4\""},
        {"two nodes at one position",
         [](sid_body_spec& b) {
             b.nodes[7].pos = {-1.0, -1.0, -1.0 + 1e-13};
         },
         "nodes:warning", "\"1\" (index 0) and \"8\" (index 7)"},
    };
    for (const fault& f : faults) {
        SCOPED_TRACE(f.what);
        sid_body_spec b = sound_body();
        f.spoil(b);
        model_check c = run(b);
        EXPECT_EQ(findings(c), f.expected) << all_texts(c);
        EXPECT_NE(all_texts(c).find(f.figure), std::string::npos) << all_texts(c);
    }
}

TEST_F(model_check_test, free_free_modes_get_the_note_and_no_warning) {
    sid_body_spec b = sound_body();
    b.ct = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    model_check c = run(b);
    EXPECT_EQ(findings(c), "effective_mass:note");
    EXPECT_NE(c.checks[4].text.find("free-free modes: hold the body for a load case; effective "
                                    "mass says nothing here"),
              std::string::npos);
}

TEST(label_hz, reads_the_number_right_before_hz) {
    struct row {
        const char* label;
        bool found;
        double hz;
    };
    const row rows[] = {
        {" Eigen Mode    1 :        9.089 Hz", true, 9.089},
        {" 2.6696 Hz, 1st lateral bending (y)", true, 2.6696},
        {"Mode 3 1.5e+02Hz", true, 150.0},
        {"mode 4 at 12 Hz and 13 Hz", true, 12.0},
        {"Eigen Mode 7", false, 0.0},
        {"Hz only", false, 0.0},
        {"f=+3.5 Hz", true, 3.5},
    };
    for (const row& r : rows) {
        double hz = -1.0;
        EXPECT_EQ(label_hz(r.label, &hz), r.found) << r.label;
        if (r.found) {
            EXPECT_EQ(hz, r.hz) << r.label;
        }
    }
}

TEST_F(model_check_test, the_example_boom_passes_every_check_at_its_labels) {
    headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
    user_commit(model.main_pnl, MAIN_LOAD);
    model_check c;
    ASSERT_EQ(run_model_check(&c), 1);
    EXPECT_EQ(findings(c), "") << all_texts(c);
    ASSERT_EQ(c.frequencies.size(), 10u);
    for (size_t k = 0; k < c.frequencies.size(); k++) {
        const check_frequency& f = c.frequencies[k];
        EXPECT_EQ(f.mode, static_cast<int>(k) + 1); // the labels are in ascending order
        EXPECT_NEAR(f.hz, f.label_hz, 1e-3 * f.label_hz) << "mode " << f.mode;
    }
    EXPECT_TRUE(c.mac_pairs.empty());
    for (int d = 0; d < 3; d++) {
        EXPECT_GT(c.effective_mass_percent[d], 50.0); // ten modes of a clamped boom
        EXPECT_LE(c.effective_mass_percent[d], 100.0);
    }
}

// What the check finds in the sample files written by other tools (see the note of the model
// check in the README): free-free modes, effective masses above the mass, label frequencies
// that a coupled Ke does not have, and a planar model whose J and shapes say so.
TEST_F(model_check_test, the_sample_files_show_their_known_findings) {
    if (samples_dir().empty())
        GTEST_SKIP() << "no samples folder";
    struct sample {
        const char* file;
        const char* expected;
    };
    const sample samples[] = {
        {"Beam_3m.SID_FEM", ""},
        {"balken1m.SID_FEM", "effective_mass:warning"},
        {"beam.SID_FEM", "effective_mass:note"},
        {"cartopPragV32.SID_FEM", ""},
        {"example_all_ev.sid_fem",
         "inertia:warning frequencies:warning mac:warning"}, // with Me^-1: no share above the mass
        {"five_node_model.sid_fem", "effective_mass:note"},
    };
    for (const sample& s : samples) {
        SCOPED_TRACE(s.file);
        headless_clear_popups();
        headless_answer_files({samples_dir() + "/" + s.file});
        user_commit(model.main_pnl, MAIN_LOAD);
        model_check c;
        ASSERT_EQ(run_model_check(&c), 1);
        EXPECT_EQ(findings(c), s.expected) << all_texts(c);
    }
}

TEST_F(model_check_test, the_json_document_keeps_its_contract) {
    sid_body_spec b = sound_body();
    b.ke[0][1] = 10.0; // coupled: no mode and no label beside a frequency
    b.j[2] = 0.0;      // Jzz = 0: no inertia share about z
    b.j[0] = b.j[1] = 8.0;
    for (auto& n : b.nodes)
        n.phi[1] = {n.phi[1][1], 0.0, 0.0};      // mode 2 = mode 1: one MAC pair
    b.nodes[6].name = b.nodes[7].name = "b\xff"; // shared, and not UTF-8
    model_check c = run(b);
    const std::string text = check_json(c);
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : j.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "model", "checks", "frequencies",
                                              "effective_mass_percent", "effective_inertia_percent",
                                              "mac_pairs", "modes"}));
    EXPECT_EQ(j["format"], "velmora-check");
    EXPECT_EQ(j["version"], 1);
    // Written as the results document is: numbers as std::to_chars has them, one line each.
    EXPECT_NE(text.find("\n  \"model\": {\"file\": \"body.SID_FEM\", \"nodes\": 8, \"modes\": 2, "
                        "\"mass\": 8},\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(j["checks"].size(), 9u);
    for (size_t k = 0; k < 9; k++) {
        EXPECT_EQ(j["checks"][k]["name"], c.checks[k].name);
        EXPECT_EQ(j["checks"][k]["text"], valid_utf8(c.checks[k].text));
    }
    EXPECT_EQ(j["checks"][2]["status"], "warning"); // asymmetric
    EXPECT_NE(j["checks"][6]["text"].get<std::string>().find("\"b\xef\xbf\xbd\" (2 nodes)"),
              std::string::npos); // U+FFFD
    EXPECT_EQ(j["checks"][0]["status"], "pass");
    ASSERT_EQ(j["frequencies"].size(), 2u);
    for (size_t k = 0; k < 2; k++) {
        EXPECT_TRUE(j["frequencies"][k]["mode"].is_null());
        EXPECT_TRUE(j["frequencies"][k]["label_hz"].is_null());
        EXPECT_EQ(j["frequencies"][k]["hz"].get<double>(), c.frequencies[k].hz); // to the bit
    }
    EXPECT_EQ(j["effective_mass_percent"]["x"].get<double>(), c.effective_mass_percent[0]);
    EXPECT_EQ(j["effective_inertia_percent"]["y"].get<double>(), c.effective_inertia_percent[1]);
    EXPECT_TRUE(j["effective_inertia_percent"]["z"].is_null());
    EXPECT_NE(text.find("\n  \"mac_pairs\": [\n    {\"a\": 1, \"b\": 2, \"mac\": 1}\n  ],\n"),
              std::string::npos)
        << text;
}

TEST_F(model_check_test, a_negative_eigenvalue_has_a_null_frequency) {
    sid_body_spec b = sound_body();
    b.ke[0][0] = -100.0;
    model_check c = run(b);
    const nlohmann::json j = nlohmann::json::parse(check_json(c));
    EXPECT_EQ(j["frequencies"][0]["mode"], 1);
    EXPECT_TRUE(j["frequencies"][0]["hz"].is_null());
    EXPECT_EQ(j["frequencies"][0]["label_hz"], 1.5);
}

// The MAC from the blocked Gram matrix against plain dot products, on shapes that span many
// blocks of nodes and very different magnitudes.
TEST_F(model_check_test, the_mac_agrees_with_plain_dot_products) {
    const int nodes = 1500, modes = 7;
    sid_body_spec b;
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes; k++) {
        sid_node_spec n;
        n.name = std::to_string(k);
        n.pos = {u(rng), u(rng), u(rng)};
        n.phi.resize(modes);
        for (int d = 0; d < 3; d++) {
            const double base = u(rng);
            for (int m = 0; m < modes; m++)
                n.phi[m][d] =
                    std::ldexp(m % 2 ? u(rng) : base + 0.05 * m * u(rng), 300 * (m % 3) - 300);
        }
        b.nodes.push_back(n);
    }
    for (int m = 0; m < modes; m++) {
        b.modes.push_back(" mode");
        b.ct.push_back({0.0, 0.0, 0.1});
        b.cr.push_back({0.0, 0.0, 0.0});
        b.ke.push_back(std::vector<double>(modes, 0.0));
        b.ke[m][m] = 1.0 + m;
    }
    b.mass = 1.0;
    b.j = {1, 1, 1, 0, 0, 0};
    model_check c = run(b);
    std::vector<mac_pair> expected;
    for (int a = 0; a < modes; a++)
        for (int e = a + 1; e < modes; e++) {
            long double ab = 0, aa = 0, ee = 0; // scaled by 2^300 per mode against overflow
            for (int k = 0; k < nodes; k++)
                for (int d = 0; d < 3; d++) {
                    long double x = std::ldexp(b.nodes[k].phi[a][d], 300 - 300 * (a % 3));
                    long double y = std::ldexp(b.nodes[k].phi[e][d], 300 - 300 * (e % 3));
                    ab += x * y;
                    aa += x * x;
                    ee += y * y;
                }
            const double mac = static_cast<double>(ab * ab / (aa * ee));
            if (mac > 0.9)
                expected.push_back({a + 1, e + 1, mac});
        }
    ASSERT_GE(expected.size(), 3u); // the even modes are all alike
    ASSERT_EQ(c.mac_pairs.size(), expected.size());
    for (size_t k = 0; k < expected.size(); k++) {
        EXPECT_EQ(c.mac_pairs[k].a, expected[k].a);
        EXPECT_EQ(c.mac_pairs[k].b, expected[k].b);
        EXPECT_NEAR(c.mac_pairs[k].mac, expected[k].mac, 1e-12);
    }
}

// Coincident nodes from the grid search against a comparison of every pair, on a cloud with
// copies at distances just inside and just outside the tolerance.
TEST_F(model_check_test, coincident_nodes_are_those_of_a_plain_pairwise_search) {
    sid_body_spec b = sound_body();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double tol = 1e-12 * std::sqrt(12.0); // the cube's diagonal
    for (int k = 0; k < 400; k++) {
        sid_node_spec n; // no shapes: every mode 0 here
        n.name = "n" + std::to_string(k);
        n.pos = {u(rng), u(rng), u(rng)};
        if (k % 10 == 3) { // a copy of an earlier node, shifted by 0.5 or 2 tolerances
            n.pos = b.nodes[b.nodes.size() - 2].pos;
            n.pos[k % 3] += (k % 20 == 3 ? 0.5 : 2.0) * tol;
        }
        b.nodes.push_back(n);
    }
    int pairs = 0;
    for (size_t i = 0; i < b.nodes.size(); i++)
        for (size_t j = i + 1; j < b.nodes.size(); j++) {
            const auto &p = b.nodes[i].pos, &q = b.nodes[j].pos;
            pairs += std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= tol;
        }
    ASSERT_EQ(pairs, 20);
    model_check c = run(b);
    EXPECT_EQ(findings(c), "nodes:warning");
    EXPECT_NE(c.checks[6].text.find("; 20 pairs of nodes at the same position"), std::string::npos)
        << c.checks[6].text;
}

// CHECK reports its progress, step by step; CANCEL at any step opens no panel and leaves the
// main panel as it was, and the next CHECK runs whole.
TEST_F(model_check_test, check_shows_its_progress_and_cancel_opens_nothing) {
    ASSERT_TRUE(load_body(sound_body()));
    const int p = model.check_pnl;
    size_t first = headless_progress().size();
    ASSERT_EQ(user_commit(model.main_pnl, MAIN_CHECK), 0);
    ASSERT_TRUE(headless_panel(p)->visible);
    ASSERT_EQ(user_commit(p, CHECK_CLOSE), 0);
    const size_t calls = headless_progress().size() - first;
    ASSERT_GE(calls, 3u);
    for (size_t i = first; i < headless_progress().size(); i++) {
        EXPECT_EQ(headless_progress()[i].command, "CHECK");
        if (i > first) {
            EXPECT_GE(headless_progress()[i].fraction, headless_progress()[i - 1].fraction);
        }
    }
    EXPECT_EQ(headless_progress().back().fraction, 1.0);
    for (size_t at = 0; at + 1 < calls; at++) {
        SCOPED_TRACE(at);
        first = headless_progress().size();
        headless_cancel_progress_at(static_cast<int>(first + at));
        ASSERT_EQ(user_commit(model.main_pnl, MAIN_CHECK), 0);
        headless_cancel_progress_at(-1);
        EXPECT_FALSE(headless_panel(p)->visible);
        EXPECT_FALSE(headless_panel(model.main_pnl)->dimmed);
        EXPECT_EQ(headless_active_panel(), model.main_pnl);
        EXPECT_EQ(headless_progress().back().fraction, 1.0);
        EXPECT_TRUE(headless_popups().empty());
    }
    ASSERT_EQ(user_commit(model.main_pnl, MAIN_CHECK), 0);
    EXPECT_TRUE(headless_panel(p)->visible);
}

// CHECK belongs to the model commands: usable exactly when COMPUTE is, through a load and a
// failed one; it opens the check panel over the dimmed main panel with
// the rows of the check, and CLOSE hands the main panel back.
TEST_F(model_check_test, check_opens_its_panel_and_is_usable_with_the_model_commands) {
    auto dimmed = [](int control) {
        int d = 0;
        GetCtrlAttribute(model.main_pnl, control, ATTR_DIMMED, &d);
        return d;
    };
    EXPECT_EQ(dimmed(MAIN_CHECK), 1);
    ASSERT_TRUE(load_body(sound_body()));
    EXPECT_EQ(dimmed(MAIN_CHECK), 0);
    EXPECT_EQ(dimmed(MAIN_COMPUTE), 0);

    const int p = model.check_pnl;
    ASSERT_EQ(user_commit(model.main_pnl, MAIN_CHECK), 0);
    EXPECT_TRUE(headless_panel(p)->visible);
    EXPECT_EQ(headless_active_panel(), p);
    EXPECT_TRUE(headless_panel(model.main_pnl)->dimmed);
    model_check c;
    ASSERT_EQ(run_model_check(&c), 1);
    std::vector<std::string> checks, frequencies;
    check_list_rows(c, &checks, &frequencies);
    std::vector<std::string> shown;
    int n = 0;
    GetNumListItems(p, CHECK_LIST, &n);
    for (int k = 0; k < n; k++) {
        std::string label;
        GetLabelFromIndex(p, CHECK_LIST, k, &label);
        shown.push_back(label);
    }
    EXPECT_EQ(shown, checks);
    EXPECT_EQ(checks[0].find("mass\033p120lpass\033p190lmass 8; centre of gravity (0, 0, 0)"), 0u);
    GetNumListItems(p, CHECK_FREQ_LIST, &n);
    EXPECT_EQ(n, 3); // the titles and two frequencies
    ASSERT_EQ(user_commit(p, CHECK_CLOSE), 0);
    EXPECT_FALSE(headless_panel(p)->visible);
    EXPECT_FALSE(headless_panel(model.main_pnl)->dimmed);
    EXPECT_EQ(headless_active_panel(), model.main_pnl);

    headless_answer_files({write_temp_file("cut.SID_FEM", "    8    2\n part\n")});
    user_commit(model.main_pnl, MAIN_LOAD); // a file that fails to read leaves no model
    EXPECT_EQ(dimmed(MAIN_CHECK), 1);
    EXPECT_EQ(dimmed(MAIN_COMPUTE), 1);
    EXPECT_EQ(user_commit(model.main_pnl, MAIN_CHECK), -1) << "a dimmed CHECK takes no click";
    EXPECT_FALSE(headless_panel(p)->visible);
    headless_clear_popups();
}
