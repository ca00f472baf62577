// Independent checks of the solver against its definition: the grouped elimination against a
// plain one written here from the definition alone (exchanges entry by entry, whole-row updates),
// on systems built to stress the grouping: sizes around the group width, exact zeros in pivot
// columns, an exchange at almost every step, ties that only appear after partial updates, NaN
// and infinity; the inertia coupling entry by entry with a non-symmetric J; and the order in
// which the right-hand side is accumulated.
#include "small_body.h"
#include "solver/elim.h"
#include "solver/solver.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
    SIGNED_ZEROS,
    INTERLEAVED // two systems on the even and the odd rows and columns
};
const char* const kind_names[] = {"sparse",       "swap every step", "small integers",
                                  "near ties",    "NaN and inf",     "small pivots",
                                  "signed zeros", "interleaved"};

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
                case INTERLEAVED: // each row takes part in the steps of its own half only
                    a[j][c] = (j + c) % 2 != 0 ? 0.0 : u(rng);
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

row_d random_right_side(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    row_d b(n);
    for (double& v : b)
        v = u(rng);
    return b;
}

// Solves one system of the kind with gauss_solve on one thread and on three and with the plain
// form: solution, transformed right-hand side, upper triangle and warnings to the bit.
void expect_blocked_as_plain(kind k, int n, std::mt19937& rng) {
    SCOPED_TRACE(std::string(kind_names[k]) + ", n = " + std::to_string(n));
    const table_d a0 = make_system(k, n, rng);
    const row_d b0 = random_right_side(n, rng);
    table_d a2 = a0;
    row_d b2 = b0, x2(n, 7.0);
    const plain_result r2 = plain_solve(a2, b2, x2, n);
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        setenv("VELMORA_THREADS", threads, 1);
        table_d a1 = a0;
        row_d b1 = b0, x1(n, 7.0);
        warnings = 0;
        const int r1 = gauss_solve(a1, b1, x1, n, count_warning);
        unsetenv("VELMORA_THREADS");
        ASSERT_EQ(r1, r2.ok);
        EXPECT_EQ(warnings, r2.small);
        EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(b1.data(), b2.data(), n * sizeof(double)), 0);
        if (r1 == 1) {
            for (int i = 0; i < n; i++)
                ASSERT_EQ(std::memcmp(&a1[i][i], &a2[i][i], (n - i) * sizeof(double)), 0)
                    << "row " << i;
        }
    }
}

// The blocked elimination on every size up to 64 and on sizes up to 600 around its block
// edges, on one thread and on three (the tasks then split rows and columns), against the plain
// one: solution, transformed right-hand side, upper triangle and warnings to the bit. The large
// sizes see every kind in turn (last: the interleaved systems too); returns the systems compared.
int expect_blocked_as_plain_up_to_600(kind last, std::mt19937& rng) {
    std::vector<int> sizes;
    for (int n = 1; n <= 64; n++)
        sizes.push_back(n);
    for (int n : {65, 79, 95, 127, 128, 129, 160, 191, 255, 256, 257, 300, 383, 449, 511, 513, 600})
        sizes.push_back(n);
    int compared = 0;
    for (int n : sizes)
        for (int k = SPARSE; k <= last; k++) {
            if (n > 129 && (n + k) % 3 != 0) // the large sizes see every kind, not all of them
                continue;
            expect_blocked_as_plain(static_cast<kind>(k), n, rng);
            compared++;
        }
    return compared;
}

TEST_F(solver_audit, blocked_and_threaded_elimination_is_bit_identical_up_to_600) {
    std::mt19937 rng(17);
    EXPECT_GT(expect_blocked_as_plain_up_to_600(SIGNED_ZEROS, rng), 450);
}

// Above 1,024 unknowns the first updates have more steps than the kernels take in one pass
// (512), so an entry receives its steps in several passes; in the interleaved systems every
// row skips half of the steps of each pass.
TEST_F(solver_audit, updates_of_more_steps_than_one_pass_are_bit_identical) {
    std::mt19937 rng(1101);
    for (kind k : {SPARSE, INTERLEAVED})
        expect_blocked_as_plain(k, 1101, rng);
}

std::thread::id caller;
int warnings_elsewhere = 0;
void count_warning_and_thread() {
    count_warning();
    if (std::this_thread::get_id() != caller)
        warnings_elsewhere++;
}

