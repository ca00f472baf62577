// The ranking procedure: a table of cases for each variant (ties, the 0.05 % floor, limits,
// zero weights), and rows identical to the literal definition, n passes of "the largest
// eligible weight below the last pass value", on random and tie-heavy weights. Also the quick
// report fields against printf. The weights of a run of nodes against those of each node.
#include "results/results.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// The definition, pass by pass, as it stands.
std::vector<rank_row>
rank_by_passes(const std::vector<double>& x, double total, rank_variant variant, double limit) {
    // The cost is n passes over n weights, which is fine for a reference whose value lies in being
    // easy to check against the rules.
    const int n = static_cast<int>(x.size());
    // Only these two variants filter by the limit. For the others every weight is eligible and the
    // limit has no effect.
    const bool dof = variant == RANK_DOF || variant == RANK_REPORT_NODE;
    std::vector<rank_row> rows;
    // The first pass does not read this start value, because r == 1 short-circuits the test
    // against it.
    double last = 0.0;
    for (int r = 1; r <= n; r++) {
        // Starting at 0 with a strict comparison means that zero, negative and NaN weights can
        // never be picked.
        double b = 0.0;
        int picked = -1;
        for (int i = 0; i < n; i++) {
            // The comparison is strict, so a percentage equal to the limit is out: weights 9 and 1
            // at limit 10 leave only mode 1.
            bool eligible = !dof || 100.0 * x[i] / total > limit;
            // The strict > keeps the lowest index of a tie, and x[i] < last then drops the rest of
            // that tie in the next pass. For {1, 3, 3, 2} the passes pick modes 2, 4 and 1, and
            // the fourth finds nothing.
            if (eligible && x[i] > b && (r == 1 || x[i] < last)) {
                b = x[i];
                picked = i;
            }
        }
        // After a pass without a pick this becomes 0, and no weight is both above 0 and below 0,
        // so the remaining passes add no rows.
        last = b;
        double pct = 100.0 * b / total;
        // Rank 1 is exempt from the 0.05 % floor. From rank 2 the floor applies except in
        // RANK_REPORT_Q, which keeps any non-zero weight however small its percentage.
        bool listed;
        if (r == 1)
            listed = dof ? b > 0.0 : true;
        else
            listed = variant == RANK_REPORT_Q ? b != 0.0 : pct >= 0.05;
        // The picked test is what keeps an all-zero RANK_OVERALL input empty, since listed is true
        // there at rank 1 whatever the weight.
        if (listed && picked >= 0)
            rows.push_back(rank_row{r, picked + 1, b, pct});
    }
    return rows;
}

// Adds in index order. Rounding depends on that order, so calling it again on the same vector
// gives the identical total, which the exact percentage checks rely on.
double sum(const std::vector<double>& x) {
    double t = 0.0;
    for (double v : x)
        t += v;
    return t;
}

// Uses a new rank_work for each call, so a table case cannot depend on the one before it. The
// total is the plain sum of the weights.
std::vector<rank_row> ranked(const std::vector<double>& x, rank_variant variant, double limit) {
    rank_work work;
    std::vector<rank_row> rows;
    rank_modes(x.data(), static_cast<int>(x.size()), sum(x), variant, limit, &work, &rows);
    return rows;
}

// Rows as "rank:mode:percent(%.1f)" for readable comparisons.
std::string text_of(const std::vector<rank_row>& rows) {
    std::string s;
    char b[64];
    for (const rank_row& r : rows) {
        // One decimal hides small differences, so tests that need exact values compare weight and
        // percent as well as this text.
        std::snprintf(b, sizeof b, "%s%d:M%d:%.1f", s.empty() ? "" : " ", r.rank, r.mode,
                      r.percent);
        s += b;
    }
    return s;
}

// One table line: x holds the weights in mode order starting at mode 1, and rows is the text
// expected from text_of, empty when nothing is listed.
struct rank_case {
    const char* what;
    std::vector<double> x;
    rank_variant variant;
    double limit;
    const char* rows;
};

