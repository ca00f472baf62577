// The reduced body as a user meets it: written, read back by the one-pass reader, and solved.
// A subset solves to the study's truncated solve of the same modes, bit for bit, and its blocks
// hold the original's entries at the kept indices (read by a small parser of this test, not by
// the document model); a body with static corrections reproduces every case's deflection, frame
// coordinates and reactions, its correction coordinates are mass-orthonormal with a diagonal
// stiffness, and the relations between its blocks hold as in the original.
#include "body/body.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "reduce/reduce.h"
#include "sid/sid.h"
#include "solver/solver.h"
#include "study/study.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// ---- An independent reader of the blocks' entries -------------------------------------------

struct parsed_entry {
    int i, k, j; // k = 0 for m0
    double v;
    bool operator<(const parsed_entry& o) const {
        return std::tie(i, k, j, v) < std::tie(o.i, o.k, o.j, o.v);
    }
    bool operator==(const parsed_entry& o) const {
        return i == o.i && k == o.k && j == o.j && std::memcmp(&v, &o.v, sizeof v) == 0;
    }
};
// (node number in file order, or -1 for the body's blocks; block name) -> entries in file order
using parsed_body = std::map<std::pair<int, std::string>, std::vector<parsed_entry>>;

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

parsed_body parse_entries(const std::string& text, std::vector<std::string>* labels = nullptr) {
    static const char* names[] = {"origin", "phi", "psi", "AP", "mdCM",   "J",  "Ct", "Cr",
                                  "Me",     "Gr",  "Ge",  "Oe", "ksigma", "Ke", "De"};
    parsed_body out;
    std::istringstream in(text);
    std::string line, block;
    int node = -1;
    bool in_frame = false;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t == "frame")
            in_frame = true;
        else if (t == "end frame")
            in_frame = false;
        if (t.rfind("new node", 0) == 0)
            node++;
        if (t.rfind("ielastq", 0) == 0 && labels)
            labels->push_back(trim(t.substr(t.find('=') + 1)));
        for (const char* n : names)
            if (t == n)
                block = n;
        if (t.rfind("end ", 0) == 0)
            block.clear();
        const bool m0 = t.rfind("m0(", 0) == 0, m1 = t.rfind("m1(", 0) == 0;
        if (!m0 && !m1)
            continue;
        parsed_entry e{0, 0, 0, 0.0};
        const char* p = t.c_str() + 3;
        char* end = nullptr;
        e.i = static_cast<int>(std::strtol(p, &end, 10));
        if (m1) {
            e.k = static_cast<int>(std::strtol(end + 1, &end, 10));
        }
        e.j = static_cast<int>(std::strtol(end + 1, &end, 10));
        std::string v = trim(t.substr(t.find('=') + 1));
        for (char& c : v)
            if (c == 'D' || c == 'd')
                c = 'E';
        e.v = std::strtod(v.c_str(), nullptr);
        out[{in_frame ? node : -1, block}].push_back(e);
    }
    return out;
}

// This test's own reading of which indices run over modes.
void axes_of(const std::string& b, bool* row_modal, bool* col_modal, bool* col_gyro) {
    *row_modal = b == "Ct" || b == "Cr" || b == "Oe" || b == "ksigma" || b == "Me" || b == "Ke" ||
                 b == "De" || b == "Ge";
    *col_modal = b == "phi" || b == "psi" || b == "Me" || b == "Ke" || b == "De";
    *col_gyro = b == "Gr" || b == "Ge";
}

// The entries that a subset keeping `keep` (1-based) should hold, in file order.
parsed_body expected_subset(const parsed_body& full,
                            const std::vector<int>& keep,
                            int nq,
                            bool gr_triples,
                            bool ge_triples) {
    std::map<int, int> to;
    for (size_t c = 0; c < keep.size(); c++)
        to[keep[c]] = static_cast<int>(c) + 1;
    const int nq2 = static_cast<int>(keep.size());
    parsed_body out;
    for (const auto& [key, entries] : full) {
        bool rm, cm, cg;
        axes_of(key.second, &rm, &cm, &cg);
        const bool triples = key.second == "Gr" ? gr_triples : ge_triples;
        std::vector<parsed_entry>& dst = out[key];
        for (parsed_entry e : entries) {
            auto mapped = [&](int* a) {
                auto f = to.find(*a);
                if (f == to.end())
                    return false;
                *a = f->second;
                return true;
            };
            if (rm && !mapped(&e.i))
                continue;
            if (e.k != 0 && !mapped(&e.k))
                continue;
            if (cm && !mapped(&e.j))
                continue;
            if (cg) {
                const int c = e.j - 1;
                int mode = (triples ? c / 3 : c % nq) + 1;
                const int axis = triples ? c % 3 : c / nq;
                if (!mapped(&mode))
                    continue;
                e.j = (triples ? 3 * (mode - 1) + axis : axis * nq2 + mode - 1) + 1;
            }
            dst.push_back(e);
        }
    }
    return out;
}

