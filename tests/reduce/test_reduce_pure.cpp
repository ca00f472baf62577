// The reduced body's pure pieces: the mode list of --keep, the numbers' text, the label of a
// correction, the transformation of each kind of block against an independent dense product, a
// subset taken entry by entry against the same subset as a transformation, and the static
// corrections judged by their mass and stiffness blocks and by the static solutions they carry.
#include "reduce/reduce.h"

#include <Eigen/Dense>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using Eigen::MatrixXd;
using Eigen::VectorXd;

namespace {

// Copies through the (row, column) accessors of both types, so neither storage order matters;
// handing over a raw buffer would need the two orders to agree.
MatrixXd to_eigen(const reduce_matrix& m) {
    MatrixXd e(m.rows, m.cols);
    for (int r = 0; r < m.rows; r++)
        for (int c = 0; c < m.cols; c++)
            e(r, c) = m(r, c);
    return e;
}

// The inverse of to_eigen. Eigen counts rows and columns in a wider signed type, hence the casts
// to the int dimensions of reduce_matrix.
reduce_matrix from_eigen(const MatrixXd& e) {
    reduce_matrix m(static_cast<int>(e.rows()), static_cast<int>(e.cols()));
    for (int r = 0; r < m.rows; r++)
        for (int c = 0; c < m.cols; c++)
            m(r, c) = e(r, c);
    return m;
}

// Entries are drawn row by row from the caller's generator, which each call advances. With a fixed
// seed the values therefore depend on the order of the calls, and inserting one changes the data
// of all later ones.
MatrixXd random_matrix(std::mt19937& g, int r, int c) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    MatrixXd m(r, c);
    for (int i = 0; i < r; i++)
        for (int j = 0; j < c; j++)
            m(i, j) = u(g);
    return m;
}

// The product a * a^T is symmetric with no negative eigenvalue, and adding shift times the
// identity raises each eigenvalue by shift. A positive shift therefore guarantees a positive
// definite result, whatever was drawn.
MatrixXd random_spd(std::mt19937& g, int n, double shift) {
    MatrixXd a = random_matrix(g, n, n);
    return a * a.transpose() + shift * MatrixXd::Identity(n, n);
}

} // namespace

// Mode numbers in the text count from 1, and the result comes back ascending without duplicates:
// "2,1-3,2" names mode 2 three times and gives 1 2 3. Blanks around an item are ignored, and a
// range may have equal ends, as 3-3 does.
TEST(ParseKeep, ListsRangesAndSelection) {
    const struct {
        const char* text;
        std::vector<int> modes;
    } ok[] = {
        {"1,2,5", {1, 2, 5}},
        {"1-4,7", {1, 2, 3, 4, 7}},
        {" 5 , 1 ,3-3", {1, 3, 5}},
        {"2,1-3,2", {1, 2, 3}},
        {"10", {10}},
    };
    for (const auto& c : ok) {
        std::vector<int> m;
        // Starts as the opposite of the expected value, so the check below passes only if
        // parse_keep really writes the flag.
        bool sel = true;
        std::string err;
        ASSERT_EQ(parse_keep(c.text, 10, &m, &sel, &err), 1) << c.text << ": " << err;
        EXPECT_EQ(m, c.modes) << c.text;
        EXPECT_FALSE(sel);
    }
    // The list starts with a stale entry and the flag with false, so the checks show that the word
    // "selection" clears the one and sets the other.
    std::vector<int> m{4};
    bool sel = false;
    std::string err;
    ASSERT_EQ(parse_keep(" selection ", 10, &m, &sel, &err), 1);
    EXPECT_TRUE(sel);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(keep_list_text({1, 2, 5}), "1 2 5");
}

