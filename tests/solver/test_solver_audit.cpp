// Independent checks of the solver against its definition: the grouped elimination against a
// plain one written here from the definition alone (exchanges entry by entry, whole-row updates),
// on systems built to stress the grouping: sizes around the group width, exact zeros in pivot
// columns, an exchange at almost every step, ties that only appear after partial updates, NaN
// and infinity; the inertia coupling entry by entry with a non-symmetric J; and the order in
// which the right-hand side is accumulated.
#include "small_body.h"
#include "solver/solver.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

class solver_audit : public ui_test {};

struct plain_result {
    int ok;
    int small; // warnings given
    int swaps; // row exchanges made
};

// The elimination exactly as defined: pivot search with a strict comparison starting from the
// diagonal, zero/NaN pivot fails, every pivot below 1e-10 warns, rows exchanged entry by entry,
// rows with an exact 0 in the pivot column skipped, other rows updated over all n columns; then
// back substitution from the right.
plain_result plain_solve(table_d& a, row_d& b, row_d& x, int n) {
    plain_result r = {1, 0, 0};
    for (int i = 0; i < n; i++) {
        int p = i;
        double best = std::fabs(a[i][i]);
        for (int j = i + 1; j < n; j++) {
            if (std::fabs(a[j][i]) > best) {
                p = j;
                best = std::fabs(a[j][i]);
            }
        }
        if (best == 0.0 || std::isnan(best)) {
            r.ok = 0;
            return r;
        }
        if (best < 1e-10)
            r.small++;
        if (p != i) {
            r.swaps++;
            for (int k = 0; k < n; k++) {
                double t = a[p][k];
                a[p][k] = a[i][k];
                a[i][k] = t;
            }
            double t = b[p];
            b[p] = b[i];
            b[i] = t;
        }
        for (int j = i + 1; j < n; j++) {
            if (a[j][i] == 0.0)
                continue;
            double f = a[j][i] / a[i][i];
            for (int k = 0; k < n; k++)
                a[j][k] = a[j][k] - a[i][k] * f;
            b[j] = b[j] - b[i] * f;
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        double s = b[i];
        for (int j = n - 1; j >= i + 1; j--)
            s = s - a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return r;
}

int warnings = 0;
void count_warning() {
    warnings++;
}

enum kind {
    SPARSE,
    SWAP_EVERY_STEP,
    SMALL_INTEGERS,
    NEAR_TIES,
    NON_FINITE,
    SMALL_PIVOTS,
    SIGNED_ZEROS
};
const char* const kind_names[] = {"sparse",      "swap every step", "small integers", "near ties",
                                  "NaN and inf", "small pivots",    "signed zeros"};

table_d make_system(kind k, int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> small_int(-2, 2);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::bernoulli_distribution zero(0.7);
    table_d a(n, row_d(n, 0.0));
    for (int j = 0; j < n; j++)
        for (int c = 0; c < n; c++) {
            switch (k) {
                case SPARSE:
                    a[j][c] = (zero(rng) && j != c) ? 0.0 : u(rng);
                    break;
                case SWAP_EVERY_STEP: // lower rows ever larger: the pivot is mostly the last row
                    a[j][c] = u(rng) * std::ldexp(1.0, j % 40);
                    break;
                case SMALL_INTEGERS: // exact ties and exact cancellations throughout
                    a[j][c] = small_int(rng);
                    break;
                case NEAR_TIES: // magnitudes a few ulps apart, with both signs
                    a[j][c] = (u(rng) < 0 ? -1.0 : 1.0) * (1.0 + ulps(rng) * 0x1p-52) *
                              (zero(rng) ? 1.0 : 0.5);
                    break;
                case SIGNED_ZEROS: // a skipped row keeps its -0.0, an updated one may not
                    a[j][c] = j == c ? u(rng) : zero(rng) ? (u(rng) < 0.2 ? 0.0 : -0.0) : u(rng);
                    break;
                case NON_FINITE:
                case SMALL_PIVOTS:
                    a[j][c] = zero(rng) && j != c ? 0.0 : u(rng);
                    break;
            }
        }
    if (k == NON_FINITE) {
        std::uniform_int_distribution<int> at(0, n - 1);
        const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
        for (int s = 0; s < 3; s++)
            a[at(rng)][at(rng)] = specials[s];
    }
    if (k == SMALL_PIVOTS) // a few columns so weak that their pivots warn
        for (int c = 1; c < n; c += 1 + n / 4)
            for (int j = 0; j < n; j++)
                a[j][c] *= 1e-12;
    return a;
}

TEST_F(solver_audit, grouped_elimination_is_bit_identical_to_the_plain_one) {
    std::mt19937 rng(20261222);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int solved = 0, failed = 0, swaps = 0, steps = 0, warned = 0;
    for (int n : {1, 2, 31, 32, 33, 63, 64, 65, 96, 100, 129})
        for (int k = SPARSE; k <= SIGNED_ZEROS; k++)
            for (int rep = 0; rep < 3; rep++) {
                SCOPED_TRACE(std::string(kind_names[k]) + ", n = " + std::to_string(n) + ", #" +
                             std::to_string(rep));
                const table_d a0 = make_system(static_cast<kind>(k), n, rng);
                row_d b0(n);
                for (double& v : b0)
                    v = u(rng);
                table_d a1 = a0, a2 = a0;
                row_d b1 = b0, b2 = b0, x1(n, 7.0), x2(n, 7.0);
                warnings = 0;
                const int r1 = gauss_solve(a1, b1, x1, n, count_warning);
                const plain_result r2 = plain_solve(a2, b2, x2, n);
                ASSERT_EQ(r1, r2.ok);
                EXPECT_EQ(warnings, r2.small);
                EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
                EXPECT_EQ(std::memcmp(b1.data(), b2.data(), n * sizeof(double)), 0);
                if (r1 == 1) {
                    solved++;
                    steps += n;
                    swaps += r2.swaps;
                    for (int i = 0; i < n; i++) // diagonal and upper triangle
                        EXPECT_EQ(std::memcmp(&a1[i][i], &a2[i][i], (n - i) * sizeof(double)), 0)
                            << "row " << i;
                } else {
                    failed++;
                    EXPECT_EQ(x1, row_d(n, 7.0)) << "x must stay untouched";
                }
                warned += r2.small;
            }
    // The families really reach what they are meant to: solved and failed systems, warnings,
    // and row exchanges at most steps.
    EXPECT_GT(solved, 100);
    EXPECT_GT(failed, 3);
    EXPECT_GT(warned, 20);
    EXPECT_GT(swaps, steps / 2);
}

// Only after partial updates do two candidates tie: column 1 below the pivot row holds 3 and 3
// after step 0, although the entries were 1 and 4 before. The uppermost must win.
TEST_F(solver_audit, ties_made_by_the_updates_take_the_upper_row_in_both_forms) {
    for (int n : {4, 40}) {
        SCOPED_TRACE(n);
        table_d a(n, row_d(n, 0.0));
        for (int i = 0; i < n; i++)
            a[i][i] = 1.0;
        a[0][0] = 4.0;
        a[0][1] = -4.0;
        a[1][0] = 2.0; // f = 0.5: a[1][1] = 1 + 2 = 3
        a[1][1] = 1.0;
        a[2][0] = -1.0; // f = -0.25: a[2][1] = 4 - 1 = 3
        a[2][1] = 4.0;
        a[2][2] = 0.0;
        a[2][3] = 1.0;
        a[1][2] = 2.0;
        row_d b(n, 1.0);
        table_d a1 = a, a2 = a;
        row_d b1 = b, b2 = b, x1(n), x2(n);
        ASSERT_EQ(gauss_solve(a1, b1, x1, n, nullptr), 1);
        ASSERT_EQ(plain_solve(a2, b2, x2, n).ok, 1);
        EXPECT_EQ(a1[1][2], 2.0) << "row 1 must stay the pivot row of column 1";
        EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
    }
}

// Rows 0..5 of the inertia coupling exactly as tabulated, with every J entry different so that
// a J10 taken for a J01 shows; the modal rows are minus Ct, Cr and Oe.
TEST_F(solver_audit, coupling_rows_take_each_tabulated_entry_and_sign) {
    make_body(1, 2);
    const double m = 11.0, d0 = 2.0, d1 = 3.0, d2 = 5.0;
    const double J[3][3] = {{101.0, 102.0, 103.0}, {104.0, 105.0, 106.0}, {107.0, 108.0, 109.0}};
    model.body_mass = m;
    model.m_dcm[0] = d0;
    model.m_dcm[1] = d1;
    model.m_dcm[2] = d2;
    std::memcpy(model.m_inertia, J, sizeof J);
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 3; j++) {
            model.m_ct[i][j] = 10 * i + j + 1;
            model.m_cr[i][j] = 20 * i + j + 1;
        }
        for (int j = 0; j < 6; j++)
            model.m_oe[i][j] = 30 * i + j + 1;
    }
    model.m_coupl.assign(8, row_d(12, 0.0));
    fill_coupl();
    const double J00 = J[0][0], J01 = J[0][1], J02 = J[0][2], J10 = J[1][0], J11 = J[1][1],
                 J12 = J[1][2], J20 = J[2][0], J21 = J[2][1], J22 = J[2][2];
    const double want[6][12] = {
        {-m, 0, 0, 0, -d2, +d1, 0, +d0, +d0, -d1, 0, -d2},
        {0, -m, 0, +d2, 0, -d0, +d1, 0, +d1, -d0, -d2, 0},
        {0, 0, -m, -d1, +d0, 0, +d2, +d2, 0, 0, -d1, -d0},
        {0, +d2, -d1, -J00, -J01, -J02, 0, -J12, +J12, -J02, J11 - J22, +J01},
        {-d2, 0, +d0, -J10, -J11, -J12, +J02, 0, -J02, +J12, -J01, J22 - J00},
        {+d1, -d0, 0, -J20, -J21, -J22, -J01, +J01, 0, J00 - J11, +J02, -J12},
    };
    for (int r = 0; r < 6; r++)
        for (int c = 0; c < 12; c++)
            EXPECT_EQ(model.m_coupl[r][c], want[r][c]) << "row " << r << ", column " << c;
    for (int i = 0; i < 2; i++)
        for (int c = 0; c < 12; c++) {
            const double w = c < 3   ? -model.m_ct[i][c]
                             : c < 6 ? -model.m_cr[i][c - 3]
                                     : -model.m_oe[i][c - 6];
            EXPECT_EQ(model.m_coupl[6 + i][c], w) << "mode " << i << ", column " << c;
        }
}