// ---- Solving a body as COMPUTE does ------------------------------------------------------

row_d solve_case(const load_case& lc) {
    apply_load_case(lc);
    comp_mpf(0, 0, EVENT_COMMIT, nullptr, 0, 0);
    int dimmed = 1;
    GetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    return dimmed ? row_d() : model.v_sol;
}

// TX, TY, TZ of every file node for the solution v of the loaded model.
std::vector<double> deflection(const row_d& v) {
    const int n_r = model.nodes_a - 1;
    std::vector<double> u(3 * n_r, 0.0);
    for (int k = 0; k < n_r; k++)
        for (int d = 0; d < 3; d++)
            for (int m = 0; m < model.modes_a; m++)
                u[3 * k + d] += model.phi_nodes[d][m][k] * v[6 + m];
    return u;
}

double max_abs(const std::vector<double>& v, size_t from = 0, size_t to = SIZE_MAX) {
    double m = 0.0;
    for (size_t i = from; i < std::min(to, v.size()); i++)
        m = std::max(m, std::fabs(v[i]));
    return m;
}

// Loads `path` as the load command does (its resets of the body's fixed-size values and the
// motion included); whether the model was read.
bool load_model(const std::string& path) {
    return load_path(path) == 1;
}

bool no_error_popup() {
    for (const popup_rec& p : headless_popups())
        if (p.title != "VELMORA")
            return false;
    return true;
}

struct study_of_file {
    std::vector<named_case> cases;
    study_state s;
    std::vector<case_result> res;
};

// Reads `path` with the one-pass reader and studies the cases of `case_json` on it.
void run_study(const std::string& path, const std::string& case_json, study_of_file* st) {
    ASSERT_TRUE(load_model(path)) << path;
    std::string error;
    ASSERT_EQ(parse_load_cases(case_json, &st->cases, &error), 1) << error;
    ASSERT_EQ(study_build_tmarker(), 1);
    ASSERT_EQ(study_begin(&st->s), 1);
    for (const named_case& c : st->cases) {
        apply_load_case(c.lc);
        ASSERT_EQ(study_add_case(&st->s, c.name), 1);
    }
    study_run(st->s, 1.0, &st->res);
    for (const case_result& r : st->res)
        ASSERT_NE(r.status, CASE_NOT_SOLVED) << path;
}

// Writes the reduced body of `path` for `plan_q` (empty: a subset) to `out`.
void write_reduced(const std::string& path,
                   const std::vector<int>& keep0,
                   const std::vector<std::vector<double>>& q,
                   const std::string& out,
                   reduce_plan* plan,
                   body_document* doc) {
    std::string error;
    ASSERT_EQ(read_body(path, doc, &error), 1) << error;
    ASSERT_EQ(reduce_check(*doc, &error), 1) << path << ": " << error;
    ASSERT_EQ(make_reduce_plan(*doc, keep0, q, plan, &error), 1) << error;
    body_document reduced;
    reduce_document(*doc, *plan, &reduced);
    ASSERT_EQ(write_body_file(out, reduced, &error), 1) << error;
}

// Three cases on a body held at file node 0: a force at the node farthest from it, gravity,
// a spin about z.
std::string three_cases() {
    int tip = 0;
    double far = -1.0;
    for (int k = 0; k + 1 < model.nodes_a; k++) {
        double d = 0.0;
        for (int a = 0; a < 3; a++)
            d += std::pow(model.pos_nodes[a][k] - model.pos_nodes[a][0], 2);
        if (d > far)
            far = d, tip = k;
    }
    const std::string hold = R"({"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]})";
    return R"({"cases": [{"name": "tip_force", "nodes": [)" + hold + R"(, {"index": )" +
           std::to_string(tip) + R"(, "FY": 300.0, "FZ": -1000.0}]},
      {"name": "gravity", "motion": {"ddZ": -9.81}, "nodes": [)" +
           hold + R"(]},
      {"name": "spin", "motion": {"dGAMMA": 2.0, "ddGAMMA": 0.5}, "nodes": [)" +
           hold + R"(]}]})";
}

class reduce_body_test : public ui_test {};

const std::string boom = "/examples/lattice_boom.SID_FEM";

} // namespace