// On several threads the columns go in blocks, each eliminated on one thread while the others
// update the columns right of it; the number of threads sets how many tasks there are and
// how narrow the last blocks get. On 2 to 16 threads, against the plain elimination: a system
// whose pivots warn within those blocks, one whose later steps are exchanges and updates
// that skip rows, and one with a column of zeros (a zero pivot within a block). The warnings
// are told on the calling thread (they may reach the user).
TEST_F(solver_audit, blocks_eliminated_beside_the_updates_are_bit_identical_on_any_thread_count) {
    std::mt19937 rng(3011);
    struct system_case {
        kind k;
        int n;
        int zero_column; // -1: none
    };
    for (const system_case& c : {system_case{SMALL_PIVOTS, 700, -1}, system_case{SPARSE, 1101, -1},
                                 system_case{SPARSE, 800, 601}}) {
        SCOPED_TRACE(std::string(kind_names[c.k]) + ", n = " + std::to_string(c.n));
        const int n = c.n;
        table_d a0 = make_system(c.k, n, rng);
        if (c.zero_column >= 0)
            for (int j = 0; j < n; j++)
                a0[j][c.zero_column] = 0.0;
        const row_d b0 = random_right_side(n, rng);
        table_d a2 = a0;
        row_d b2 = b0, x2(n, 7.0);
        const plain_result r2 = plain_solve(a2, b2, x2, n);
        EXPECT_EQ(r2.ok, c.zero_column >= 0 ? 0 : 1);
        if (c.k == SMALL_PIVOTS) {
            EXPECT_GT(r2.small, 0);
        }
        for (const char* threads : {"2", "5", "8", "16"}) {
            SCOPED_TRACE(std::string("threads ") + threads);
            setenv("VELMORA_THREADS", threads, 1);
            table_d a1 = a0;
            row_d b1 = b0, x1(n, 7.0);
            warnings = 0;
            warnings_elsewhere = 0;
            caller = std::this_thread::get_id();
            const int r1 = gauss_solve(a1, b1, x1, n, count_warning_and_thread);
            unsetenv("VELMORA_THREADS");
            ASSERT_EQ(r1, r2.ok);
            EXPECT_EQ(warnings, r2.small);
            EXPECT_EQ(warnings_elsewhere, 0);
            EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
            if (r1 != 1)
                continue;
            EXPECT_EQ(std::memcmp(b1.data(), b2.data(), n * sizeof(double)), 0);
            for (int i = 0; i < n; i++)
                ASSERT_EQ(std::memcmp(&a1[i][i], &a2[i][i], (n - i) * sizeof(double)), 0)
                    << "row " << i;
        }
    }
}

// Rows that skip step 0 (an exact 0 in its column) but take part in step 1 are updated in
// blocks; the skipped step must leave their -0.0 entries as they are and must not meet the
// infinities of its pivot row (0 * inf would be NaN), as the plain form leaves them untouched.
void expect_skipped_steps_keep_signed_zeros_and_meet_no_infinity() {
    const double inf = std::numeric_limits<double>::infinity();
    for (int n : {40, 64, 200}) {
        SCOPED_TRACE(n);
        table_d a(n, row_d(n, -0.0));
        for (int i = 0; i < n; i++)
            a[i][i] = 1.0;
        for (int k = 2; k < n; k++) {
            a[0][k] = k % 5 == 0 ? inf : -1.0; // -1 * (+0) = -0, and -0 - (-0) = +0
            a[1][k] = 0.0;
        }
        for (int j = 2; j < n; j++) {
            a[j][0] = 0.0;
            a[j][1] = 0.5;
        }
        row_d b(n, 1.0);
        table_d a1 = a, a2 = a;
        row_d b1 = b, b2 = b, x1(n), x2(n);
        ASSERT_EQ(plain_solve(a2, b2, x2, n).ok, 1);
        ASSERT_EQ(gauss_solve(a1, b1, x1, n, nullptr), 1);
        EXPECT_TRUE(std::signbit(a2[n - 2][n - 1])) << "the plain form keeps -0.0";
        EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
        for (int i = 0; i < n; i++)
            EXPECT_EQ(std::memcmp(&a1[i][i], &a2[i][i], (n - i) * sizeof(double)), 0) << i;
    }
}

TEST_F(solver_audit, a_skipped_step_keeps_signed_zeros_and_meets_no_infinity) {
    expect_skipped_steps_keep_signed_zeros_and_meet_no_infinity();
}

// Each form of the kernels, forced, gives the plain elimination's bits: the sweep up to 600
// with every kind, the updates of several passes, and the skipped steps. The AVX-512 form runs
// only where the processor has AVX-512; its source compiled for AVX2 runs wherever AVX2 is.
struct kernel_form {
    elim_kernel kernel;
    const char* name;
};
void PrintTo(const kernel_form& f, std::ostream* os) {
    *os << f.name;
}

