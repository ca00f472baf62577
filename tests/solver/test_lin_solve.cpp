// The elimination: pivot choice, the singular and ill-conditioned messages, v_sol left alone on
// failure, solutions judged by their residual against the original matrix, and bit-for-bit
// agreement with the plain textbook form that updates every row in full.
#include "full_row_solve.h"
#include "small_body.h"
#include "solver/solver.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Drives the elimination at two levels: lin_solve works on the global model and reports through
// popups, while gauss_solve takes the system as arguments and a callback for small pivots.
// Hand-made cases fix the pivot rule and the messages, random systems compare gauss_solve with
// full_row_solve, and nearly diagonal ones count the callbacks. The solvers change matrix and
// right-hand side in place, so each test keeps the originals for the residual. Solutions start at
// 7.0 to show whether a failed solve wrote to them.
class lin_solve_case : public ui_test {};

// Largest |A x - b| relative to the sizes involved.
double residual(const table_d& a, const row_d& b, const row_d& x) {
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); i++) {
        double s = 0.0, scale = std::fabs(b[i]);
        for (size_t j = 0; j < a.size(); j++) {
            s += a[i][j] * x[j];
            scale += std::fabs(a[i][j] * x[j]);
        }
        // A row with scale 0 has only zero terms and a zero right-hand side, so it adds no error
        // and must not be divided.
        if (scale > 0.0)
            worst = std::max(worst, std::fabs(s - b[i]) / scale);
    }
    return worst;
}

struct solve_case {
    const char* name;
    table_d a;
    row_d b;
    int result;
    std::vector<std::string> popups;
    row_d first_row_after; // the pivot row of column 0, when it matters
    row_d x;               // exact solution, when it is known exactly
};

const double NAN_D = std::numeric_limits<double>::quiet_NaN();

TEST_F(lin_solve_case, table_of_pivots_messages_and_results) {
    // In the diagonal tie the factor is -2/2 = -1, so row 1 becomes {0, 4} with right-hand side 4
    // and x = {1, 1}. In the last case 2 is the pivot, and {1, 2} - 0.5 * {2, 4} leaves {0, 0}, a
    // zero second pivot.
    const std::vector<solve_case> cases = {
        {"one unknown", {{4.0}}, {2.0}, 1, {}, {}, {0.5}},
        {"zero first column", {{0.0, 1.0}, {0.0, 2.0}}, {1.0, 1.0}, 0, {POP_SINGULAR}, {}, {}},
        {"tie with the diagonal row keeps it",
         {{2.0, 1.0}, {-2.0, 3.0}},
         {3.0, 1.0},
         1,
         {},
         {2.0, 1.0},
         {1.0, 1.0}},
        {"tie between lower rows takes the upper",
         {{1.0, 0.0, 0.0}, {3.0, 1.0, 0.0}, {-3.0, 0.0, 1.0}},
         {1.0, 4.0, -2.0},
         1,
         {},
         {3.0, 1.0, 0.0},
         {}},
        {"negative pivot chosen by magnitude",
         {{1.0, 2.0}, {-3.0, 1.0}},
         {3.0, -2.0},
         1,
         {},
         {-3.0, 1.0},
         {}},
        {"pivot of exactly 1e-10", {{1e-10}}, {1e-10}, 1, {}, {}, {1.0}},
        {"pivot of 5e-11", {{5e-11}}, {5e-11}, 1, {POP_SMALL}, {}, {1.0}},
        {"two small pivots, then a zero one",
         {{5e-11, 0.0, 0.0}, {0.0, -5e-11, 0.0}, {0.0, 0.0, 0.0}},
         {1.0, 1.0, 1.0},
         0,
         {POP_SMALL, POP_SMALL, POP_SINGULAR},
         {},
         {}},
        {"pivot not a number", {{NAN_D, 1.0}, {1.0, 1.0}}, {1.0, 1.0}, 0, {POP_SINGULAR}, {}, {}},
        {"zero pivot after elimination",
         {{1.0, 2.0}, {2.0, 4.0}},
         {1.0, 1.0},
         0,
         {POP_SINGULAR},
         {},
         {}},
    };
    for (const solve_case& c : cases) {
        SCOPED_TRACE(c.name);
        headless_clear_popups();
        const int n = static_cast<int>(c.b.size());
        model.m_amat = c.a;
        model.v_hmat = c.b;
        model.v_sol.assign(n, 7.0);
        EXPECT_EQ(lin_solve(n), c.result);
        EXPECT_EQ(popup_list(), c.popups);
        // Row 0 is final once the first exchange is done, since later steps change lower rows
        // only; it therefore shows which row won column 0.
        if (!c.first_row_after.empty()) {
            EXPECT_EQ(model.m_amat[0], c.first_row_after);
        }
        if (c.result == 0) {
            EXPECT_EQ(model.v_sol, row_d(n, 7.0)) << "v_sol must stay untouched";
            continue;
        }
        if (!c.x.empty()) {
            EXPECT_EQ(model.v_sol, c.x);
        }
        EXPECT_LT(residual(c.a, c.b, model.v_sol), 1e-14);
    }
    model.m_amat.clear();
    model.v_hmat.clear();
    model.v_sol.clear();
}