// Every S_k of every case of the example study: the reduced file, read by the one-pass reader
// without a message and solved as COMPUTE solves it, gives the study's truncated solve to the
// bit, and the error it leaves is the study's e_k, to the bit; its blocks hold the original's
// entries at the kept indices.
TEST_F(reduce_body_test, subset_solves_to_the_studys_truncated_solve_bit_for_bit) {
    const std::string path = source_dir() + boom;
    // The study's e_k as each truncated system's own elimination gives it (the one pass over the
    // nested systems agrees to about 1e-10, not to the bit).
    struct per_k {
        per_k() {
            study_curve_by_elimination(true);
        }
        ~per_k() {
            study_curve_by_elimination(false);
        }
    } by_elimination;
    study_of_file st;
    run_study(path, read_file(source_dir() + "/examples/lattice_boom_study.json"), &st);
    const parsed_body original = parse_entries(read_file(path));
    const std::string out = temp_dir() + "/reduced.SID_FEM";
    for (size_t c = 0; c < st.cases.size(); c++)
        for (const truncation_point& p : st.res[c].curve) {
            SCOPED_TRACE(st.cases[c].name + ", k=" + std::to_string(p.k));
            std::vector<int> keep0;
            for (int m : p.modes)
                keep0.push_back(m - 1);
            reduce_plan plan;
            body_document doc;
            write_reduced(path, keep0, {}, out, &plan, &doc);
            double e = -1.0;
            ASSERT_EQ(reduced_case_error(st.s, st.s.cases[c], st.res[c].v_sol, plan, &e), 1);
            EXPECT_EQ(std::memcmp(&e, &p.error, sizeof e), 0) << e << " " << p.error;

            // The study's truncated solve of these modes, as it makes it.
            const table_d& a = st.s.groups[st.s.cases[c].group].a;
            row_d b_full;
            study_rhs(st.s, st.s.cases[c], &b_full);
            std::vector<int> idx = {0, 1, 2, 3, 4, 5};
            for (int m : keep0)
                idx.push_back(6 + m);
            for (size_t q = st.s.n_g; q < a.size(); q++)
                idx.push_back(static_cast<int>(q));
            table_d sub(idx.size(), row_d(idx.size()));
            row_d b(idx.size()), x(idx.size());
            for (size_t r = 0; r < idx.size(); r++) {
                for (size_t col = 0; col < idx.size(); col++)
                    sub[r][col] = a[idx[r]][idx[col]];
                b[r] = b_full[idx[r]];
            }
            lu_factors f;
            ASSERT_EQ(lu_factor(sub, static_cast<int>(idx.size()), &f), 1);
            lu_apply(f, b, x);

            headless_clear_popups();
            ASSERT_TRUE(load_model(out));
            EXPECT_TRUE(no_error_popup());
            ASSERT_EQ(model.modes_a, p.k);
            const row_d v = solve_case(st.cases[c].lc);
            ASSERT_EQ(v.size(), x.size());
            EXPECT_EQ(std::memcmp(v.data(), x.data(), v.size() * sizeof(double)), 0);

            if (c == 0) { // the blocks, once per set of modes
                const parsed_body got = parse_entries(read_file(out));
                const parsed_body want =
                    expected_subset(original, p.modes, doc.nelastq,
                                    doc.dialect.gr_layout == BODY_LAYOUT_MODE_TRIPLES,
                                    doc.dialect.ge_layout == BODY_LAYOUT_MODE_TRIPLES);
                size_t phi_entries = 0;
                for (const auto& [key, entries] : want)
                    phi_entries += key.second == "phi" ? entries.size() : 0;
                EXPECT_GT(phi_entries, 0u);
                for (const auto& [key, entries] : want) {
                    auto g = got.find(key);
                    ASSERT_TRUE(g != got.end() || entries.empty()) << key.second;
                    if (g != got.end()) {
                        EXPECT_EQ(g->second, entries) << key.first << " " << key.second;
                    }
                }
            }
            ASSERT_TRUE(load_model(path)); // the study's model again, with its frame rows
            ASSERT_EQ(study_build_tmarker(), 1);
        }
}

