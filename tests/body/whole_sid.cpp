// whole_sid: a body of a few nodes whose blocks satisfy every relation of the format: origin
// m1 = phi, AP m1 = skew(psi), mdCM m1 = Ct, sym(Gr_k) = J1_k, Ge = 2 Cr1, Oe0 from J1.
#include "whole_sid.h"

#include <cmath>

// A repeatable pseudo-random value from -0.9995 to 1.0005 in steps of 0.001; the unsigned seed
// wraps and is advanced for the next call. Seed 7 becomes 3429651764, shifted 13397077, remainder
// 382, so the first value is -0.618 + 0.0005 = -0.6175. The cast to int comes before the
// subtraction, which would otherwise wrap.
static double val(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return ((int)((seed >> 8) % 2001) - 1000) / 1000.0 + 0.0005; // never 0
}

body_document whole_sid(const whole_sid_options& o) {
    body_document d;
    const int nq = o.modes;
    // The fixed seed gives the same body for the same options. Adding or reordering a call of val
    // changes the numbers drawn after it.
    unsigned seed = 7;
    d.nodes = o.nodes;
    d.modes = nq;
    d.header_text = "    :No. nodes, No. modes: a body made by the tests";
    d.mass = 12.5;
    d.mass_text = body_format_number(12.5, {});
    d.nelastq = nq;
    // The labels are plain multiples of 3 Hz and are not derived from Ke.
    for (int m = 1; m <= nq; m++)
        d.labels.push_back("Eigen Mode " + std::to_string(m) + " : " + std::to_string(m * 3) +
                           ".000 Hz");
    for (int n = 0; n < o.nodes; n++) {
        body_node node;
        node.id = std::to_string(10 * n + 7);
        node.rframe = "body ref";
        // These references point into node, so the blocks are filled in place and the node is
        // appended to the list once they are complete.
        body_block& org = node.blocks[NODE_ORIGIN] = body_block("origin", 1, 3, 1, nq, 3);
        body_block& phi = node.blocks[NODE_PHI] = body_block("phi", 0, 3, nq, nq, 3);
        body_block& psi = node.blocks[NODE_PSI] = body_block("psi", 0, 3, nq, nq, 3);
        body_block& ap = node.blocks[NODE_AP] = body_block("AP", 1, 3, 3, nq, 3);
        for (int i = 1; i <= 3; i++)
            org.add(i, 0, 1, 0.5 * n + i);
        // Both arrays hold three rows of nq values, so row i and mode k, counted from 1, sit at (i
        // - 1) * nq + k - 1.
        std::vector<double> p(3 * nq), s(3 * nq);
        for (int i = 0; i < 3 * nq; i++) {
            p[i] = val(seed);
            s[i] = val(seed);
        }
        for (int i = 1; i <= 3; i++)
            for (int k = 1; k <= nq; k++) {
                phi.add(i, 0, k, p[(i - 1) * nq + k - 1]);
                psi.add(i, 0, k, s[(i - 1) * nq + k - 1]);
                // The same number as in phi, now as the first-order term of mode k.
                org.add(i, k, 1, p[(i - 1) * nq + k - 1]);
            }
        for (int i = 1; i <= 3; i++)
            ap.add(i, 0, i, 1.0);
        for (int k = 1; k <= nq; k++) {
            const double v1 = s[k - 1], v2 = s[nq + k - 1], v3 = s[2 * nq + k - 1];
            // The matrix of the cross product with psi's column k. Its zero diagonal is not
            // stored; the other entries are never zero because val is not.
            const double sk[3][3] = {{0, -v3, v2}, {v3, 0, -v1}, {-v2, v1, 0}};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    if (sk[i][j] != 0.0)
                        ap.add(i + 1, k, j + 1, sk[i][j]);
        }
        d.nodes_list.push_back(node);
    }
    d.node_count = o.nodes;
    auto& B = d.blocks;
    B[BODY_MDCM] = body_block("mdCM", 1, 3, 1, nq, 3);
    B[BODY_J] = body_block("J", 1, 6, 1, nq, 3);
    B[BODY_CT] = body_block("Ct", 0, nq, 3, nq, 3);
    B[BODY_CR] = body_block("Cr", 1, nq, 3, nq, 3);
    B[BODY_ME] = body_block("Me", 0, nq, nq, nq, 2);
    B[BODY_GR] = body_block("Gr", 0, 3, 3 * nq, nq, 3);
    B[BODY_GE] = body_block("Ge", 0, nq, 3 * nq, nq, 3);
    B[BODY_OE] = body_block("Oe", 1, nq, 6, nq, 3);
    B[BODY_KSIGMA] = body_block("ksigma", 0, nq, 1, nq, 0);
    B[BODY_KE] = body_block("Ke", 0, nq, nq, nq, 2);
    B[BODY_DE] = body_block("De", 0, nq, nq, nq, 2);
    // Drawn before the blocks are filled, since several blocks take their values from the same
    // array.
    std::vector<double> ct(3 * nq), j1(6 * nq), cr1(nq * nq * 3);
    for (double& v : ct)
        v = val(seed);
    for (double& v : j1)
        v = val(seed);
    for (double& v : cr1)
        v = val(seed);
    for (int i = 1; i <= 3; i++)
        B[BODY_MDCM].add(i, 0, 1, 2.0 * i);
    // Ct transposed: row i of mode k here is row k, column i there.
    for (int i = 1; i <= 3; i++)
        for (int k = 1; k <= nq; k++)
            B[BODY_MDCM].add(i, k, 1, ct[(k - 1) * 3 + i - 1]);
    // The order is xx, yy, zz, xy, xz, yz, which the matrix built for Gr below relies on.
    const double j0[6] = {30.0, 40.0, 50.0, -1.0, 0.5, -0.25};
    for (int c = 1; c <= 6; c++)
        B[BODY_J].add(c, 0, 1, j0[c - 1]);
    for (int c = 1; c <= 6; c++)
        for (int k = 1; k <= nq; k++)
            B[BODY_J].add(c, k, 1, j1[(c - 1) * nq + k - 1]);
    for (int k = 1; k <= nq; k++)
        for (int j = 1; j <= 3; j++) {
            B[BODY_CT].add(k, 0, j, ct[(k - 1) * 3 + j - 1]);
            B[BODY_CR].add(k, 0, j, 0.1 * k + j);
        }
    for (int a = 1; a <= nq; a++)
        for (int k = 1; k <= nq; k++)
            for (int j = 1; j <= 3; j++)
                B[BODY_CR].add(a, k, j, cr1[((a - 1) * nq + k - 1) * 3 + j - 1]);
    for (int a = 1; a <= nq; a++)
        for (int b = 1; b <= nq; b++) {
            // The full Me is 0.3 in each place plus 1.7 + a on the diagonal, so it is positive
            // definite for any number of modes. Four modes have the diagonal 3, 4, 5, 6.
            const double me =
                a == b ? (o.mass_normalised ? 1.0 : 2.0 + a) : (o.mass_normalised ? 0.0 : 0.3);
            if (me != 0.0)
                B[BODY_ME].add(a, 0, b, me);
            // Ke is coupled by 10 off the diagonal, even when Me is the identity.
            const double ke = a == b ? 1000.0 * a * a : 10.0;
            B[BODY_KE].add(a, 0, b, ke);
            if (a == b)
                B[BODY_DE].add(a, 0, b, 0.02 * a);
        }
    for (int k = 1; k <= nq; k++) {
        auto J1 = [&](int c) { return j1[(c - 1) * nq + k - 1]; };
        // Gr's part for mode k is this symmetric matrix itself, so its symmetric part equals J1
        // with nothing left over.
        const double s[3][3] = {
            {J1(1), J1(4), J1(5)}, {J1(4), J1(2), J1(6)}, {J1(5), J1(6), J1(3)}};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                B[BODY_GR].add(i + 1, 0, body_gyro_column(o.gr_layout, nq, k, j + 1), s[i][j]);
    }
    for (int a = 1; a <= nq; a++)
        for (int k = 1; k <= nq; k++)
            for (int j = 1; j <= 3; j++)
                B[BODY_GE].add(a, 0, body_gyro_column(o.ge_layout, nq, k, j),
                               2.0 * cr1[((a - 1) * nq + k - 1) * 3 + j - 1]);
    // Column c + 1 of Oe takes row[c] of J1. The last two are crossed: column 5 uses row 6 (yz)
    // and column 6 uses row 5 (xz). Diagonal terms get the factor -0.5, the others -1.
    const int row[6] = {1, 2, 3, 4, 6, 5};
    const double f[6] = {-0.5, -0.5, -0.5, -1.0, -1.0, -1.0};
    for (int a = 1; a <= nq; a++)
        for (int c = 0; c < 6; c++)
            B[BODY_OE].add(a, 0, c + 1, f[c] * j1[(row[c] - 1) * nq + a - 1]);
    // First-order terms, which leave the relation for Oe0 untouched.
    for (int a = 1; a <= nq; a++)
        B[BODY_OE].add(a, a, 1, -0.75);
    // The layouts recorded here must be those used to place the columns of Gr and Ge above. The m1
    // order does not affect the filling, which passes row, mode and column in the same order in
    // either case.
    d.dialect.m1_order = o.row_column_mode ? BODY_M1_ROW_COLUMN_MODE : BODY_M1_ROW_MODE_COLUMN;
    d.dialect.gr_layout = o.gr_layout;
    d.dialect.ge_layout = o.ge_layout;
    return d;
}
