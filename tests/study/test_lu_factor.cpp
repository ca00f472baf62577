// The kept elimination (lu_factor, lu_apply) against gauss_solve, to the bit: systems with
// ties in the pivot column, signed zeros, pivots below 1e-10, factors that underflow to zero,
// a zero pivot after small ones, and sizes on both sides of gauss_solve's grouping (and of its
// threads); a large system's kept elimination (gauss_solve's own) against the step-by-step one.
// lu_solve (the same system solved once by gauss_solve) against the kept elimination.
#include "solver/solver.h"
#include "study/study.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct system_case {
    std::string name;
    int n;
    table_d a;
    row_d b;
};

int small_seen = 0;
void note_small() {
    small_seen++;
}

bool same_bits(double x, double y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// A dense system whose entries are drawn from `pool`, so that equal magnitudes, signed zeros
// and tiny values meet in the pivot columns.
system_case drawn(const std::string& name, int n, const std::vector<double>& pool, int seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    system_case c{name, n, table_d(n, row_d(n)), row_d(n)};
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            c.a[i][j] = pool[pick(rng)];
        c.b[i] = pool[pick(rng)];
    }
    // a dominant-ish diagonal keeps most of them solvable
    for (int i = 0; i < n; i++)
        if (seed % 3 != 0)
            c.a[i][i] = c.a[i][i] + (i % 2 ? 4.0 : -4.0);
    return c;
}

std::vector<system_case> cases() {
    std::vector<system_case> out;
    const std::vector<double> ties = {1.0, -1.0, 2.0, -2.0, 0.0, -0.0, 0.5};
    const std::vector<double> zeros = {0.0, -0.0, 0.0, -0.0, 1.0, -3.0, 1e-300, -1e-300};
    const std::vector<double> tiny = {3e-11, -5e-11, 1e-10, 1e-12, 0.0, -0.0, 7e-11};
    const std::vector<double> mixed = {1e300, -1e-300, 4.9e-324, -0.0, 1.0, 3.0, -7.25, 1e-20};
    for (int n : {1, 3, 8, 31, 33, 70, 200, 257})
        for (int seed = 1; seed <= 3; seed++) {
            out.push_back(drawn("ties", n, ties, seed * 17 + n));
            out.push_back(drawn("zeros", n, zeros, seed * 19 + n));
            out.push_back(drawn("tiny", n, tiny, seed * 23 + n));
            out.push_back(drawn("mixed", n, mixed, seed * 29 + n));
        }
    // Factors that underflow to +-0 although the entry is not 0: the row still takes part, so
    // b[j] - b[i] * 0 turns b[j] = -0 into +0; skipping it would keep -0.
    system_case u{"underflow",
                  3,
                  {{1e300, 1.0, 2.0}, {1e-300, 1.0, 0.0}, {-1e-300, 0.0, 1.0}},
                  {-5.0, -0.0, -0.0}};
    out.push_back(u);
    // Small pivots first, then a zero pivot.
    system_case z{"small-then-zero",
                  3,
                  {{5e-11, 1.0, 1.0}, {0.0, 2e-11, 1.0}, {0.0, 0.0, 0.0}},
                  {1.0, 1.0, 1.0}};
    out.push_back(z);
    return out;
}

} // namespace

TEST(lu_factor, gives_gauss_solve_bits_small_pivots_and_failures) {
    int solved = 0, failed = 0, warned = 0;
    lu_factors reused;
    reused.a.assign(260, row_d(260, 7.0)); // stale entries beyond every system's size
    for (const system_case& c : cases()) {
        SCOPED_TRACE(c.name + " n=" + std::to_string(c.n));
        table_d a = c.a;
        row_d b = c.b, x(c.n, 0.0);
        small_seen = 0;
        const int ok = gauss_solve(a, b, x, c.n, note_small);

        lu_factors f;
        ASSERT_EQ(lu_factor(c.a, c.n, &f), ok);
        // the same in rows kept from the systems before, longer than this one's
        for (int r = 0; r < c.n; r++)
            std::copy(c.a[r].begin(), c.a[r].end(), reused.a[r].begin());
        ASSERT_EQ(lu_factor_in_place(&reused, c.n), ok);
        EXPECT_EQ(reused.small_steps, f.small_steps);
        EXPECT_EQ(reused.failed_step, f.failed_step);
        if (ok) {
            // a large system goes through gauss_solve's own elimination: the same factors,
            // exchanges and rows taking part as the step-by-step one
            EXPECT_EQ(f.pivot_row, reused.pivot_row);
            for (int r = 0; r < c.n; r++) {
                ASSERT_EQ(std::memcmp(f.a[r].data(), reused.a[r].data(), 8 * c.n), 0)
                    << "row " << r;
                ASSERT_TRUE(
                    std::equal(f.used[r].begin(), f.used[r].begin() + c.n, reused.used[r].begin()))
                    << "row " << r;
            }
        }
        if (ok) {
            row_d b3 = c.b, x3(c.n, 0.0);
            lu_apply(reused, b3, x3);
            for (int i = 0; i < c.n; i++)
                ASSERT_TRUE(same_bits(x[i], x3[i])) << "reused rows, x[" << i << "]";
        }
        EXPECT_EQ(static_cast<int>(f.small_steps.size()), small_seen);
        if (!ok) {
            EXPECT_GE(f.failed_step, 0);
            failed++;
            continue;
        }
        solved++;
        warned += small_seen > 0;
        // the same elimination applied twice to the same b gives the same bits each time
        for (int pass = 0; pass < 2; pass++) {
            row_d b2 = c.b, x2(c.n, 0.0);
            lu_apply(f, b2, x2);
            for (int i = 0; i < c.n; i++)
                ASSERT_TRUE(same_bits(x[i], x2[i]))
                    << "x[" << i << "] " << x[i] << " vs " << x2[i] << " pass " << pass;
        }
    }
    // the table really reaches every branch
    EXPECT_GT(solved, 20);
    EXPECT_GT(failed, 0);
    EXPECT_GT(warned, 0);
}