// Keeping every mode writes every entry of the original again, value for value, in its order;
// the one-pass reader and the document read it without a message.
TEST_F(reduce_body_test, keeping_every_mode_gives_the_original_values) {
    std::vector<std::string> paths = {source_dir() + boom};
    if (!samples_dir().empty())
        for (const std::string& f : files_in(samples_dir()))
            if (f.find(".SID_FEM") != std::string::npos || f.find(".sid_fem") != std::string::npos)
                paths.push_back(samples_dir() + "/" + f);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        body_document doc;
        std::string error;
        ASSERT_EQ(read_body(path, &doc, &error), 1) << error;
        if (!reduce_check(doc, &error)) {
            ADD_FAILURE() << "refused: " << error;
            continue;
        }
        std::vector<int> all(doc.nelastq);
        for (int m = 0; m < doc.nelastq; m++)
            all[m] = m;
        reduce_plan plan;
        ASSERT_EQ(make_reduce_plan(doc, all, {}, &plan, &error), 1);
        body_document same;
        reduce_document(doc, plan, &same);
        // A name of its own: the body written before is the loaded model, which no output replaces.
        const std::string out =
            temp_dir() + "/all" + std::to_string(&path - &paths[0]) + ".SID_FEM";
        ASSERT_EQ(write_body_file(out, same, &error), 1) << error;
        std::vector<std::string> l1, l2;
        EXPECT_EQ(parse_entries(read_file(out), &l2), parse_entries(read_file(path), &l1));
        EXPECT_EQ(l1, l2);
        body_document back;
        ASSERT_EQ(read_body(out, &back, &error), 1) << error;
        EXPECT_TRUE(back.unsupported.empty());
        headless_clear_popups();
        EXPECT_TRUE(load_model(out));
        EXPECT_TRUE(no_error_popup());
    }
}