// One accumulator from 0: the nodal loads in increasing column order, then the motion terms in
// increasing order. Values that cancel make any other order or grouping visible.
TEST_F(solver_audit, right_hand_side_is_one_running_sum_loads_first_then_motion) {
    make_body(2, 1);
    const int n_c = 12, n = 7;
    model.m_tmarker.assign(n, row_d(n_c, 0.0));
    model.m_coupl.assign(n, row_d(12, 0.0));
    model.v_hmat.assign(n + 3, 5.0);
    const double big = 0x1p60;
    for (int r = 0; r < n; r++) {
        for (int c = 0; c < n_c; c++)
            model.m_tmarker[r][c] = (c + r) % 3 == 0 ? big : 1.0 + 0.25 * c;
        for (int s = 0; s < 12; s++)
            model.m_coupl[r][s] = (s + r) % 4 == 0 ? -big : 0.5 + s;
    }
    for (int c = 0; c < n_c; c++)
        model.v_force[c / 6][c % 6] = (c % 2 ? -1.0 : 1.0) * (1.0 + c);
    for (int s = 0; s < 12; s++)
        model.v_acc[s] = 0.75 - 0.125 * s;
    model.v_force[2][0] = 1e300; // frame-origin index: never read
    build_hmat();
    for (int r = 0; r < n; r++) {
        double s = 0.0;
        for (int c = 0; c < n_c; c++)
            s = s + model.v_force[c / 6][c % 6] * model.m_tmarker[r][c];
        for (int k = 0; k < 12; k++)
            s = s + model.m_coupl[r][k] * model.v_acc[k];
        EXPECT_EQ(std::memcmp(&model.v_hmat[r], &s, sizeof s), 0) << "row " << r;
    }
    for (int r = n; r < n + 3; r++)
        EXPECT_EQ(model.v_hmat[r], 5.0) << "multiplier rows are not written here";
}

} // namespace
