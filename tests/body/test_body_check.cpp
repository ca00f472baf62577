// The model check with the whole file: the consistency and layout checks, modal mass where Me
// is not the identity (frequencies and effective masses against an independent dense
// computation), the effective-mass table, and the check's JSON of the example boom, which is
// today's but for the parts appended to it.
#include "check/check.h"
#include "test_support.h"
#include "ui/ui_input.h"
#include "whole_sid.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Each test hands its body over as file text, and the helpers load it the way the LOAD command
// does before running the check. What the check sees has therefore been through writing and
// reading, not just through memory.
class body_check : public ui_test {
  protected:
    // The answer for the file dialog must be queued before MAIN_LOAD is committed, since the load
    // asks for it. A popup after the load counts as a failure but does not stop the helper, so the
    // check still runs and its result is returned for the caller's own expectations.
    model_check run_text(const std::string& text, const std::string& file = "whole.SID_FEM") {
        headless_answer_files({write_temp_file(file, text)});
        user_commit(model.main_pnl, MAIN_LOAD);
        for (const popup_rec& p : headless_popups())
            ADD_FAILURE() << p.title << ": " << p.text;
        model_check c;
        EXPECT_EQ(run_model_check(&c), 1);
        return c;
    }
    model_check run(const body_document& d) {
        return run_text(body_text(d));
    }
};

// Returns a reference into c, so the model_check must outlive it. A name that is not there records
// a failure and still returns an item, which lets the caller's next expectation run instead of
// crashing.
const check_item& item(const model_check& c, const std::string& name) {
    for (const check_item& i : c.checks)
        if (i.name == name)
            return i;
    // Static, so that the reference stays valid after the return.
    static check_item none{"", CHECK_PASS, "no such check"};
    ADD_FAILURE() << "no check " << name;
    return none;
}

// Independent dense linear algebra for the figures of modes that are not mass-normalised: a
// Cholesky factor, triangular solves, and cyclic Jacobi rotations.
using matrix = std::vector<std::vector<double>>;

// Builds the lower factor row by row and reads only the lower triangle of a, which must be
// symmetric and positive definite for the square roots to exist. For {{3, 0.3}, {0.3, 4}} the rows
// are (1.7321, 0) and (0.1732, 1.9925), the last being sqrt(4 - 0.03).
matrix cholesky(const matrix& a) {
    const size_t n = a.size();
    matrix l(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j <= i; j++) {
            double s = a[i][j];
            for (size_t k = 0; k < j; k++)
                s -= l[i][k] * l[j][k];
            // With j running up to i, the divisor l[j][j] of an earlier row is already final here.
            l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
        }
    return l;
}