TEST(rank_modes, table_of_cases_for_every_variant) {
    // All 3000 weights tie, so a single row is expected. Its 0.033 % lies below the floor and
    // shows as 0.0, which proves the exemption of rank 1.
    std::vector<double> many(3000, 1.0); // every percentage 0.033 %
    const rank_case cases[] = {
        {"tie of modes 2 and 3: only 2, next weight next rank",
         {1, 3, 3, 2},
         RANK_OVERALL,
         0,
         "1:M2:33.3 2:M4:22.2 3:M1:11.1"},
        {"overall floor: 0.0999 % listed, 0.0399 % not",
         {1000, 1, 0.4, 0},
         RANK_OVERALL,
         0,
         "1:M1:99.9 2:M2:0.1"},
        {"weight 0 never listed", {0, 5, 0}, RANK_OVERALL, 0, "1:M2:100.0"},
        {"rank 1 has no floor", many, RANK_OVERALL, 0, "1:M1:0.0"},
        {"overall ignores the limit", {3, 1}, RANK_OVERALL, 50, "1:M1:75.0 2:M2:25.0"},
        {"report q: no floor, every distinct non-zero weight",
         {1000, 1, 0.4, 0, 1e-300, 1},
         RANK_REPORT_Q,
         0,
         "1:M1:99.8 2:M2:0.1 3:M3:0.0 4:M5:0.0"},
        {"report q: ties", {2, 2, 2}, RANK_REPORT_Q, 0, "1:M1:33.3"},
        {"dof: a limit equal to a percentage excludes it", {9, 1}, RANK_DOF, 10, "1:M1:90.0"},
        {"dof: limit just below a percentage keeps it",
         {9, 1},
         RANK_DOF,
         9.99,
         "1:M1:90.0 2:M2:10.0"},
        {"dof: limit at the largest percentage", {9, 1}, RANK_DOF, 90, ""},
        {"dof: limit above every percentage", {9, 1}, RANK_DOF, 95, ""},
        {"dof: limit 0 with the floor from rank 2",
         {9, 1, 0.004, 0},
         RANK_DOF,
         0,
         "1:M1:90.0 2:M2:10.0"},
        {"dof: ranks count distinct eligible weights",
         {5, 5, 3, 1, 1},
         RANK_DOF,
         10,
         "1:M1:33.3 2:M3:20.0"},
        {"dof: rank 1 has no floor", many, RANK_DOF, 0, "1:M1:0.0"},
        {"dof: all zero", {0, 0, 0}, RANK_DOF, 0, ""},
        {"report node data as the dof lists",
         {5, 5, 3, 1, 1},
         RANK_REPORT_NODE,
         10,
         "1:M1:33.3 2:M3:20.0"},
        {"report node data: floor from rank 2",
         {9, 1, 0.004},
         RANK_REPORT_NODE,
         0,
         "1:M1:90.0 2:M2:10.0"},
    };
    for (const rank_case& c : cases) {
        std::vector<rank_row> rows = ranked(c.x, c.variant, c.limit);
        EXPECT_EQ(text_of(rows), c.rows) << c.what;
        for (const rank_row& r : rows) {
            // Modes count from 1 and the vector from 0. The row must carry the weight unchanged,
            // so the comparison is exact.
            EXPECT_EQ(r.weight, c.x[r.mode - 1]) << c.what;
            EXPECT_EQ(r.percent, 100.0 * r.weight / sum(c.x)) << c.what;
        }
    }
}