// Each refusal returns 0 and names the offending item. For a range it is the end that exceeds the
// body: "9-12" with 10 modes reports 12. The word "selection" is accepted alone but not as an item
// of a list, and a number too large to hold is reported like any other unreadable item.
TEST(ParseKeep, Refusals) {
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"", "the list of modes to keep is empty"},
        {"  ", "the list of modes to keep is empty"},
        {"0", "mode 0 does not exist (the body has 10 modes)"},
        {"3,11", "mode 11 does not exist (the body has 10 modes)"},
        {"9-12", "mode 12 does not exist (the body has 10 modes)"},
        {"4-2", "the range \"4-2\" descends"},
        {"1,,2", "\"\" is neither a mode number nor a range a-b"},
        {"x", "\"x\" is neither a mode number nor a range a-b"},
        {"-3", "\"-3\" is neither a mode number nor a range a-b"},
        {"1.5", "\"1.5\" is neither a mode number nor a range a-b"},
        {"selection,1", "\"selection\" is neither a mode number nor a range a-b"},
        {"99999999999", "\"99999999999\" is neither a mode number nor a range a-b"},
    };
    for (const auto& c : bad) {
        std::vector<int> m;
        bool sel = false;
        std::string err;
        EXPECT_EQ(parse_keep(c.text, 10, &m, &sel, &err), 0) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}

// The text has the fewest digits that still read back to the same double, with D before a signed
// exponent of at least two digits: 0.1 gives 1D-01, not a longer expansion. Negative zero keeps
// its sign.
TEST(SidShortest, ShortestScientificWithD) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {1.0, "1D+00"},           {-2.5e-3, "-2.5D-03"},
        {0.1, "1D-01"},           {0.0, "0D+00"},
        {-0.0, "-0D+00"},         {1e300, "1D+300"},
        {123.456, "1.23456D+02"}, {1.0 / 3.0, "3.333333333333333D-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sid_shortest(c.v), c.text);
    // Every text reads back to the same bits (D read as E).
    std::mt19937_64 g(7);
    // Random bit patterns spread over the whole exponent range and both signs, which uniformly
    // drawn values would not do. Infinities and NaN have no such text and are skipped.
    for (int n = 0; n < 20000; n++) {
        uint64_t bits = g();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        std::string s = sid_shortest(v);
        ASSERT_NE(s.find('D'), std::string::npos);
        // strtod does not know D as an exponent mark and would stop there, returning the mantissa
        // alone.
        s[s.find('D')] = 'E';
        const double back = std::strtod(s.c_str(), nullptr);
        // Compares bits rather than values, since == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << s;
    }
}

// The Ritz value is the square of the angular frequency, so the label shows sqrt(value) / (2 pi):
// a value of (2 pi 116.6015)^2 reads 116.6015 Hz. A slightly negative value, as rounding can leave
// for a motion without stiffness, must read 0.0000 and not NaN.
TEST(CorrectionLabel, FrequencyOfTheRitzValue) {
    const double w = 2.0 * M_PI * 116.6015;
    EXPECT_EQ(correction_label(3, w * w), "Static correction 3: 116.6015 Hz");
    EXPECT_EQ(correction_label(1, -1e-12), "Static correction 1: 0.0000 Hz");
}