// Takes a symmetric matrix by value because the rotations overwrite it. Each rotation zeroes one
// off-diagonal pair, later ones partly refill it, and repeated sweeps shrink the rest until the
// eigenvalues stand on the diagonal.
std::vector<double> jacobi_eigenvalues(matrix a) {
    const size_t n = a.size();
    for (int sweep = 0; sweep < 100; sweep++) {
        double off = 0.0;
        for (size_t p = 0; p < n; p++)
            for (size_t q = p + 1; q < n; q++)
                off += a[p][q] * a[p][q];
        // An exact zero can be reached because the squares of very small entries underflow;
        // otherwise the limit of 100 sweeps ends the loop.
        if (off == 0.0)
            break;
        for (size_t p = 0; p < n; p++)
            for (size_t q = p + 1; q < n; q++) {
                // A pair that is already zero needs no rotation, and theta would divide by it.
                if (a[p][q] == 0.0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // This is the smaller root of t^2 + 2 theta t - 1 = 0, so |t| is at most 1 and the
                // rotation at most 45 degrees. For {{2, 1}, {1, 2}} theta is 0 and t is 1, which
                // turns the diagonal into 2 - 1 = 1 and 2 + 1 = 3.
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (size_t k = 0; k < n; k++) {
                    // Both old values are saved first, since the first assignment overwrites one
                    // that the second still needs.
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // The same rotation on the rows completes the similarity transform. The columns
                // alone would change the eigenvalues and lose the symmetry.
                for (size_t k = 0; k < n; k++) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
    }
    std::vector<double> d(n);
    for (size_t i = 0; i < n; i++)
        d[i] = a[i][i];
    // Ascending order lets the callers compare by index with the check's frequencies.
    std::sort(d.begin(), d.end());
    return d;
}

// eigenvalues of K x = lambda M x: those of L^-1 K L^-T with M = L L^T
std::vector<double> generalized(const matrix& k, const matrix& m) {
    const size_t n = k.size();
    const matrix l = cholesky(m);
    // Works on its own copy of b: when row i is reached, the entries before it already hold the
    // solution.
    auto forward = [&](std::vector<double> b) { // L^-1 b
        for (size_t i = 0; i < n; i++) {
            for (size_t j = 0; j < i; j++)
                b[i] -= l[i][j] * b[j];
            b[i] /= l[i][i];
        }
        return b;
    };
    // Each y[j] is a column, so y is stored transposed and element (i, j) of L^-1 K is y[j][i].
    matrix y(n); // columns of L^-1 K
    for (size_t j = 0; j < n; j++) {
        std::vector<double> col(n);
        for (size_t i = 0; i < n; i++)
            col[i] = k[i][j];
        y[j] = forward(col);
    }
    matrix a(n, std::vector<double>(n));
    // Solving with row i as the right-hand side applies L^-T from the right, as K is symmetric.
    // The result goes into column i, which is the same as row i in a symmetric matrix.
    for (size_t i = 0; i < n; i++) { // row i of L^-1 K is y[.][i]; (L^-1 (L^-1 K)^T)
        std::vector<double> row(n);
        for (size_t j = 0; j < n; j++)
            row[j] = y[j][i];
        const std::vector<double> z = forward(row);
        for (size_t j = 0; j < n; j++)
            a[j][i] = z[j];
    }
    // Rounding leaves the two triangles slightly different, while the Jacobi rotations take their
    // angle from the upper one alone and rely on symmetry.
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < i; j++)
            a[i][j] = a[j][i] = 0.5 * (a[i][j] + a[j][i]);
    return jacobi_eigenvalues(a);
}

// x = M^-1 b by the Cholesky factor
std::vector<double> solve(const matrix& m, std::vector<double> b) {
    const size_t n = m.size();
    const matrix l = cholesky(m);
    // First L y = b from the top down, in place.
    for (size_t i = 0; i < n; i++) {
        for (size_t j = 0; j < i; j++)
            b[i] -= l[i][j] * b[j];
        b[i] /= l[i][i];
    }
    // Then L^T x = y from the bottom up; l[j][i] reads the transpose. The decrement sits in the
    // condition because i is unsigned and could never fall below zero.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = i + 1; j < n; j++)
            b[i] -= l[j][i] * b[j];
        b[i] /= l[i][i];
    }
    return b;
}

// Expands the zeroth-order part of a block, stored row after row, into a matrix. The averaging
// swaps row and column indices, so the block has to be square, as Ke and Me are.
matrix dense(const body_block& b) {
    const std::vector<double> v = b.m0_dense();
    matrix m(b.nrow, std::vector<double>(b.ncol));
    for (int i = 0; i < b.nrow; i++)
        for (int j = 0; j < b.ncol; j++)
            m[i][j] = v[(size_t)i * b.ncol + j];
    for (int i = 0; i < b.nrow; i++) // symmetric parts
        for (int j = 0; j < i; j++)
            m[i][j] = m[j][i] = 0.5 * (m[i][j] + m[j][i]);
    return m;
}

// The check's frequencies and effective masses of a file whose Me is not the identity against
// the dense computation above.
void expect_modal_mass_figures(const model_check& c, const body_document& d) {
    // The reference figures come from the document's Ke and Me through the routines above and
    // share no code with the check's own solution.
    const matrix k = dense(d.block(BODY_KE)), me = dense(d.block(BODY_ME));
    const std::vector<double> lambda = generalized(k, me);
    // A fatal assertion leaves this helper but not the test that called it. It guards the indexing
    // of c.frequencies below.
    ASSERT_EQ(c.frequencies.size(), lambda.size());
    const double two_pi = 6.28318530717958647692;
    for (size_t i = 0; i < lambda.size(); i++) {
        // The tolerance is scaled by the angular frequency, which makes it about 6.3e-9 of the
        // value in Hz.
        EXPECT_NEAR(c.frequencies[i].hz, std::sqrt(lambda[i]) / two_pi, 1e-9 * std::sqrt(lambda[i]))
            << "frequency " << i + 1;
        // A frequency of the coupled system belongs to no single mode, so there is neither a mode
        // number nor a label beside it.
        EXPECT_EQ(c.frequencies[i].mode, 0);
        EXPECT_TRUE(std::isnan(c.frequencies[i].label_hz));
    }
    EXPECT_NE(item(c, "frequencies")
                  .text.find("the modes are not mass-normalised (Me is not the identity)"),
              std::string::npos)
        << item(c, "frequencies").text;
    // Ct and Cr have one row per mode and three columns, hence the index i * 3 + dir. The first
    // three values of J are its diagonal moments, one per axis.
    const std::vector<double> ct = d.block(BODY_CT).m0_dense(), cr = d.block(BODY_CR).m0_dense();
    const std::vector<double> j = d.block(BODY_J).m0_dense();
    const size_t n = k.size();
    for (int dir = 0; dir < 3; dir++) {
        std::vector<double> t(n), r(n);
        for (size_t i = 0; i < n; i++) {
            t[i] = ct[i * 3 + dir];
            r[i] = cr[i * 3 + dir];
        }
        // With x = Me^-1 t, the effective mass along an axis is the sum of t[i] * x[i]. Were Me
        // the identity, x would equal t, and a t of 0.5 with a mass of 8 would give 100 * 0.25 / 8
        // = 3.125 percent.
        const std::vector<double> xt = solve(me, t), xr = solve(me, r);
        double total = 0.0, total_r = 0.0, sum = 0.0;
        for (size_t i = 0; i < n; i++) {
            const double share = 100.0 * t[i] * xt[i] / d.mass;
            // A zero moment makes this quotient meaningless; the comparisons with it below are
            // skipped in that case.
            const double share_r = 100.0 * r[i] * xr[i] / j[dir];
            total += share;
            total_r += share_r;
            sum += share;
            const check_mode_row& row = c.mode_table[i];
            // A share can be negative when Me couples the modes, hence the absolute value. The
            // added 1 keeps the tolerance usable for shares near zero.
            EXPECT_NEAR(row.mass_percent[dir], share, 1e-9 * (1.0 + std::fabs(share))) << i;
            EXPECT_NEAR(row.cumulative_mass_percent[dir], sum, 1e-9 * (1.0 + std::fabs(sum))) << i;
            if (j[dir] != 0.0) {
                EXPECT_NEAR(row.inertia_percent[dir], share_r, 1e-9 * (1.0 + std::fabs(share_r)))
                    << i;
            }
            EXPECT_TRUE(std::isnan(row.hz));
        }
        EXPECT_NEAR(c.effective_mass_percent[dir], total, 1e-9 * (1.0 + std::fabs(total)));
        if (j[dir] != 0.0) {
            EXPECT_NEAR(c.effective_inertia_percent[dir], total_r,
                        1e-9 * (1.0 + std::fabs(total_r)));
        }
    }
}

// Binary mode keeps the line ends as they are, since the result is compared byte for byte. A file
// that cannot be opened gives an empty string, and the comparison then fails.
std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST_F(body_check, consistency_and_layout_of_a_sound_whole_file) {
    const model_check c = run(whole_sid());
    // Fatal, because the lines below index the last two checks directly.
    ASSERT_EQ(c.checks.size(), 9u);
    EXPECT_EQ(c.checks[7].name, "consistency");
    EXPECT_EQ(c.checks[8].name, "layout");
    EXPECT_EQ(c.checks[7].status, CHECK_PASS) << c.checks[7].text;
    ASSERT_EQ(c.checks[7].relations.size(), 6u);
    // The bound is near rounding level, so the numbers must survive the trip through the file text
    // practically unchanged.
    for (const check_relation& r : c.checks[7].relations)
        EXPECT_LE(r.residual, 1e-15) << r.name;
    EXPECT_EQ(c.checks[8].status, CHECK_PASS);
    // These are the default options of whole_sid_options: mode triples for Gr, axis blocks for Ge,
    // and m1 indices with the mode in the middle.
    EXPECT_EQ(c.checks[8].text, "Gr: three columns per mode; Ge: one block of nq columns per "
                                "axis; m1 entries (row, mode, column)");
    // the JSON entry holds the relations
    const nlohmann::json j = nlohmann::json::parse(check_json(c));
    ASSERT_EQ(j["checks"][7]["relations"].size(), 6u);
    EXPECT_EQ(j["checks"][7]["relations"][0]["name"], "origin m1 = phi");
    EXPECT_EQ(j["checks"][7]["relations"][5]["name"], "Oe0 from J1");
    EXPECT_TRUE(j["checks"][7]["relations"][3]["residual"].is_number());
    EXPECT_FALSE(j["checks"][8].contains("relations"));
}

TEST_F(body_check, a_broken_relation_warns_and_an_untestable_one_notes) {
    body_document d = whole_sid();
    body_block& oe = d.blocks[BODY_OE];
    // The block is rebuilt entry by entry with the same shape, and just its first value is
    // doubled.
    body_block copy(oe.name, oe.order, oe.nrow, oe.ncol, oe.nq, oe.structure);
    for (size_t n = 0; n < oe.size(); n++) {
        const body_entry e = oe.entry(n);
        copy.add(e.i, e.k, e.j, n == 0 ? 2.0 * e.value : e.value);
    }
    // oe refers into d.blocks, so this assignment changes the document itself.
    oe = copy;
    model_check c = run(d);
    EXPECT_EQ(item(c, "consistency").status, CHECK_WARNING);
    // Oe0 follows the colon directly, which shows that no other relation was named before it.
    EXPECT_NE(item(c, "consistency").text.find("; above 1e-6: Oe0 from J1"), std::string::npos)
        << item(c, "consistency").text;
    // J and Cr without first-order terms: Gr's and Ge's layouts cannot be told
    d = whole_sid();
    for (int id : {BODY_J, BODY_CR}) {
        body_block& b = d.blocks[id];
        // Order 0 leaves room for the constant terms alone; the loop copies those with k equal to
        // 0 and drops the rest.
        body_block only0(b.name, 0, b.nrow, b.ncol, b.nq, b.structure);
        for (size_t n = 0; n < b.size(); n++)
            if (b.entry(n).k == 0)
                only0.add(b.entry(n).i, 0, b.entry(n).j, b.value(n));
        b = only0;
    }
    c = run(d);
    // A relation that cannot be tested is not a broken one, so the status is a note and not a
    // warning.
    EXPECT_EQ(item(c, "consistency").status, CHECK_NOTE) << item(c, "consistency").text;
    const nlohmann::json j = nlohmann::json::parse(check_json(c));
    // This residual was a number for the sound body. It is null now, while relation 0, which needs
    // neither J nor Cr, is still measured.
    EXPECT_TRUE(j["checks"][7]["relations"][3]["residual"].is_null());
    EXPECT_TRUE(j["checks"][7]["relations"][0]["residual"].is_number());
    EXPECT_EQ(item(c, "layout").status, CHECK_WARNING);
    EXPECT_EQ(item(c, "layout").text.find("Gr: unknown; Ge: unknown; "), 0u)
        << item(c, "layout").text;
    // a file that is not a whole SID file: both notes, and today's figures
    c = run_text(
        "    1    1\n part\n      new modal\n           refmod\n                mass = 2.0\n"
        "                nelastq = 1\n                ielastq(1) = Eigen Mode 1 : 1.0 Hz\n"
        "           end refmod\n           frame\n                new node = 1\n"
        "                     origin\n                     end origin\n"
        "                     phi\n                          m0( 1, 1) = 1.0\n"
        "                     end phi\n                     psi\n                     end psi\n"
        "                end node\n           end frame\n           mdCM\n           end mdCM\n"
        "           J\n           end J\n           Ct\n           end Ct\n           Cr\n"
        "           end Cr\n           Oe\n           end Oe\n           Ke\n"
        "                m0( 1, 1) = 39.47841760435743\n           end Ke\n      end modal\n"
        " end part\n");
    EXPECT_EQ(item(c, "consistency").status, CHECK_NOTE);
    EXPECT_EQ(
        item(c, "consistency").text,
        "the whole file could not be read (line 12: \"order\" expected in block \"origin\" of "
        "node \"1\"): no relation tested");
    EXPECT_EQ(item(c, "layout").status, CHECK_NOTE);
    // The older checks work without the whole file. The frequency follows from Ke alone:
    // sqrt(39.4784) / (2 pi) = 1 Hz, the same as the label.
    EXPECT_EQ(c.frequencies.size(), 1u);
    EXPECT_NEAR(c.frequencies[0].hz, 1.0, 1e-12);
    EXPECT_EQ(c.mode_table.size(), 1u);
    EXPECT_NEAR(c.mode_table[0].hz, 1.0, 1e-12);
}

TEST_F(body_check, modes_that_are_not_mass_normalised_use_me) {
    // Four modes with a full Me, so both the frequencies and the shares need the coupled
    // computation.
    whole_sid_options o;
    o.modes = 4;
    o.mass_normalised = false;
    const body_document made = whole_sid(o);
    // the document as read (the entries' values as the file has them)
    body_document d;
    std::string error;
    // Formatting may round a value, so the reference is computed from the text read back, the same
    // text that run loads below.
    ASSERT_EQ(read_body_text(body_text(made), &d, &error), 1) << error;
    const model_check c = run(made);
    expect_modal_mass_figures(c, d);
    // the panel's list: a header line and a row a mode
    user_commit(model.main_pnl, MAIN_CHECK);
    int rows = 0;
    GetNumListItems(model.check_pnl, CHECK_MODES_LIST, &rows);
    EXPECT_EQ(rows, 5);
    std::string head;
    GetLabelFromIndex(model.check_pnl, CHECK_MODES_LIST, 0, &head);
    EXPECT_EQ(head.find("mode\033p45lHz\033p110lmass x"), 0u) << head;
    user_commit(model.check_pnl, CHECK_CLOSE);
}

TEST_F(body_check, example_all_ev_frequencies_and_effective_masses_from_ke_and_me) {
    const std::string dir = samples_dir();
    if (dir.empty())
        GTEST_SKIP() << "no samples folder";
    const std::string path = dir + "/example_all_ev.sid_fem";
    body_document d;
    std::string error;
    ASSERT_EQ(read_body(path, &d, &error), 1) << error;
    headless_answer_files({path});
    user_commit(model.main_pnl, MAIN_LOAD);
    model_check c;
    ASSERT_EQ(run_model_check(&c), 1);
    expect_modal_mass_figures(c, d);
    // the figures themselves (see the closing notes): the last two modes are decoupled in Me
    // and Ke and keep their labels; the first four are coupled
    const double hz[6] = {1299.752189, 8754.030040, 15185.56444, 66379.40825, 180349.7603,
                          360699.5205};
    // Fixed figures also catch an error that the check and the dense computation might share, such
    // as a block misread by the common reader.
    ASSERT_EQ(c.frequencies.size(), 6u);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(c.frequencies[k].hz, hz[k], 1e-9 * hz[k]) << k;
    EXPECT_NEAR(c.effective_mass_percent[1], 82.2557, 1e-4);
    EXPECT_NEAR(c.effective_inertia_percent[2], 70.2967, 1e-4);
    EXPECT_EQ(item(c, "consistency").status, CHECK_PASS) << item(c, "consistency").text;
    // Gr is laid out here by axis, unlike the default of the made body, so both Gr layouts are met
    // in these tests.
    EXPECT_EQ(item(c, "layout").text, "Gr: one block of nq columns per axis; Ge: one block of nq "
                                      "columns per axis; m1 entries (row, mode, column)");
}

// With Me the identity every figure is today's: the example's JSON is the document the check
// wrote before it read the whole file, but for the two checks at the end of "checks" and the
// table under "modes" appended after the other keys.
TEST_F(body_check, the_example_boom_json_is_todays_but_for_the_appended_parts) {
    headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
    user_commit(model.main_pnl, MAIN_LOAD);
    model_check c;
    ASSERT_EQ(run_model_check(&c), 1);
    std::string text = check_json(c);
    // the appended parts, as they stand
    const size_t modes = text.find(",\n  \"modes\": [\n");
    ASSERT_NE(modes, std::string::npos);
    const std::string tail = text.substr(modes);
    // Two line ends open the table, each of the ten rows ends with one, and two more follow the
    // closing bracket and brace.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 2 + 10 + 2) << tail; // a line a mode
    EXPECT_EQ(tail.compare(tail.size() - 7, 7, "\n  ]\n}\n"), 0) << tail;
    // Cutting at the comma leaves the object open, so its closing brace is put back.
    text = text.substr(0, modes) + "\n}\n";
    const size_t consistency = text.find(",\n    {\"name\": \"consistency\"");
    const size_t layout = text.find(",\n    {\"name\": \"layout\"");
    ASSERT_NE(consistency, std::string::npos);
    ASSERT_NE(layout, std::string::npos);
    // layout points at a comma followed by a line end. Starting two characters on skips that line
    // end and finds the one that closes the layout entry.
    const size_t end = text.find('\n', layout + 2);
    // The erased range starts at the comma before consistency, so the entry ahead of it becomes
    // the last of the array without a stray comma. It runs through layout, which relies on the two
    // entries standing next to each other.
    text.erase(consistency, end - consistency);
    EXPECT_EQ(text, read_all(source_dir() + "/tests/data/check/lattice_boom.check.json"));
    // the table's figures
    ASSERT_EQ(c.mode_table.size(), 10u);
    for (int d = 0; d < 3; d++) {
        double sum = 0.0;
        for (const check_mode_row& r : c.mode_table) {
            sum += r.mass_percent[d];
            // Exact equality holds because the same values are added in the same order from zero.
            // The total below is allowed a small rounding difference.
            EXPECT_EQ(r.cumulative_mass_percent[d], sum);
        }
        EXPECT_NEAR(sum, c.effective_mass_percent[d], 1e-12 * 100.0);
    }
    for (const check_mode_row& r : c.mode_table)
        EXPECT_EQ(r.hz, c.frequencies[r.mode - 1].hz); // Ke diagonal and ascending, Me = I
}