TEST(rank_modes, rows_equal_the_pass_by_pass_definition_on_random_and_tied_weights) {
    // The fixed seed makes every run draw the same sequence, so a trial number in a failure
    // message can be reproduced.
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const rank_variant variants[] = {RANK_OVERALL, RANK_DOF, RANK_REPORT_Q, RANK_REPORT_NODE};
    const double pool[] = {1.0, 2.0, 3.0, 0.5, 1e-3, 4e-4, 7.25};
    // Both are reused across trials of different n on purpose: anything left over from a longer
    // trial would show up as a wrong row in a shorter one.
    rank_work work;
    std::vector<rank_row> rows;
    for (int trial = 0; trial < 20000; trial++) {
        int n = 1 + static_cast<int>(rng() % 80);
        std::vector<double> x(n);
        // Style 0 draws all non-zero weights from the pool, style 1 adds tiny ones, and styles 2
        // and 3 spread them over up to 60 powers of two.
        int style = static_cast<int>(rng() % 4);
        for (double& v : x) {
            double u = unit(rng);
            if (u < 0.2)
                v = 0.0;
            else if (style == 0 || u < 0.5)
                v = pool[rng() % 7]; // many ties
            else if (style == 1)
                v = unit(rng) * 1e-4; // many percentages near the floor
            else
                v = std::ldexp(unit(rng), -static_cast<int>(rng() % 60));
        }
        // This can be 0 when every weight is zero. The percentages are then NaN, every comparison
        // with them is false, and both sides must still agree.
        double total = sum(x);
        rank_variant variant = variants[rng() % 4];
        double limit;
        switch (rng() % 4) {
            case 0:
                limit = 0.0;
                break;
            case 1:
                // Written as the same expression as the eligibility test, so the limit equals that
                // percentage to the bit and the strict comparison is exercised at its edge.
                limit = 100.0 * x[rng() % n] / total;
                break; // equal to a percentage
            case 2:
                limit = unit(rng) * 30.0;
                break;
            default:
                // Limits from 0 to 0.1 fall on both sides of the 0.05 % floor, so either rule may
                // be the one that cuts the list.
                limit = unit(rng) * 0.1;
                break;
        }
        rank_modes(x.data(), n, total, variant, limit, &work, &rows);
        std::vector<rank_row> want = rank_by_passes(x, total, variant, limit);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of rows.
        ASSERT_EQ(rows.size(), want.size()) << "trial " << trial;
        for (size_t i = 0; i < rows.size(); i++) {
            ASSERT_EQ(rows[i].rank, want[i].rank) << "trial " << trial;
            ASSERT_EQ(rows[i].mode, want[i].mode) << "trial " << trial;
            // Compares bits, so a percentage computed in another order, such as dividing by the
            // total before multiplying by 100, can fail through rounding alone.
            ASSERT_EQ(std::memcmp(&rows[i].weight, &want[i].weight, sizeof(double)), 0);
            ASSERT_EQ(std::memcmp(&rows[i].percent, &want[i].percent, sizeof(double)), 0);
        }
    }
}

TEST(rank_modes, weights_about_the_floor_rank_as_by_the_passes_at_any_total) {
    // Weights a few units in the last place about 0.05 % and about 4.999e-4 of the total (the
    // ranking passes over weights below the latter without dividing), for totals of ordinary,
    // huge, tiny and subnormal size.
    rank_work work;
    std::vector<rank_row> rows;
    for (double total : {1.0, 3.7e5, 1e300, 2e300, 1e-300, 5e-301, 3e-310, 7.0e-322}) {
        // This large weight takes rank 1, which has no floor, so the weights near the edges are
        // judged at rank 2 and later.
        std::vector<double> x = {0.6 * total};
        for (double edge : {5e-4, 4.999e-4})
            for (int step = -3; step <= 3; step++) {
                // At the smallest total this product rounds to 0. Steps down then stay at 0, and
                // steps up give the smallest subnormal numbers.
                double v = edge * total;
                for (int s = 0; s < std::abs(step); s++)
                    v = std::nextafter(v, step < 0 ? 0.0 : INFINITY);
                x.push_back(v);
            }
        for (rank_variant v : {RANK_OVERALL, RANK_DOF, RANK_REPORT_Q, RANK_REPORT_NODE}) {
            rank_modes(x.data(), static_cast<int>(x.size()), total, v, 0.0, &work, &rows);
            EXPECT_EQ(text_of(rows), text_of(rank_by_passes(x, total, v, 0.0)))
                << "total " << total << ", variant " << v;
        }
    }
}

TEST(rank_modes, nan_weights_are_never_ranked_as_by_the_passes) {
    std::vector<double> x = {1.0, NAN, 3.0, 3.0};
    // Given by hand as 1 + 3 + 3, since summing the vector would yield NaN and spoil every
    // percentage.
    double total = 7.0;
    for (rank_variant v : {RANK_OVERALL, RANK_DOF, RANK_REPORT_Q}) {
        rank_work work;
        std::vector<rank_row> rows;
        rank_modes(x.data(), 4, total, v, 0.0, &work, &rows);
        EXPECT_EQ(text_of(rows), text_of(rank_by_passes(x, total, v, 0.0)));
        EXPECT_EQ(text_of(rows), "1:M3:42.9 2:M1:14.3");
    }
}