// Random systems shaped like the assembled ones: a stiffness block, constraint rows and
// columns, zero blocks that force row exchanges, and many exact zeros.
table_d saddle_matrix(int n_free, int n_held, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    std::bernoulli_distribution sparse(0.4);
    const int n = n_free + n_held;
    table_d a(n, row_d(n, 0.0));
    for (int i = 0; i < n_free; i++) {
        a[i][i] = 4.0 + u(rng);
        for (int j = 0; j < i; j++)
            if (sparse(rng))
                a[i][j] = a[j][i] = u(rng);
    }
    // Column p gets a drawn entry at row p % n_free whatever the sparse draw says, so no
    // constraint is left empty. The block between constraints stays zero, which puts zeros on the
    // diagonal.
    for (int p = 0; p < n_held; p++)
        for (int m = 0; m < n_free; m++)
            if (m == p % n_free || sparse(rng))
                a[m][n_free + p] = a[n_free + p][m] = -u(rng);
    return a;
}

TEST_F(lin_solve_case, agrees_bit_for_bit_with_full_row_updates_and_has_a_small_residual) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int solved = 0;
    for (int n_free : {1, 2, 3, 7, 20, 64, 150, 600})
        for (int n_held : {0, 1, 3, 12}) {
            // More constraints than free unknowns cannot be independent: with 1 + 3, three
            // constraint columns share a single row and the matrix is singular.
            if (n_held > n_free)
                continue;
            SCOPED_TRACE(std::to_string(n_free) + " + " + std::to_string(n_held));
            table_d a = saddle_matrix(n_free, n_held, rng);
            const int n = n_free + n_held;
            row_d b(n);
            for (double& v : b)
                v = u(rng);
            table_d a1 = a, a2 = a;
            row_d b1 = b, b2 = b, x1(n, 7.0), x2(n, 7.0);
            const int r1 = gauss_solve(a1, b1, x1, n, nullptr);
            const int r2 = full_row_solve(a2, b2, x2, n);
            ASSERT_EQ(r1, r2);
            EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(b1.data(), b2.data(), n * sizeof(double)), 0);
            // Below the diagonal the plain form leaves whatever its full-row updates produce, and
            // back substitution never reads it.
            for (int i = 0; i < n; i++) // the upper triangle is the same to the bit
                EXPECT_EQ(std::memcmp(&a1[i][i], &a2[i][i], (n - i) * sizeof(double)), 0);
            if (r1 == 1) {
                solved++;
                EXPECT_LT(residual(a, b, x1), 1e-12);
            }
        }
    // Keeps the test from passing on matching failures alone; 26 size pairs are run.
    EXPECT_GT(solved, 10);
}

// The callback takes no arguments, so the count lives here and must be reset before each
// gauss_solve.
int small_pivots = 0;
void count_small_pivot() {
    small_pivots++;
}

TEST_F(lin_solve_case, warns_once_for_every_small_pivot_then_stops_at_a_zero_one) {
    // Small systems and large ones (whose elimination is grouped) alike.
    for (int n : {6, 70}) {
        SCOPED_TRACE(n);
        // Rows 1, 3, 4 for n = 6 and 1, 35, 68 for n = 70; the last row is never among them.
        const int small[3] = {1, n / 2, n - 2};
        const double tiny[3] = {3e-11, 1e-12, -4e-11};
        table_d a(n, row_d(n, 0.0));
        row_d b(n), x(n, 7.0);
        for (int i = 0; i < n; i++)
            a[i][i] = 1.0 + 0.5 * i;
        for (int s = 0; s < 3; s++)
            a[small[s]][small[s]] = tiny[s];
        for (int i = 0; i < n; i++) {
            // The only entry below the diagonal is in the last row, where the index wraps to
            // column 0: 1e-13 against a pivot of 1.0. No rows are exchanged, and as a[0][1] is 0
            // that step spreads nothing.
            a[i][(i + 1) % n] = i % 2 == 0 ? 0.0 : 1e-13; // coupling too weak to change pivots
            b[i] = a[i][i] * (i + 1);
        }
        const table_d a0 = a;
        const row_d b0 = b;
        small_pivots = 0;
        ASSERT_EQ(gauss_solve(a, b, x, n, count_small_pivot), 1);
        EXPECT_EQ(small_pivots, 3);
        EXPECT_LT(residual(a0, b0, x), 1e-14);

        a = a0;
        b = b0;
        // The zero pivot comes in the last column, after all three small ones, so the count is
        // still 3 when the solve fails.
        a[n - 1].assign(n, 0.0);
        x.assign(n, 7.0);
        small_pivots = 0;
        EXPECT_EQ(gauss_solve(a, b, x, n, count_small_pivot), 0);
        EXPECT_EQ(small_pivots, 3);
        EXPECT_EQ(x, row_d(n, 7.0));
    }
}

} // namespace