class solver_kernel_form : public ui_test, public ::testing::WithParamInterface<kernel_form> {
  protected:
    void TearDown() override {
        elim_test_kernel(elim_kernel::automatic);
        ui_test::TearDown();
    }
};

TEST_P(solver_kernel_form, is_bit_identical_to_the_plain_elimination) {
    if (!elim_test_kernel(GetParam().kernel))
        GTEST_SKIP() << "this processor cannot run the " << GetParam().name << " kernels";
    ASSERT_EQ(elim_kernel_in_use(), GetParam().kernel);
    std::mt19937 rng(2 + static_cast<int>(GetParam().kernel));
    EXPECT_GT(expect_blocked_as_plain_up_to_600(INTERLEAVED, rng), 500);
    for (kind k : {SPARSE, INTERLEAVED})
        expect_blocked_as_plain(k, 1101, rng);
    expect_skipped_steps_keep_signed_zeros_and_meet_no_infinity();
}

INSTANTIATE_TEST_SUITE_P(
    forms,
    solver_kernel_form,
    ::testing::Values(kernel_form{elim_kernel::baseline, "baseline"},
                      kernel_form{elim_kernel::avx2, "AVX2"},
                      kernel_form{elim_kernel::avx512, "AVX-512"},
                      kernel_form{elim_kernel::avx512_as_avx2, "AVX-512 source on AVX2"}),
    [](const ::testing::TestParamInfo<kernel_form>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; c++)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Left alone, the kernels take the widest form the processor has.
TEST_F(solver_audit, the_widest_kernels_the_processor_has_are_taken) {
    const elim_kernel widest = elim_kernel_available(elim_kernel::avx512) ? elim_kernel::avx512
                               : elim_kernel_available(elim_kernel::avx2) ? elim_kernel::avx2
                                                                          : elim_kernel::baseline;
    EXPECT_EQ(elim_kernel_in_use(), widest);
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
    // The transformation: its frame rows from the node positions (lever arms that cancel the
    // unit entries' sums), its mode row in the mode shapes.
    table_d t(n, row_d(n_c, 0.0));
    model.m_coupl.assign(n, row_d(12, 0.0));
    model.v_hmat.assign(n + 3, 5.0);
    const double big = 0x1p60;
    place_node(0, big, 1.25, -big);
    place_node(1, -3.5, big, 2.0);
    for (int r = 0; r < n; r++) {
        for (int c = 0; c < n_c; c++) {
            t[r][c] = (c + r) % 3 == 0 ? big : 1.0 + 0.25 * c;
            if (r < 6)
                t[r][c] = tmarker_frame(model, r, c);
            else if (c % 6 < 3)
                model.phi_nodes[c % 6][r - 6][c / 6] = t[r][c];
            else
                model.psi_nodes[c % 6 - 3][r - 6][c / 6] = t[r][c];
        }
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
            s = s + model.v_force[c / 6][c % 6] * t[r][c];
        for (int k = 0; k < 12; k++)
            s = s + model.m_coupl[r][k] * model.v_acc[k];
        EXPECT_EQ(std::memcmp(&model.v_hmat[r], &s, sizeof s), 0) << "row " << r;
    }
    for (int r = n; r < n + 3; r++)
        EXPECT_EQ(model.v_hmat[r], 5.0) << "multiplier rows are not written here";
}

// Nodes without loads are passed over page by page only where their terms are zeros: the sums
// over a body of several load-table pages equal the term-by-term sum to the bit, with loads in
// one page (a -0 load in another), an infinite shape and a NaN position in unloaded pages (0 *
// inf and 0 * NaN are NaN, which the sum must keep), and the last page partly filled.
TEST_F(solver_audit, right_hand_side_passes_over_unloaded_nodes_without_changing_a_bit) {
    const int nodes = 3 * static_cast<int>(node_rows_page) + 100, modes = 3, n = modes + 6;
    const double inf = std::numeric_limits<double>::infinity();
    struct variant {
        const char* name;
        int inf_shape_at; // node with an infinite shape entry of mode 1 (RY), or -1
        int nan_pos_at;   // node with a NaN y, or -1
    } variants[] = {
        {"finite", -1, -1},
        {"an infinite shape in an unloaded page", 2 * static_cast<int>(node_rows_page) + 7, -1},
        {"a NaN position in the last page", -1, nodes - 3},
    };
    for (const variant& v : variants) {
        SCOPED_TRACE(v.name);
        make_body(nodes, modes);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int k = 0; k < nodes; k++) {
            place_node(k, u(rng), u(rng), u(rng));
            for (int i = 0; i < modes; i++)
                for (int j = 0; j < 3; j++) {
                    model.phi_nodes[j][i][k] = u(rng);
                    model.psi_nodes[j][i][k] = u(rng);
                }
        }
        if (v.inf_shape_at >= 0)
            model.psi_nodes[1][1][v.inf_shape_at] = -inf;
        if (v.nan_pos_at >= 0)
            model.pos_nodes[1][v.nan_pos_at] = std::nan("");
        const int page1 = static_cast<int>(node_rows_page);
        for (int k = page1 + 10; k < page1 + 20; k++)
            for (int j = 0; j < 6; j++)
                model.v_force[k][j] = 100 * u(rng);
        model.v_force[5][4] = -0.0; // makes page 0, whose other rows stay 0
        model.m_coupl.assign(n, row_d(12, 0.0));
        model.v_hmat.assign(n + 6, 0.0);
        for (int r = 0; r < n; r++)
            for (int s = 0; s < 12; s++)
                model.m_coupl[r][s] = u(rng);
        for (int s = 0; s < 12; s++)
            model.v_acc[s] = u(rng);
        build_hmat();
        int nan_rows = 0;
        for (int r = 0; r < n; r++) {
            double s = 0.0;
            for (size_t c = 0; c < 6 * static_cast<size_t>(nodes); c++)
                s = s + model.v_force[c / 6][c % 6] *
                            (r < 6 ? tmarker_frame(model, r, c) : tmarker_mode(model, r - 6, c));
            for (int k = 0; k < 12; k++)
                s = s + model.m_coupl[r][k] * model.v_acc[k];
            EXPECT_EQ(std::memcmp(&model.v_hmat[r], &s, sizeof s), 0) << "row " << r;
            nan_rows += std::isnan(s);
        }
        // the NaN of an unloaded node reaches the rows it enters: mode 1's, or the lever arms'
        EXPECT_EQ(nan_rows, v.inf_shape_at >= 0 ? 1 : v.nan_pos_at >= 0 ? 2 : 0);
        free_memory();
    }
}