std::string printf_field(const char* format, double v) {
    // The longest value, 1e300, needs 303 characters with its decimal, so a short buffer would
    // truncate the reference text.
    char b[512];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

TEST(report_fields, quick_fields_print_what_printf_prints) {
    std::vector<double> values = {0.0,   0.05,  0.25, 0.35,     0.45,      99.95,
                                  99.96, 100.0, 1e14, 999.95,   123456.75, 1e15,
                                  1e300, -0.0,  -1.0, INFINITY, NAN};
    // Covers 0 to 1000 in steps of 0.05. The neighbours on either side catch rounding that goes
    // wrong by one bit: 0.25 is an exact tie, while 0.35 is stored slightly below its tie.
    for (int k = 0; k <= 20000; k++) {
        double tie = k / 20.0; // x.x5 and x.x0 exactly where representable
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 2000.0));
    }
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pct(0.0, 100.0);
    for (int i = 0; i < 200000; i++)
        values.push_back(pct(rng));
    for (double v : values) {
        std::string s;
        res_append_5_1f(&s, v);
        ASSERT_EQ(s, printf_field("%5.1f", v)) << v;
    }
    // The range takes in minus signs, padded one and two digit numbers, and four digit numbers
    // that outgrow the field width of 3.
    for (int v = -20; v <= 1200; v++) {
        std::string s;
        res_append_3d(&s, v);
        char b[32];
        std::snprintf(b, sizeof b, "%3d", v);
        ASSERT_EQ(s, b);
    }
}

} // namespace

TEST(node_weights, a_run_of_nodes_gives_the_bits_of_each_node_on_its_own) {
    // Shape rows of 21 nodes, with zeros, a signed zero, a NaN and an infinite value among them.
    model_state m;
    const int nodes = 21, modes = 37;
    m.modes_a = modes;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    m.v_sol.assign(6 + modes + 4, 0.0);
    // Every fifth mode has a zero coefficient and the others span scales from 1e-3 to 1e3, so a
    // different order of summation is likely to change the last bits of a total.
    for (int i = 0; i < modes; i++)
        m.v_sol[6 + i] = i % 5 == 0 ? 0.0 : u(rng) * std::pow(10.0, i % 7 - 3);
    for (table3_d* t : {&m.phi_nodes, &m.psi_nodes}) {
        t->resize(3);
        for (int d = 0; d < 3; d++) {
            (*t)[d].assign(modes, row_d(nodes + 1, 0.0));
            for (int i = 0; i < modes; i++)
                for (int k = 0; k < nodes; k++)
                    (*t)[d][i][k] = k % 4 == 1 ? 0.0 : u(rng);
        }
    }
    // Node 5 is one of the nodes filled with zeros above, so this is a lone negative zero among
    // positive ones.
    m.phi_nodes[1][3][5] = -0.0;
    m.psi_nodes[0][8][6] = NAN;
    m.phi_nodes[2][9][11] = INFINITY;
    std::vector<double> one(modes);
    // With a count of 8 the last start, 13, ends exactly at node 20, the final one. A count of 1
    // checks the shortest run.
    for (int first : {0, 3, 13}) {
        for (int count : {1, 8}) {
            // Each node has six consecutive rows of `modes` weights, one row per degree of
            // freedom, and one total per row. Node g = 2 with d = 4 is row 16, starting at element
            // 16 * 37 = 592.
            std::vector<double> x(static_cast<size_t>(6 * count) * modes), totals(6 * count);
            node_run_weights(m, first, count, x.data(), totals.data());
            for (int g = 0; g < count; g++)
                for (int d = 0; d < 6; d++) {
                    const double total = dof_weights(m, first + g, d, one.data());
                    // Compared as bytes because a NaN total is unequal to itself under ==, while
                    // == would accept 0.0 for -0.0.
                    EXPECT_EQ(std::memcmp(&totals[6 * g + d], &total, 8), 0)
                        << "node " << first + g << ", dof " << d;
                    EXPECT_EQ(std::memcmp(x.data() + static_cast<size_t>(6 * g + d) * modes,
                                          one.data(), 8 * modes),
                              0)
                        << "node " << first + g << ", dof " << d;
                }
        }
    }
}