TEST(lu_factor, underflowing_factor_keeps_the_row_in_the_step) {
    // f = 1e-300 / 1e300 underflows to +0, yet row 1 takes part: b[1] = -0 - (-5 * +0) is +0,
    // which skipping the row for its zero factor would leave at -0.
    table_d a = {{1e300, 1.0}, {1e-300, 1.0}};
    row_d b = {-5.0, -0.0}, x(2), x2(2);
    table_d a1 = a;
    row_d b1 = b;
    ASSERT_EQ(gauss_solve(a1, b1, x, 2, nullptr), 1);
    lu_factors f;
    ASSERT_EQ(lu_factor(a, 2, &f), 1);
    row_d b2 = b;
    lu_apply(f, b2, x2);
    EXPECT_TRUE(same_bits(b1[1], b2[1]));
    EXPECT_FALSE(std::signbit(b2[1])); // +0: the row took part
    EXPECT_TRUE(same_bits(x[0], x2[0]) && same_bits(x[1], x2[1]));
}

// The curve's truncated systems are solved once each by lu_solve: the bits of the kept
// elimination (x, the small pivots, solved or not), in rows longer than the system and holding
// stale entries, on one thread and on several, with a listener that always goes on.
TEST(lu_factor, solving_once_gives_the_kept_eliminations_bits) {
    lu_factors kept;
    kept.a.assign(260, row_d(260, 7.0));
    table_d rows(260, row_d(260, -3.0));
    int solved = 0, failed = 0, warned = 0;
    for (const system_case& c : cases())
        for (int threads : {1, 3}) {
            SCOPED_TRACE(c.name + " n=" + std::to_string(c.n) + " threads " +
                         std::to_string(threads));
            for (int r = 0; r < c.n; r++) {
                std::copy(c.a[r].begin(), c.a[r].end(), kept.a[r].begin());
                std::copy(c.a[r].begin(), c.a[r].end(), rows[r].begin());
            }
            const int ok = lu_factor_in_place(&kept, c.n);
            row_d b = c.b, x(c.n, 0.0);
            if (ok)
                lu_apply(kept, b, x);
            row_d b2 = c.b, x2(c.n, 0.0);
            int small = -1;
            const auto go_on = [](double share) { return share >= 0.0 && share <= 1.0; };
            ASSERT_EQ(lu_solve(rows, b2, x2, c.n, &small, go_on, threads), ok);
            EXPECT_EQ(small, static_cast<int>(kept.small_steps.size()));
            for (int i = 0; i < c.n; i++)
                ASSERT_TRUE(same_bits(x[i], x2[i])) << "x[" << i << "]";
            solved += ok;
            failed += !ok;
            warned += small > 0;
        }
    EXPECT_GT(solved, 40);
    EXPECT_GT(failed, 0);
    EXPECT_GT(warned, 0);
}

// A system large enough to be asked within its elimination (on one thread; the same bits as on
// two without a listener): going on changes no bit, and a stop is heard at once (-1, the
// listener not asked again).
TEST(lu_factor, solving_once_hears_its_listener_within_the_elimination) {
    const int n = 1100;
    system_case c = drawn("large", n, {1.0, -1.0, 2.0, -0.0, 0.5, 3e-11, -7.0}, 5);
    table_d a = c.a;
    row_d b = c.b, x(n, 0.0);
    int small = -1;
    ASSERT_EQ(lu_solve(a, b, x, n, &small, {}, 2), 1);

    std::vector<double> shares;
    a = c.a;
    b = c.b;
    row_d x2(n, 0.0);
    int small2 = -1;
    const auto listen = [&](double share) {
        shares.push_back(share);
        return true;
    };
    ASSERT_EQ(lu_solve(a, b, x2, n, &small2, listen, 1), 1);
    EXPECT_EQ(small2, small);
    EXPECT_EQ(std::memcmp(x.data(), x2.data(), 8 * n), 0);
    ASSERT_GT(shares.size(), 1u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LE(shares.back(), 1.0);

    for (size_t stop = 0; stop < std::min<size_t>(shares.size(), 3); stop++) {
        a = c.a;
        b = c.b;
        row_d x3(n, 0.0);
        size_t asked = 0;
        const auto until = [&](double) { return asked++ < stop; };
        EXPECT_EQ(lu_solve(a, b, x3, n, &small2, until, 1), -1);
        EXPECT_EQ(asked, stop + 1);
        EXPECT_TRUE(std::all_of(x3.begin(), x3.end(), [](double v) { return v == 0.0; }));
    }
}