// The code follows from the values alone: 0 for all zero, 4 for the identity, 1 for another
// diagonal, 2 for symmetric, 3 for the rest. The identity is also diagonal and symmetric, so the
// most special form has to win. Negative zero counts as zero.
TEST(StructureOf, CodesFromValues) {
    taylor_dense b;
    b.nrow = b.ncol = 2;
    const struct {
        std::vector<double> m0;
        int code;
    } cases[] = {
        {{0, 0, 0, 0}, 0}, {{1, 0, 0, 1}, 4}, {{2, 0, 0, 1}, 1},
        {{2, 3, 3, 1}, 2}, {{2, 3, 4, 1}, 3}, {{0, -0.0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        b.m0 = c.m0;
        EXPECT_EQ(structure_of(b), c.code);
    }
    // The constant part alone would be the identity, code 4. One nonzero first-order entry makes
    // the block general, even though that entry sits on the diagonal.
    b.m0 = {1, 0, 0, 1};
    b.nq = 1;
    b.m1 = {0, 0, 0, 0.5};
    EXPECT_EQ(structure_of(b), 3);
    // The special forms need a square block, so a column is general even when it looks like the
    // first column of an identity.
    taylor_dense column;
    column.nrow = 3;
    column.ncol = 1;
    column.m0 = {1, 0, 0};
    EXPECT_EQ(structure_of(column), 3);
}

// Every kind of block against the products of the transformation rules written out densely.
TEST(TransformTaylor, EveryKindAgainstDenseProducts) {
    std::mt19937 g(11);
    const int nq = 5, nq2 = 3;
    const MatrixXd t = random_matrix(g, nq, nq2);
    const reduce_matrix rt = from_eigen(t);
    const struct {
        int row, col, nrow, ncol;
    } kinds[] = {
        {AXIS_PLAIN, AXIS_PLAIN, 3, 1},      // origin, mdCM
        {AXIS_PLAIN, AXIS_MODAL, 3, nq},     // phi
        {AXIS_MODAL, AXIS_PLAIN, nq, 6},     // Oe
        {AXIS_MODAL, AXIS_MODAL, nq, nq},    // Ke
        {AXIS_PLAIN, AXIS_GYRO, 3, 3 * nq},  // Gr
        {AXIS_MODAL, AXIS_GYRO, nq, 3 * nq}, // Ge
    };
    // Both gyroscopic layouts are run for each kind. For blocks without a gyroscopic axis the flag
    // must change nothing, as apply ignores it there.
    for (const auto& kd : kinds)
        for (bool triples : {false, true}) {
            taylor_dense in;
            in.nrow = kd.nrow;
            in.ncol = kd.ncol;
            in.nq = nq;
            std::vector<MatrixXd> m1(nq);
            const MatrixXd m0 = random_matrix(g, kd.nrow, kd.ncol);
            for (int k = 0; k < nq; k++)
                m1[k] = random_matrix(g, kd.nrow, kd.ncol);
            for (int i = 0; i < kd.nrow; i++)
                for (int j = 0; j < kd.ncol; j++)
                    in.m0.push_back(m0(i, j));
            // First-order terms are stored by row, then mode, then column, at (i * nq + k) * ncol
            // + j. With nq = 5 and ncol = 6, row 1, mode 2, column 3 lies at (5 + 2) * 6 + 3 = 45.
            in.m1.resize(static_cast<size_t>(kd.nrow) * nq * kd.ncol);
            for (int i = 0; i < kd.nrow; i++)
                for (int k = 0; k < nq; k++)
                    for (int j = 0; j < kd.ncol; j++)
                        in.m1[(static_cast<size_t>(i) * nq + k) * kd.ncol + j] = m1[k](i, j);

            // The gyroscopic columns as three axis matrices (rows x nq each) in either layout.
            auto apply = [&](const MatrixXd& x) -> MatrixXd {
                // A modal row axis takes T^T from the left and a modal column axis T from the
                // right; a plain axis stays as it is. The lambda's stated return type matters: it
                // evaluates the product y * t before the local y goes out of scope, where a
                // deduced Eigen expression would keep referring to it.
                MatrixXd y = kd.row == AXIS_MODAL ? MatrixXd(t.transpose() * x) : x;
                if (kd.col == AXIS_MODAL)
                    return y * t;
                if (kd.col == AXIS_PLAIN)
                    return y;
                // T acts on the modes of each axis separately. With triples, mode k and axis ax
                // sit at column 3k + ax, otherwise at ax * nq + k: for k = 3, ax = 1 and nq = 5
                // that is column 10 or 8. The result uses the same layout with nq2 in place of nq.
                MatrixXd z(y.rows(), 3 * nq2);
                for (int ax = 0; ax < 3; ax++) {
                    MatrixXd a(y.rows(), nq);
                    for (int k = 0; k < nq; k++)
                        a.col(k) = y.col(triples ? 3 * k + ax : ax * nq + k);
                    const MatrixXd b = a * t;
                    for (int k = 0; k < nq2; k++)
                        z.col(triples ? 3 * k + ax : ax * nq2 + k) = b.col(k);
                }
                return z;
            };
            const taylor_dense out = transform_taylor(in, kd.row, kd.col, triples, rt);
            const MatrixXd want0 = apply(m0);
            // The sizes are asserted first because the loops below index the flat arrays with
            // them.
            ASSERT_EQ(out.nrow, want0.rows());
            ASSERT_EQ(out.ncol, want0.cols());
            ASSERT_EQ(out.nq, nq2);
            for (int i = 0; i < out.nrow; i++)
                for (int j = 0; j < out.ncol; j++)
                    EXPECT_NEAR(out.m0[static_cast<size_t>(i) * out.ncol + j], want0(i, j), 1e-14);
            for (int k2 = 0; k2 < nq2; k2++) {
                // With q = T q2, the coefficient of the new coordinate k2 is the sum over k of
                // t(k, k2) * m1[k]. The mode index is thus transformed in addition to the row and
                // column axes, which apply handles afterwards.
                MatrixXd s = MatrixXd::Zero(kd.nrow, kd.ncol);
                for (int k = 0; k < nq; k++)
                    s += t(k, k2) * m1[k];
                const MatrixXd want1 = apply(s);
                for (int i = 0; i < out.nrow; i++)
                    for (int j = 0; j < out.ncol; j++)
                        EXPECT_NEAR(out.m1[(static_cast<size_t>(i) * nq2 + k2) * out.ncol + j],
                                    want1(i, j), 1e-13);
            }
        }
}

// A subset taken entry by entry (the writer that keeps the file's text) gives the same matrix as
// the subset's T applied to the dense form, in both gyroscopic layouts; entries at modes not
// kept go.
TEST(SubsetEntry, SameAsTheSubsetTransformation) {
    std::mt19937 g(5);
    const int nq = 4;
    const std::vector<int> kept = {0, 2, 3}; // modes 1, 3, 4
    // The map runs from old mode to new number counted from 1, with 0 for a mode that goes:
    // keeping 0, 2, 3 of four gives {1, 0, 2, 3}.
    std::vector<int> map(nq, 0);
    for (size_t c = 0; c < kept.size(); c++)
        map[kept[c]] = static_cast<int>(c) + 1;
    const int nq2 = static_cast<int>(kept.size());
    const reduce_matrix t = subset_t(nq, kept);
    for (int row : {AXIS_PLAIN, AXIS_MODAL})
        for (int col : {AXIS_PLAIN, AXIS_MODAL, AXIS_GYRO})
            for (bool triples : {false, true}) {
                taylor_dense in;
                in.nq = nq;
                in.nrow = row == AXIS_MODAL ? nq : 3;
                in.ncol = col == AXIS_MODAL ? nq : col == AXIS_GYRO ? 3 * nq : 2;
                std::uniform_real_distribution<double> u(-1, 1);
                in.m0.resize(static_cast<size_t>(in.nrow) * in.ncol);
                in.m1.resize(static_cast<size_t>(in.nrow) * nq * in.ncol);
                for (double& x : in.m0)
                    x = u(g);
                for (double& x : in.m1)
                    x = u(g);
                const taylor_dense want = transform_taylor(in, row, col, triples, t);
                // Copied for its dimensions, then filled with 99, which lies outside the range of
                // the random entries. A slot that subset_entry never addresses keeps the 99 and
                // fails the comparison.
                taylor_dense got = want;
                std::fill(got.m0.begin(), got.m0.end(), 99.0);
                std::fill(got.m1.begin(), got.m1.end(), 99.0);
                size_t gone = 0;
                // Rows and columns count from 1 here. The middle index is 0 for the constant part
                // and k for the first-order term of mode k, hence the - 1 in the offsets.
                for (int i = 1; i <= in.nrow; i++)
                    for (int k = 0; k <= nq; k++)
                        for (int j = 1; j <= in.ncol; j++) {
                            // subset_entry rewrites the three indices in place, so it gets copies
                            // and the loop counters stay intact. For a modal row, entry i = 3, k =
                            // 4 becomes a = 2, b = 3; one with i = 2 is refused, since mode 2 is
                            // not kept.
                            int a = i, b = k, c = j;
                            const double v =
                                k == 0 ? in.m0[static_cast<size_t>(i - 1) * in.ncol + j - 1]
                                       : in.m1[(static_cast<size_t>(i - 1) * nq + k - 1) * in.ncol +
                                               j - 1];
                            if (!subset_entry(row, col, triples, nq, nq2, map, &a, &b, &c)) {
                                gone++;
                                continue;
                            }
                            if (b == 0)
                                got.m0[static_cast<size_t>(a - 1) * got.ncol + c - 1] = v;
                            else
                                got.m1[(static_cast<size_t>(a - 1) * nq2 + b - 1) * got.ncol + c -
                                       1] = v;
                        }
                // Exact equality is meant: selecting modes multiplies by 0 and 1 and adds zeros,
                // so no rounding can excuse a difference.
                EXPECT_EQ(got.m0, want.m0) << row << col << triples;
                EXPECT_EQ(got.m1, want.m1) << row << col << triples;
                // Entries dropped plus slots of the result must equal the entries read. As no slot
                // was left at 99, this also rules out two entries landing in the same slot.
                EXPECT_EQ(gone + got.m0.size() + got.m1.size(), in.m0.size() + in.m1.size());
            }
}

namespace {

// Static solutions q = Ke^-1 f of a few loads, the corrections made for kept modes, and what the
// reduced coordinates give for the same loads.
struct correction_case {
    MatrixXd me, ke;
    std::vector<VectorXd> f, q;
    std::vector<int> kept;
    static_corrections sc;
};

// Both random matrices are positive definite, ke with eigenvalues of at least 100 apart from
// rounding, so the static solves are well defined. The kept modes are indices from 0, unlike the
// numbers parse_keep reads.
correction_case make_case(bool identity_me) {
    std::mt19937 g(identity_me ? 3 : 4);
    correction_case c;
    const int nq = 7;
    c.me = identity_me ? MatrixXd::Identity(nq, nq) : random_spd(g, nq, 0.5);
    c.ke = random_spd(g, nq, 1.0) * 100.0;
    c.kept = {1, 4};
    std::vector<std::vector<double>> q;
    for (int n = 0; n < 3; n++) {
        c.f.push_back(random_matrix(g, nq, 1).col(0));
        c.q.push_back(c.ke.ldlt().solve(c.f.back()));
        // An Eigen vector is contiguous, so the pair of pointers copies its nq entries into the
        // plain vector make_static_corrections takes.
        q.emplace_back(c.q.back().data(), c.q.back().data() + nq);
    }
    std::string err;
    // An ASSERT cannot stand here, because it returns without a value and this function returns
    // the case. After a failure the caller still receives c.
    EXPECT_EQ(make_static_corrections(from_eigen(c.me), from_eigen(c.ke), c.kept, q, &c.sc, &err),
              1)
        << err;
    return c;
}

} // namespace

TEST(StaticCorrections, MassOrthonormalDiagonalStiffnessExactStatics) {
    for (bool identity_me : {true, false}) {
        const correction_case c = make_case(identity_me);
        const MatrixXd t = to_eigen(c.sc.t);
        // The columns of T are the kept modes followed by the corrections. Three independent loads
        // on two kept modes give 2 + 3 = 5 columns.
        const int m = static_cast<int>(c.kept.size()), p = t.cols() - m;
        ASSERT_EQ(p, 3);
        ASSERT_EQ(c.sc.ritz.size(), 3u);
        // The kept modes are the file's modes, exactly.
        for (int j = 0; j < m; j++)
            for (int a = 0; a < t.rows(); a++)
                EXPECT_EQ(t(a, j), a == c.kept[j] ? 1.0 : 0.0);
        const MatrixXd me2 = t.transpose() * c.me * t, ke2 = t.transpose() * c.ke * t;
        // Rows run over all columns of T, but columns only over the corrections: these must be
        // mass-orthonormal among themselves and mass-orthogonal to the kept modes. Stiffness is
        // required to be diagonal only within the corrections; coupling to the kept modes is
        // allowed.
        for (int i = 0; i < t.cols(); i++)
            for (int j = m; j < t.cols(); j++) {
                EXPECT_NEAR(me2(i, j), i == j ? 1.0 : 0.0, 1e-12) << identity_me;
                if (i >= m && i != j) {
                    EXPECT_NEAR(ke2(i, j), 0.0, 1e-12 * ke2.diagonal().cwiseAbs().maxCoeff());
                }
            }
        for (int j = 0; j < p; j++) {
            // With unit mass, the stiffness diagonal of a correction is its Ritz value, and these
            // come in ascending order.
            EXPECT_NEAR(ke2(m + j, m + j), c.sc.ritz[j], 1e-10 * std::fabs(c.sc.ritz[j]));
            if (j > 0) {
                EXPECT_LE(c.sc.ritz[j - 1], c.sc.ritz[j]);
            }
        }
        // The reduced body's static solution of each load is the full one.
        for (size_t n = 0; n < c.f.size(); n++) {
            // Since f = Ke q, any q = T y satisfies (T^T Ke T) y = T^T f. The reduced solve
            // therefore returns the full solution exactly when q lies in the span of T, which is
            // what the corrections are added for.
            const VectorXd q2 = ke2.ldlt().solve(t.transpose() * c.f[n]);
            const VectorXd u = t * q2;
            EXPECT_LE((u - c.q[n]).cwiseAbs().maxCoeff(), 1e-12 * c.q[n].cwiseAbs().maxCoeff());
        }
    }
}

TEST(StaticCorrections, RepresentedCasesAreDropped) {
    const int nq = 4;
    reduce_matrix me = from_eigen(MatrixXd::Identity(nq, nq)), ke(nq, nq);
    for (int a = 0; a < nq; a++)
        ke(a, a) = 10.0 * (a + 1);
    // Case 0 lies in the kept modes; case 2 repeats case 1 outside them up to 1e-12; case 3 adds
    // a new direction.
    const std::vector<std::vector<double>> q = {
        {1, 2, 0, 0}, {5, 0, 1, 2}, {7, 3, 2, 4 + 2e-12}, {0, 0, 1, -1}};
    // Outside the kept modes, case 1 leaves (1, 2), case 2 leaves (2, 4 + 2e-12), twice that up to
    // the tolerance, and case 3 leaves (1, -1). Cases 0 and 2 go, so T has two kept columns and
    // two corrections.
    static_corrections sc;
    std::string err;
    ASSERT_EQ(make_static_corrections(me, ke, {0, 1}, q, &sc, &err), 1);
    EXPECT_EQ(sc.dropped, (std::vector<int>{0, 2}));
    EXPECT_EQ(sc.t.cols, 4);
    // No kept mode: every case contributes, the identity of its entries intact.
    ASSERT_EQ(make_static_corrections(me, ke, {}, {{0, 0, 0, 3}}, &sc, &err), 1);
    // The same sc is used again, so its earlier four columns must have been replaced. The solution
    // (0, 0, 0, 3) is scaled to unit mass, giving 1 in the last row, and its Ritz value is ke(3,
    // 3) = 40.
    EXPECT_EQ(sc.t.cols, 1);
    EXPECT_NEAR(sc.t(3, 0), 1.0, 1e-15);
    EXPECT_NEAR(sc.ritz[0], 40.0, 1e-12);
}

// Only mode 0, with mass -1, is kept; the positive mass of mode 1 does not help.
// Mass-orthogonalising against the kept modes needs their mass block positive definite, so the
// call returns 0 with a message.
TEST(StaticCorrections, KeptMassNotPositiveIsRefused) {
    reduce_matrix me(2, 2), ke(2, 2);
    me(0, 0) = -1.0;
    me(1, 1) = 1.0;
    static_corrections sc;
    std::string err;
    EXPECT_EQ(make_static_corrections(me, ke, {0}, {{1, 1}}, &sc, &err), 0);
    EXPECT_EQ(err, "block \"Me\": the modal mass of the kept modes is not positive definite");
}