// The whole compute command against an assembly written here from the definition (transform,
// system matrix with its held rows and columns numbered node by node, coupling, one running sum
// per right-hand side entry) solved by the plain elimination: the transformation and v_sol agree
// to the bit, on a body large enough for the grouped elimination, with scattered holds, loads on
// every node, a full motion and a non-symmetric J.
TEST_F(solver_audit, compute_gives_the_bits_of_an_independent_assembly_and_plain_solve) {
    const int nodes = 9, modes = 20;
    make_body(nodes, modes);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < nodes + 1; k++) { // the frame origin gets values that must not count
        place_node(k, 3 * u(rng), 3 * u(rng), 3 * u(rng));
        for (int j = 0; j < 6; j++) {
            model.v_force[k][j] = u(rng) < 0.3 ? 0.0 : 100 * u(rng);
            for (int i = 0; i < modes; i++)
                (j < 3 ? model.phi_nodes[j] : model.psi_nodes[j - 3])[i][k] = u(rng);
        }
    }
    model.v_constr[nodes] = {1, 1, 1, 1, 1, 1};
    hold_node(4);
    model.v_constr[0][2] = 1;
    model.v_constr[2][0] = 1;
    model.v_constr[2][5] = 1;
    model.v_constr[7][1] = 1;
    model.v_constr[7][3] = 1;
    model.v_constr[8][4] = 1;
    model.v_constr[8][5] = 1;
    model.v_constr[1][1] = 2; // not held
    for (int i = 0; i < modes; i++) {
        model.m_ke[i][i] = 5.0 + i;
        if (i > 0)
            model.m_ke[i][i - 1] = model.m_ke[i - 1][i] = 0.5 * u(rng);
        for (int j = 0; j < 3; j++) {
            model.m_ct[i][j] = u(rng);
            model.m_cr[i][j] = u(rng);
        }
        for (int j = 0; j < 6; j++)
            model.m_oe[i][j] = u(rng);
    }
    model.body_mass = 42.0;
    for (int d = 0; d < 3; d++) {
        model.m_dcm[d] = u(rng);
        for (int e = 0; e < 3; e++)
            model.m_inertia[d][e] = (d == e ? 10.0 : 0.0) + u(rng);
    }
    for (int s = 0; s < 9; s++)
        model.v_acc[s] = u(rng);
    const double w[3] = {model.v_acc[6], model.v_acc[7], model.v_acc[8]};
    model.v_acc[9] = w[0] * w[1];
    model.v_acc[10] = w[1] * w[2];
    model.v_acc[11] = w[2] * w[0];
    for (int s = 6; s < 9; s++)
        model.v_acc[s] = model.v_acc[s] * model.v_acc[s];

    // The assembly as defined.
    const int n_r = nodes, n_g = modes + 6, n_c = 6 * n_r;
    table_d t(n_g, row_d(n_c, 0.0));
    for (int k = 0; k < n_r; k++) {
        const double x = model.pos_nodes[0][k], y = model.pos_nodes[1][k],
                     z = model.pos_nodes[2][k];
        for (int r = 0; r < 6; r++)
            t[r][6 * k + r] = 1.0;
        t[3][6 * k + 1] = -z;
        t[3][6 * k + 2] = +y;
        t[4][6 * k + 0] = +z;
        t[4][6 * k + 2] = -x;
        t[5][6 * k + 0] = -y;
        t[5][6 * k + 1] = +x;
        for (int i = 0; i < modes; i++)
            for (int j = 0; j < 3; j++) {
                t[6 + i][6 * k + j] = model.phi_nodes[j][i][k];
                t[6 + i][6 * k + 3 + j] = model.psi_nodes[j][i][k];
            }
    }
    std::vector<int> held_cols;
    for (int c = 0; c < n_c; c++)
        if (model.v_constr[c / 6][c % 6] == 1)
            held_cols.push_back(c);
    ASSERT_EQ(held_cols.size(), size_t(13));
    const int n = n_g + static_cast<int>(held_cols.size());
    ASSERT_GT(n, 32);
    table_d a(n, row_d(n, 0.0));
    for (int i = 0; i < modes; i++)
        for (int l = 0; l < modes; l++)
            a[6 + i][6 + l] = model.m_ke[i][l];
    for (size_t p = 0; p < held_cols.size(); p++)
        for (int m = 0; m < n_g; m++)
            a[m][n_g + p] = a[n_g + p][m] = -1.0 * t[m][held_cols[p]];
    const double m = model.body_mass, d0 = model.m_dcm[0], d1 = model.m_dcm[1], d2 = model.m_dcm[2];
    const double(&J)[3][3] = model.m_inertia;
    table_d cp = {
        {-m, 0, 0, 0, -d2, +d1, 0, +d0, +d0, -d1, 0, -d2},
        {0, -m, 0, +d2, 0, -d0, +d1, 0, +d1, -d0, -d2, 0},
        {0, 0, -m, -d1, +d0, 0, +d2, +d2, 0, 0, -d1, -d0},
        {0, +d2, -d1, -J[0][0], -J[0][1], -J[0][2], 0, -J[1][2], +J[1][2], -J[0][2],
         J[1][1] - J[2][2], +J[0][1]},
        {-d2, 0, +d0, -J[1][0], -J[1][1], -J[1][2], +J[0][2], 0, -J[0][2], +J[1][2], -J[0][1],
         J[2][2] - J[0][0]},
        {+d1, -d0, 0, -J[2][0], -J[2][1], -J[2][2], -J[0][1], +J[0][1], 0, J[0][0] - J[1][1],
         +J[0][2], -J[1][2]},
    };
    for (int i = 0; i < modes; i++) {
        row_d r(12);
        for (int j = 0; j < 3; j++) {
            r[j] = -model.m_ct[i][j];
            r[3 + j] = -model.m_cr[i][j];
        }
        for (int j = 0; j < 6; j++)
            r[6 + j] = -model.m_oe[i][j];
        cp.push_back(r);
    }
    row_d b(n, 0.0), x(n, 0.0);
    for (int r = 0; r < n_g; r++) {
        double s = 0.0;
        for (int c = 0; c < n_c; c++)
            s = s + model.v_force[c / 6][c % 6] * t[r][c];
        for (int k = 0; k < 12; k++)
            s = s + cp[r][k] * model.v_acc[k];
        b[r] = s;
    }
    ASSERT_EQ(plain_solve(a, b, x, n).ok, 1);

    press_compute();
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    ASSERT_EQ(model.v_sol.size(), size_t(n));
    EXPECT_EQ(std::memcmp(model.v_sol.data(), x.data(), n * sizeof(double)), 0);
    // The frame rows follow from the positions, the mode rows are the mode shapes read in place.
    for (int r = 0; r < n_g; r++)
        for (int c = 0; c < n_c; c++) {
            const double v = tmarker_entry(model, r, c);
            EXPECT_EQ(std::memcmp(&v, &t[r][c], sizeof v), 0) << "row " << r << ", column " << c;
        }
}

} // namespace