namespace {

// The body of `path` with the study's selection for three cases (or, with `one`, only the
// mode of largest participation in the first case) and their static corrections, judged
// against the original under the same cases.
void check_corrections(const std::string& path, bool one) {
    SCOPED_TRACE(path + (one ? ", one mode kept" : ", the selection kept"));
    ASSERT_TRUE(load_model(path));
    const std::string cases = three_cases();
    study_of_file st;
    run_study(path, cases, &st);
    std::vector<int> keep0;
    for (int m : study_selection(st.res))
        keep0.push_back(m - 1);
    if (one || keep0.empty())
        keep0 = {st.res[0].order[0]};
    std::vector<std::vector<double>> q;
    for (const case_result& r : st.res)
        q.emplace_back(r.v_sol.begin() + 6, r.v_sol.begin() + 6 + model.modes_a);
    const std::string out = temp_dir() + "/corrected.SID_FEM";
    reduce_plan plan;
    body_document doc;
    write_reduced(path, keep0, q, out, &plan, &doc);
    std::vector<std::vector<double>> u, v;
    for (const case_result& r : st.res) {
        u.push_back(deflection(r.v_sol));
        v.push_back(r.v_sol);
    }
    const size_t n_g = st.s.n_g;

    headless_clear_popups();
    ASSERT_TRUE(load_model(out));
    EXPECT_TRUE(no_error_popup());
    const int m = static_cast<int>(keep0.size()), p = model.modes_a - m;
    EXPECT_EQ(p, static_cast<int>(plan.ritz.size()));
    for (size_t c = 0; c < st.cases.size(); c++) {
        SCOPED_TRACE(st.cases[c].name);
        const row_d v2 = solve_case(st.cases[c].lc);
        ASSERT_FALSE(v2.empty());
        const std::vector<double> u2 = deflection(v2);
        double du = 0.0;
        for (size_t i = 0; i < u2.size(); i++)
            du = std::max(du, std::fabs(u2[i] - u[c][i]));
        EXPECT_LE(du, 1e-9 * max_abs(u[c]));
        const size_t h = v[c].size() - n_g;
        ASSERT_EQ(v2.size(), 6 + model.modes_a + h);
        double dframe = 0.0, dreact = 0.0;
        for (int i = 0; i < 6; i++)
            dframe = std::max(dframe, std::fabs(v2[i] - v[c][i]));
        for (size_t i = 0; i < h; i++)
            dreact = std::max(dreact, std::fabs(v2[6 + model.modes_a + i] - v[c][n_g + i]));
        EXPECT_LE(dframe, 1e-9 * std::max(max_abs(v[c], 0, 6), 1e-300));
        EXPECT_LE(dreact, 1e-9 * max_abs(v[c], n_g));
    }

    body_document back;
    std::string error;
    ASSERT_EQ(read_body(out, &back, &error), 1) << error;
    const int n2 = back.nelastq;
    const std::vector<double> me =
        back.block(BODY_ME).present ? back.block(BODY_ME).m0_dense() : std::vector<double>();
    const std::vector<double> ke = back.block(BODY_KE).m0_dense();
    for (int i = 0; i < n2; i++)
        for (int j = m; j < n2; j++) {
            if (!me.empty()) {
                EXPECT_NEAR(me[static_cast<size_t>(i) * n2 + j], i == j ? 1.0 : 0.0, 1e-12);
                EXPECT_NEAR(me[static_cast<size_t>(j) * n2 + i], i == j ? 1.0 : 0.0, 1e-12);
            }
            if (i >= m && i != j) {
                EXPECT_LE(std::fabs(ke[static_cast<size_t>(i) * n2 + j]), 1e-12 * max_abs(ke));
            }
        }
    // A symmetric stiffness stays exactly symmetric.
    const std::vector<double> ke0 = doc.block(BODY_KE).m0_dense();
    const int n0 = doc.nelastq;
    bool symmetric = true;
    for (int i = 0; i < n0; i++)
        for (int j = 0; j < n0; j++)
            symmetric = symmetric && ke0[static_cast<size_t>(i) * n0 + j] ==
                                         ke0[static_cast<size_t>(j) * n0 + i];
    for (int i = 0; i < n2 && symmetric; i++)
        for (int j = 0; j < n2; j++)
            EXPECT_EQ(ke[static_cast<size_t>(i) * n2 + j], ke[static_cast<size_t>(j) * n2 + i]);
    // The relations that hold in the original hold in the written file.
    const std::vector<body_relation> before = body_relations(doc), after = body_relations(back);
    ASSERT_EQ(before.size(), after.size());
    for (size_t r = 0; r < before.size(); r++)
        if (before[r].tested && before[r].residual <= 1e-6) {
            EXPECT_TRUE(after[r].tested) << before[r].name;
            EXPECT_LE(after[r].residual, 1e-6) << before[r].name;
        }
}

} // namespace

TEST_F(reduce_body_test, static_corrections_reproduce_the_example_booms_cases) {
    for (bool one : {false, true})
        check_corrections(source_dir() + boom, one);
}

TEST_F(reduce_body_test, static_corrections_reproduce_the_cases_of_every_sample) {
    if (samples_dir().empty())
        GTEST_SKIP() << "the shared samples are absent";
    for (const std::string& f : files_in(samples_dir()))
        if (f.find(".SID_FEM") != std::string::npos || f.find(".sid_fem") != std::string::npos) {
            for (bool one : {false, true})
                check_corrections(samples_dir() + "/" + f, one);
        }
}

// A body of three modes, whose Cr lists its m0 and then its m1 entries without a gap in their
// places (nq = ncol = 3), is read back with its first-order terms: the layouts of Gr and Ge are
// found again and the body can be reduced once more.
TEST_F(reduce_body_test, a_reduced_body_reads_back_whole_and_reduces_again) {
    const std::string path = source_dir() + boom, out = temp_dir() + "/three.SID_FEM";
    reduce_plan plan;
    body_document doc;
    write_reduced(path, {0, 1, 4}, {}, out, &plan, &doc);
    body_document back;
    std::string error;
    ASSERT_EQ(read_body(out, &back, &error), 1) << error;
    EXPECT_EQ(back.block(BODY_CR).m1_count(), 27u);
    EXPECT_EQ(back.block(BODY_CR).m0_count(), 9u);
    EXPECT_EQ(back.dialect.ge_layout, doc.dialect.ge_layout);
    EXPECT_EQ(back.dialect.gr_layout, doc.dialect.gr_layout);
    for (const body_relation& r : body_relations(back)) {
        EXPECT_TRUE(r.tested) << r.name;
        EXPECT_LE(r.residual, 1e-6) << r.name;
    }
    EXPECT_EQ(reduce_check(back, &error), 1) << error;
}
