// The tests' SID file builder (see sid_builder.h).
#include "sid_builder.h"

#include <cstdio>

// Builds the text of a SID file by joining strings: small helpers format one value, one index
// line, one named block and one table, and `sid_text` strings them together in file order. The
// vectors count from 0 and the text from 1, so 1 is added wherever an index is written. Entries
// equal to 0 are skipped, so an all-zero table still gives its block, with just the name and end
// lines. `small_body` returns a filled description by value, which a test can alter before it asks
// for the text.
static std::string number(double v) {
    // The longest finite double in this format takes 24 characters, as in
    // -2.2250738585072014e-308, so 40 leaves room for the terminator.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

static std::string m0(int i, int j, double v) {
    return "                m0(" + std::to_string(i) + ", " + std::to_string(j) +
           ")    = " + number(v) + "\n";
}

// `lines` must be empty or end in a newline, because the end line is appended directly behind it.
static std::string block(const std::string& name, const std::string& lines, const char* indent) {
    return indent + name + "\n" + lines + indent + "end " + name + "\n";
}

// The table is indexed by mode first; `mode_first` tells whether the text keeps that order. In
// `small_body`, `phi[0][2]` = 0.3 of the second node becomes m0(3, 1), direction before mode,
// while `ct[0][2]` = 1.2 becomes m0(1, 3).
template <size_t N>
static std::string rows(const std::vector<std::array<double, N>>& table, bool mode_first) {
    std::string s;
    for (size_t a = 0; a < table.size(); a++)
        for (size_t b = 0; b < N; b++)
            if (table[a][b] != 0.0)
                s += mode_first ? m0(int(a) + 1, int(b) + 1, table[a][b])
                                : m0(int(b) + 1, int(a) + 1, table[a][b]);
    return s;
}

std::string sid_text(const sid_body_spec& body, int cut_after_node) {
    std::string s = "  " + std::to_string(body.nodes.size()) + "  " +
                    std::to_string(body.modes.size()) + "  " + body.header_note + "\n";
    s += " part\n      new modal = \n           refmod\n";
    s += "                mass     = " + number(body.mass) + "\n";
    s += "                nelastq  = " + std::to_string(body.modes.size()) + "\n";
    for (size_t k = 0; k < body.modes.size(); k++)
        s += "                ielastq(" + std::to_string(k + 1) + ") =" + body.modes[k] + "\n";
    s += "           end refmod\n           frame\n";
    const char* in = "                     ";
    for (size_t n = 0; n < body.nodes.size(); n++) {
        const sid_node_spec& node = body.nodes[n];
        s += "                new node = " + node.name + "\n";
        std::string origin;
        for (int d = 0; d < 3; d++)
            if (node.pos[d] != 0.0)
                origin += m0(d + 1, 1, node.pos[d]);
        s += block("origin", origin, in);
        s += block("phi", rows(node.phi, false), in);
        s += block("psi", rows(node.psi, false), in);
        s += "                end node\n";
        // `cut_after_node` is a position counted from 0, not a node name. The counts in the header
        // still name all nodes, so the cut text promises more than it holds. A value of -1, or one
        // past the last node, never matches and the text is complete.
        if (static_cast<int>(n) == cut_after_node)
            return s;
    }
    s += "           end frame\n";
    const char* top = "           ";
    std::string mdcm, j, ke;
    for (int d = 0; d < 3; d++)
        if (body.mdcm[d] != 0.0)
            mdcm += m0(d + 1, 1, body.mdcm[d]);
    for (int d = 0; d < 6; d++)
        if (body.j[d] != 0.0)
            j += m0(d + 1, 1, body.j[d]);
    // Both triangles are written just as given; nothing is mirrored, so a symmetric Ke must be
    // filled in on both sides.
    for (size_t a = 0; a < body.ke.size(); a++)
        for (size_t b = 0; b < body.ke[a].size(); b++)
            if (body.ke[a][b] != 0.0)
                ke += m0(int(a) + 1, int(b) + 1, body.ke[a][b]);
    s += block("mdCM", mdcm, top) + block("J", j, top) + block("Ct", rows(body.ct, true), top) +
         block("Cr", rows(body.cr, true), top) + block("Oe", rows(body.oe, true), top) +
         block("Ke", ke, top);
    s += "      end modal\n end part\n";
    return s;
}

sid_body_spec small_body() {
    sid_body_spec b;
    b.header_note = ":No. nodes, No. modes: small body for the batch tests";
    b.mass = 3.0;
    b.modes = {" Eigen Mode    1 :   0.32 Hz", " Eigen Mode    2 :   0.48 Hz"};
    // phi and psi per mode: {x, y, z}
    b.nodes = {
        {"1", {0, 0, 0}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
        {"2", {1, 0, 0}, {{0, 0, 0.3}, {0, 0.2, 0}}, {{0, -0.4, 0}, {0, 0, 0.3}}},
        {"2", {2, 0, 0}, {{0, 0, 0.8}, {0, 0.6, 0}}, {{0, -0.6, 0}, {0, 0, 0.5}}},
        {"tip", {3, 0, 0}, {{0, 0, 1.4}, {0, 1.1, 0}}, {{0, -0.7, 0}, {0, 0, 0.6}}},
    };
    // 4.5 is the mass 3.0 times 1.5, the middle of the line of nodes from x = 0 to 3.
    b.mdcm = {4.5, 0, 0};
    b.j = {0.1, 10.5, 10.5, 0, 0, 0};
    b.ct = {{0, 0, 1.2}, {0, 0.9, 0}};
    b.cr = {{0, -2.6, 0}, {0, 0, 2.1}};
    b.oe = {{0.05, 0, 0, 0, 0, 0}, {0, 0, 0, -0.02, 0, 0}};
    // The diagonal agrees with the frequencies in the mode texts: sqrt(4) / (2 pi) = 0.32 and
    // sqrt(9) / (2 pi) = 0.48. Change them together.
    b.ke = {{4.0, 0}, {0, 9.0}};
    return b;
}
