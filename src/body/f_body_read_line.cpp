// body_read_line: one line of an SID file into the document, by the file's grammar:
//   header line; "part"; "new modal = [name]"; "refmod" with "mass", "nelastq" and one
//   "ielastq ( i) = label" per mode, "end refmod"; "frame" with the nodes ("new node = id",
//   "rframe = ...", the blocks origin, phi, psi, AP, "end node"); "end frame"; the body's
//   blocks; "end modal"; "end part".
// A block: its name; "order", "nrow", "ncol", "nq", "nqn", "structure" in this order (each
// "= whole number"); entries "m0( i, j) = v" and "m1( i, k, j) = v" in any order; "end <name>".
// Blank lines may stand anywhere; blanks and tabs around a line's words are ignored. A block
// that no rule covers (an unknown name, order 2 or more, nqn other than 0, entries of a
// higher order than 1) is kept as its lines and named in doc->unsupported. Anything else that
// breaks the grammar is an error naming the line and what was expected there.
// Returns 1, or 0 with *r.error set.
#include "body/body.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The reader's position in the grammar, kept in r.state between calls. A complete file passes from
// S_HEADER through S_FRAME to S_NODES, which alternates with S_NODE once per node, then through
// S_BODY and S_END_PART to S_DONE. S_BLOCK and S_SKIP are detours entered from S_NODE or S_BODY,
// and both return to the state saved in r.back.
enum {
    S_HEADER,
    S_PART,
    S_MODAL,
    S_REFMOD,
    S_IN_REFMOD,
    S_FRAME,
    S_NODES,
    S_NODE,
    S_BLOCK,
    S_BODY,
    S_END_PART,
    S_DONE,
    S_SKIP,
};

// Indexed by r.step, so the order here is the order the file must follow. The case numbers in
// block_line and the messages of body_read_expected depend on the same order.
const char* const steps[6] = {"order", "nrow", "ncol", "nq", "nqn", "structure"};

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, valid no longer than that text. A string of blanks
// alone gives an empty view.
std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        a++;
    while (b > a && blank(s[b - 1]))
        b--;
    return s.substr(a, b - a);
}

// The words of s with every run of blanks made one blank.
std::string words(std::string_view s) {
    // A blank run is noted in gap and written just before the next word, so leading and trailing
    // blanks vanish: "  end   node " becomes "end node".
    std::string out;
    bool gap = false;
    for (char c : s) {
        if (blank(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty())
            out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

// Returns 0 so that a caller can write the error and leave in one statement. The line number is
// that of the line being read, since body_read_line counts it before anything else.
int fail(body_reader& r, const std::string& what) {
    *r.error = "line " + std::to_string(r.line) + ": " + what;
    return 0;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Needs r.block to point at the block being read and r.back to hold the level it was started from;
// the node is named when that level is S_NODE.
std::string in_block(const body_reader& r) {
    std::string s = " in block " + quoted(r.block->name);
    if (r.back == S_NODE)
        s += " of node " + quoted(r.node.id);
    return s;
}

// The whole text must be used up, so "12 x" and "1.5" fail, as does a value that does not fit a
// long. A minus sign can pass, so callers check the range themselves.
bool whole_number(std::string_view t, long* v) {
    t = trim(t);
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), *v);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

// A number as SID files write it ("D" or "E" exponents, either case, a bare "0"). *canonical
// says whether the text is exactly what body_format_number writes for the value in *style
// (then set to the text's style).
bool number(std::string_view t, double* v, bool* canonical, body_number_style* style) {
    char buf[80];
    // The bound keeps the copy below within buf. Empty text is refused here, which also lets t[0]
    // be read.
    if (t.empty() || t.size() >= sizeof buf)
        return false;
    size_t n = 0, from = 0;
    // std::from_chars takes no leading plus sign, so it is left out of the copy. The text itself
    // still has it, and the shape test below then finds it not canonical.
    if (t[0] == '+')
        from = 1;
    for (size_t i = from; i < t.size(); i++) {
        char c = t[i];
        // std::from_chars knows no "D" exponent: "-1.43D-17" is parsed as "-1.43E-17".
        buf[n++] = (c == 'D' || c == 'd') ? 'E' : c;
    }
    if (n == 0)
        return false;
    const auto res = std::from_chars(buf, buf + n, *v);
    // std::from_chars also accepts words such as "inf" and "nan", which isfinite turns away; an
    // overflowing exponent is caught by res.ec.
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(*v))
        return false;
    // shape [-]d.d...d<letter><sign>dd[d]
    *canonical = false;
    size_t i = 0;
    if (t[i] == '-')
        i++;
    // From here on the value is valid, and every return is true; an early one merely leaves
    // *canonical false and *style untouched. A bare "0" stops here, being shorter than a digit, a
    // point and a digit.
    if (i + 3 > t.size() || t[i] < '0' || t[i] > '9' || t[i + 1] != '.')
        return true;
    const bool zero_lead = t[i] == '0';
    const size_t d0 = i + 2;
    size_t d = d0;
    bool all_zero = zero_lead;
    while (d < t.size() && t[d] >= '0' && t[d] <= '9') {
        if (t[d] != '0')
            all_zero = false;
        d++;
    }
    const int digits = (int)(d - d0);
    // One digit before the point and 14 after it make 15 significant digits, the number a normal
    // double carries from decimal text and back unchanged. With more, the value written again
    // could differ from the text in its last digit.
    if (digits < 1 || digits > 14 || d + 3 > t.size())
        return true;
    const char letter = t[d];
    if (letter != 'D' && letter != 'E' && letter != 'd' && letter != 'e')
        return true;
    const char sign = t[d + 1];
    if (sign != '+' && sign != '-')
        return true;
    const size_t x0 = d + 2, xn = t.size() - x0;
    for (size_t x = x0; x < t.size(); x++)
        if (t[x] < '0' || t[x] > '9')
            return true;
    // std::to_chars pads the exponent to two digits and uses a third when needed, so "+05" and
    // "-117" have its form while "+5" and "+005" do not.
    if (xn < 2 || xn > 3 || (xn == 3 && t[x0] == '0'))
        return true;
    // Scientific form begins with 0 for zero alone, and then with exponent +00. "0.00D+00" passes,
    // while "0.15D+01" does not, because the value would be written as 1.5D+00.
    if (zero_lead) {
        if (!all_zero || sign != '+' || t.substr(x0) != "00")
            return true;
    }
    *canonical = true;
    style->digits = digits;
    style->exponent = letter;
    return true;
}

// rows and columns that block `name` must have in a body of nq modes; false for an unknown name
bool dims(
    std::string_view name, long nq, long* rows, long* cols, int* node_block, int* body_block_id) {
    *node_block = -1;
    *body_block_id = -1;
    // The index found here also selects the row of the shape table below, so the tables must keep
    // the order of the name arrays.
    for (int b = 0; b < NODE_BLOCKS; b++)
        if (name == body_node_block_names[b])
            *node_block = b;
    for (int b = 0; b < BODY_BLOCKS; b++)
        if (name == body_block_names[b])
            *body_block_id = b;
    // Positive numbers are fixed sizes, -1 stands for nq and -3 for 3 nq. With nq = 12, {3, -3}
    // gives 3 rows and 36 columns, and {-1, 6} gives 12 rows and 6 columns.
    static const long shape[NODE_BLOCKS][2] = {{3, 1}, {3, -1}, {3, -1}, {3, 3}};
    static const long body_shape[BODY_BLOCKS][2] = {{3, 1},   {6, 1},   {-1, 3},  {-1, 3},
                                                    {-1, -1}, {3, -3},  {-1, -3}, {-1, 6},
                                                    {-1, 1},  {-1, -1}, {-1, -1}};
    const long* s = *node_block >= 0      ? shape[*node_block]
                    : *body_block_id >= 0 ? body_shape[*body_block_id]
                                          : nullptr;
    if (!s)
        return false;
    auto count = [&](long c) { return c == -1 ? nq : c == -3 ? 3 * nq : c; };
    *rows = count(s[0]);
    *cols = count(s[1]);
    return true;
}

// Switches to S_SKIP, where body_read_line collects lines until one reads as `end`. r.back must be
// set beforehand: it decides whether the part belongs to a node, and finish_skip returns to it.
// node_count is raised at "end node", so during a node it is that node's 0-based index; parts at
// the body's level get -1.
void start_skip(body_reader& r, const std::string& finding, std::string_view end) {
    r.skipped = body_unsupported{r.line, finding, r.back == S_NODE ? r.doc->node_count : -1, {}};
    r.skip_end = std::string(end);
    r.state = S_SKIP;
}

// the block being read becomes an unsupported part: its lines so far (the entries already
// read written again from their values' texts) and the lines up to its end
void block_to_skip(body_reader& r, const std::string& finding) {
    body_block* b = r.block;
    // Must come before the lines are filled in, because start_skip replaces r.skipped as a whole,
    // and before the block is reset, because the end line is built from its name.
    start_skip(r, finding, "end " + b->name);
    r.skipped.line = b->line;
    // r.raw holds the name and the parameter lines read so far, including the one that caused the
    // skip. Entries are not in it, so the loop below rebuilds them from the block.
    r.skipped.lines = std::move(r.raw);
    r.raw.clear();
    for (size_t n = 0; n < b->size(); n++) {
        const body_entry e = b->entry(n);
        // k = 0 marks a zeroth-order entry, since mode indices start at 1. The indices are still
        // in the order the file gave them, so an m1 entry comes out with its two last indices as
        // they were read.
        std::string l = e.k == 0 ? "m0( " + std::to_string(e.i) + ", " + std::to_string(e.j) + ")"
                                 : "m1( " + std::to_string(e.i) + ", " + std::to_string(e.k) +
                                       ", " + std::to_string(e.j) + ")";
        const std::string t = b->text(n);
        // A minus sign takes the place of the blank after "=": "m0( 1, 2) = 1.5" but "m0( 1, 2)
        // =-1.5".
        l += " =" + std::string(t[0] == '-' ? "" : " ") + t;
        r.skipped.lines.push_back(l);
    }
    const std::string name = b->name;
    *b = body_block();
    b->name = name;
}

// Reached once the end line has been added to the skipped lines, so the stored part runs through
// its own "end" line.
void finish_skip(body_reader& r) {
    r.doc->unsupported.push_back(std::move(r.skipped));
    r.skipped = body_unsupported{};
    r.state = r.back;
}

// relation stats of a node that has been read: origin m1 against phi, AP m1 against skew(psi),
// for both orders of the m1 indices (the entries are still as the file wrote them)
void measure_node(body_reader& r) {
    // The results are running maxima in the document, taken over the nodes as they end. The order
    // of the indices can therefore be decided at the end of the file without the nodes being kept.
    body_document& d = *r.doc;
    const body_node& n = r.node;
    const int nq = d.modes;
    auto dense = [&](const body_block& b) {
        // A block that is absent, or has another shape, counts as zeros. The first-order entries
        // are then compared with zero, and nonzero ones show up as differences in full.
        std::vector<double> m((size_t)3 * nq, 0.0);
        if (b.present && b.nrow == 3 && b.ncol == nq)
            m = b.m0_dense();
        return m;
    };
    const body_block& o = n.blocks[NODE_ORIGIN];
    if (o.present && o.m1_count() > 0) {
        const std::vector<double> phi = dense(n.blocks[NODE_PHI]);
        for (int ord = 0; ord < 2; ord++) {
            std::vector<double> m1((size_t)3 * nq, 0.0);
            for (size_t e = 0; e < o.size(); e++) {
                const body_entry x = o.entry(e);
                if (x.k == 0)
                    continue;
                // Both readings of the same entry. With nq = 12, an origin entry written m1( 2, 5,
                // 1) is mode 5, column 1 in order 0 and lands at (2-1) 12 + 5-1 = 16. In order 1
                // it is mode 1, column 5, which origin does not have, so it is left out and its
                // place stays 0.
                const int k = ord == 0 ? x.k : x.j, j = ord == 0 ? x.j : x.k;
                if (j == 1 && k <= nq)
                    m1[(size_t)(x.i - 1) * nq + k - 1] = x.value;
            }
            // Difference and scale are kept apart and divided later, in body_find_m1_order. The
            // tolerance is thus relative to the largest entry of all nodes, and a node with tiny
            // values does not decide the order by its rounding.
            body_node_relation& s = d.origin_phi;
            s.tested[ord] = true;
            for (size_t a = 0; a < m1.size(); a++) {
                s.diff[ord] = std::fmax(s.diff[ord], std::fabs(m1[a] - phi[a]));
                s.scale[ord] =
                    std::fmax(s.scale[ord], std::fmax(std::fabs(m1[a]), std::fabs(phi[a])));
            }
        }
    }
    const body_block& ap = n.blocks[NODE_AP];
    if (ap.present && ap.m1_count() > 0) {
        const std::vector<double> psi = dense(n.blocks[NODE_PSI]);
        for (int ord = 0; ord < 2; ord++) {
            std::vector<double> m1((size_t)9 * nq, 0.0); // (i, k, j) at (i-1) 3 nq + (k-1) 3 + j-1
            for (size_t e = 0; e < ap.size(); e++) {
                const body_entry x = ap.entry(e);
                if (x.k == 0)
                    continue;
                const int k = ord == 0 ? x.k : x.j, j = ord == 0 ? x.j : x.k;
                // In the order that does not fit, an index can exceed its range, and this test
                // keeps the write inside m1. With nq = 12, m1( 1, 7, 2) read in order 1 would be
                // mode 2, column 7 and is dropped.
                if (j <= 3 && k <= nq)
                    m1[((size_t)(x.i - 1) * nq + k - 1) * 3 + j - 1] = x.value;
            }
            body_node_relation& s = d.ap_psi;
            s.tested[ord] = true;
            for (int k = 0; k < nq; k++) {
                // psi is stored by rows with one column per mode, so v1, v2 and v3 are column k,
                // the vector whose skew matrix is compared with the 3 by 3 slice of mode k.
                const double v1 = psi[0 * (size_t)nq + k], v2 = psi[1 * (size_t)nq + k],
                             v3 = psi[2 * (size_t)nq + k];
                const double sk[3][3] = {{0.0, -v3, v2}, {v3, 0.0, -v1}, {-v2, v1, 0.0}};
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++) {
                        const double a = m1[((size_t)i * nq + k) * 3 + j], b = sk[i][j];
                        s.diff[ord] = std::fmax(s.diff[ord], std::fabs(a - b));
                        s.scale[ord] =
                            std::fmax(s.scale[ord], std::fmax(std::fabs(a), std::fabs(b)));
                    }
            }
        }
    }
}

// b must stay in place until the block ends, because r.block points at it. The caller has set
// r.back, the state to return to.
int start_block(body_reader& r, body_block* b, std::string_view name) {
    *b = body_block();
    b->name = std::string(name);
    b->present = true;
    b->line = r.line;
    // The style found last in an earlier block is the starting guess; the first entry can still
    // replace it, see block_line.
    b->style = r.style;
    r.block = b;
    r.step = 0;
    r.raw.clear();
    // The name line and the parameter lines are collected here in case the block turns out to be
    // unsupported and block_to_skip has to hand them over.
    r.raw.emplace_back(name);
    r.state = S_BLOCK;
    return 1;
}

// Reads a block in two phases: while r.step is below 6 the line must be the next parameter; after
// that it must be an entry or the end line. A block may end without any entry.
int block_line(body_reader& r, std::string_view t) {
    body_block& b = *r.block;
    if (r.step < 6) {
        // Stored before the line is checked, so that the line with an unsupported order or nqn is
        // itself among the skipped lines.
        r.raw.emplace_back(t);
        const size_t eq = t.find('=');
        const std::string key = words(t.substr(0, eq == std::string_view::npos ? t.size() : eq));
        if (eq == std::string_view::npos || key != steps[r.step])
            return fail(r, quoted(steps[r.step]) + " expected" + in_block(r));
        long v = 0;
        // The upper bound makes the casts to int below lose nothing.
        if (!whole_number(t.substr(eq + 1), &v) || v < 0 || v > 100000000)
            return fail(r, "a whole number expected after " + quoted(steps[r.step]) + in_block(r));
        long rows = 0, cols = 0;
        int nb = 0, bb = 0;
        // The size is not taken from the file but follows from the block's name and the header's
        // mode count; nrow and ncol are merely checked against it.
        dims(b.name, r.doc->modes, &rows, &cols, &nb, &bb);
        switch (r.step) {
            case 0:
                b.order = (int)v;
                // Leaves before r.step is raised. The rest of the block, with its remaining
                // parameters, is then collected unread in S_SKIP up to its end line.
                if (v >= 2) {
                    block_to_skip(r, "line " + std::to_string(r.line) + ": order " +
                                         std::to_string(v) + " is not supported" + in_block(r));
                    return 1;
                }
                break;
            case 1:
                if (v != rows)
                    return fail(r, quoted("nrow = " + std::to_string(rows)) + " expected" +
                                       in_block(r));
                b.nrow = (int)v;
                break;
            case 2:
                if (v != cols)
                    return fail(r, quoted("ncol = " + std::to_string(cols)) + " expected" +
                                       in_block(r));
                b.ncol = (int)v;
                break;
            case 3:
                if (v != r.doc->modes)
                    return fail(r, quoted("nq = " + std::to_string(r.doc->modes)) + " expected" +
                                       in_block(r) + " (the header counts " +
                                       std::to_string(r.doc->modes) + " modes)");
                b.nq = (int)v;
                break;
            case 4:
                b.nqn = (int)v;
                if (v != 0) {
                    block_to_skip(r, "line " + std::to_string(r.line) + ": nqn " +
                                         std::to_string(v) + " is not supported" + in_block(r));
                    return 1;
                }
                break;
            case 5:
                if (v > 4)
                    return fail(r, "a structure code 0 to 4 expected" + in_block(r));
                b.structure = (int)v;
                // A full zeroth-order block has rows times cols entries. The cap of 2^20 keeps a
                // large mode count in the header from claiming memory before any entry has been
                // read.
                b.reserve((size_t)std::min<long>(rows * cols, 1L << 20));
                break;
        }
        r.step++;
        return 1;
    }
    // A digit or "n" must follow the "m", so other words beginning with "m" fall through to the
    // end test. The whole run of digits and "n" is the kind: "m2" or "m0n" sends the block to the
    // skipped parts.
    if (t.size() > 1 && t[0] == 'm' && ((t[1] >= '0' && t[1] <= '9') || t[1] == 'n')) {
        size_t p = 1;
        while (p < t.size() && ((t[p] >= '0' && t[p] <= '9') || t[p] == 'n'))
            p++;
        const std::string_view kind = t.substr(0, p);
        if (kind != "m0" && kind != "m1") {
            block_to_skip(r, "line " + std::to_string(r.line) + ": entry " + quoted(kind) +
                                 " is not supported" + in_block(r));
            // Entry lines are not collected in r.raw and this one was not pushed into the block,
            // so it has to be added by hand after the rebuilt ones.
            r.skipped.lines.emplace_back(t); // the entry itself
            return 1;
        }
        const int want = kind == "m0" ? 2 : 3;
        const char* form = kind == "m0" ? "\"m0( i, j) = value\"" : "\"m1( i, k, j) = value\"";
        while (p < t.size() && blank(t[p]))
            p++;
        // Holds i, j for m0 and i, k, j for m1, in the order written. For "m1( 2, 5, 1)" the loop
        // takes 2 and 5 at their commas and 1 at the closing bracket, where got must equal want.
        long idx[3] = {0, 0, 0};
        int got = 0;
        bool ok = p < t.size() && t[p] == '(';
        p++;
        while (ok) {
            while (p < t.size() && blank(t[p]))
                p++;
            size_t q = p;
            while (q < t.size() && t[q] >= '0' && t[q] <= '9')
                q++;
            // Refuses a missing number, as after a trailing comma, and one index too many before
            // it could be written past idx. At most 9 digits keep the value within an int for the
            // casts below.
            if (q == p || q - p > 9 || got == want) {
                ok = false;
                break;
            }
            std::from_chars(t.data() + p, t.data() + q, idx[got++]);
            p = q;
            while (p < t.size() && blank(t[p]))
                p++;
            if (p < t.size() && t[p] == ',') {
                p++;
                continue;
            }
            ok = p < t.size() && t[p] == ')' && got == want;
            p++;
            break;
        }
        while (ok && p < t.size() && blank(t[p]))
            p++;
        if (!ok || p >= t.size() || t[p] != '=')
            return fail(r, std::string("an entry ") + form + " expected" + in_block(r));
        const std::string_view text = trim(t.substr(p + 1));
        double v = 0.0;
        bool canonical = false;
        // Starts as a copy of the block's style, because number leaves it unchanged when the text
        // is not canonical.
        body_number_style st = b.style;
        if (!number(text, &v, &canonical, &st))
            return fail(r, "a number expected after \"=\"" + in_block(r));
        uint64_t code = 0;
        const long w = std::max(std::max(b.nq, b.ncol), 1);
        if (want == 2) {
            if (idx[0] < 1 || idx[0] > b.nrow || idx[1] < 1 || idx[1] > b.ncol)
                return fail(r, "indices within " + std::to_string(b.nrow) + " rows and " +
                                   std::to_string(b.ncol) + " columns expected" + in_block(r));
            code = b.place((int)idx[0], 0, (int)idx[1]);
        } else {
            // The order of the last two indices is not known yet, so an entry is accepted when
            // either reading fits. With nq = 12 and ncol = 3, m1( 1, 7, 2) fits as row, mode,
            // column alone, whereas m1( 1, 2, 3) fits both ways.
            const bool rmc = idx[1] >= 1 && idx[1] <= b.nq && idx[2] >= 1 && idx[2] <= b.ncol;
            const bool rcm = idx[1] >= 1 && idx[1] <= b.ncol && idx[2] >= 1 && idx[2] <= b.nq;
            if (idx[0] < 1 || idx[0] > b.nrow || (!rmc && !rcm) || b.order < 1)
                return fail(r, (b.order < 1 ? std::string("no first-order entry expected (order 0)")
                                            : "indices within " + std::to_string(b.nrow) +
                                                  " rows, " + std::to_string(b.nq) + " modes and " +
                                                  std::to_string(b.ncol) + " columns expected") +
                                   in_block(r));
            // These three facts are gathered over the whole file for body_find_m1_order. One entry
            // that fits a single reading rules out the other for the file; m1_symmetric holds
            // while the last two indices of the entries are equal, so that the order makes no
            // difference.
            r.doc->m1_entries++;
            if (idx[1] != idx[2])
                r.doc->m1_symmetric = false;
            if (!rmc)
                r.doc->m1_order_possible[0] = false;
            if (!rcm)
                r.doc->m1_order_possible[1] = false;
            (void)w;
            // Stored as written, the second index in the place of the mode. body_read_end swaps
            // the two later if the file turns out to use row, column, mode; measure_node relies on
            // the swap not having happened yet.
            code = b.place((int)idx[0], (int)idx[1], (int)idx[2]);
        }
        // Tells push whether the text differs from what the block's style would give. A canonical
        // first entry in another style sets the block's style, and that of the blocks to come; a
        // later deviating entry is marked instead, since changing the style would alter how the
        // earlier ones are written.
        bool own = !canonical;
        if (canonical && (st.digits != b.style.digits || st.exponent != b.style.exponent)) {
            if (b.size() == 0) {
                b.style = st;
                r.style = st;
            } else
                own = true;
        }
        if (!b.push(code, v, text, own))
            return fail(r, quoted(b.name) + " too large a block (more than 2^32 places)");
        return 1;
    }
    // The level is restored from r.back, so the same code closes blocks of a node and of the body.
    if (words(t) == "end " + b.name) {
        b.shrink();
        r.block = nullptr;
        r.raw.clear();
        r.state = r.back;
        return 1;
    }
    return fail(r, "an entry or " + quoted("end " + b.name) + " expected" + in_block(r));
}

// a line that starts a block at the node's or the body's level; false when it is no block
int level_block(body_reader& r, std::string_view t, bool* done) {
    *done = false;
    // A block starts with its name alone on a line. For anything with "=" or several words, *done
    // stays false and the caller reports what it expected; a return of 0 is kept for an error
    // already written.
    if (t.find('=') != std::string_view::npos)
        return 1;
    const std::string name = words(t);
    if (name.find(' ') != std::string::npos)
        return 1;
    *done = true;
    long rows, cols;
    int nb, bb;
    const bool known = dims(name, r.doc->modes, &rows, &cols, &nb, &bb);
    body_block* target = nullptr;
    if (known && r.back == S_NODE && nb >= 0)
        target = &r.node.blocks[nb];
    if (known && r.back == S_BODY && bb >= 0)
        target = &r.doc->blocks[bb];
    // Reached for an unknown name and for a known one at the wrong level, such as a node's block
    // among the body's. Any single word thus opens a skipped part that lasts until its own "end"
    // line; if that never comes, body_read_end reports it as the expected line.
    if (!target) {
        const std::string where = r.back == S_NODE ? " in node " + quoted(r.node.id) : "";
        start_skip(r,
                   "line " + std::to_string(r.line) + ": block " + quoted(name) + where +
                       " is not supported",
                   "end " + name);
        r.skipped.lines.push_back(name);
        return 1;
    }
    if (target->present)
        return fail(r, "block " + quoted(name) + " given twice" +
                           (r.back == S_NODE ? " in node " + quoted(r.node.id) : ""));
    return start_block(r, target, name);
}

} // namespace

// Dispatches on r.state, so lines must be passed in file order with the same reader. After the
// last one body_read_end has to be called, which checks completeness and settles the index order.
int body_read_line(body_reader& r, std::string_view raw_line) {
    r.line++;
    body_document& d = *r.doc;
    // The header is read from the untrimmed line, because the text after the two counts is kept
    // with its blanks; only the line ending is cut off.
    if (r.state == S_HEADER) {
        size_t p = 0;
        while (p < raw_line.size() && blank(raw_line[p]))
            p++;
        size_t q = p;
        while (q < raw_line.size() && raw_line[q] >= '0' && raw_line[q] <= '9')
            q++;
        size_t s = q;
        while (s < raw_line.size() && blank(raw_line[s]))
            s++;
        size_t e = s;
        while (e < raw_line.size() && raw_line[e] >= '0' && raw_line[e] <= '9')
            e++;
        long nodes = 0, modes = 0;
        // Requires two separate runs of digits of at most 9 each, so both counts fit an int.
        if (q == p || e == s || q - p > 9 || e - s > 9 || s == q)
            return fail(r, "the node and mode counts expected");
        std::from_chars(raw_line.data() + p, raw_line.data() + q, nodes);
        std::from_chars(raw_line.data() + s, raw_line.data() + e, modes);
        if (nodes < 1 || modes < 1)
            return fail(r, "at least one node and one mode expected");
        d.nodes = (int)nodes;
        d.modes = (int)modes;
        std::string_view rest = raw_line.substr(e);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
            rest.remove_suffix(1);
        d.header_text = std::string(rest);
        if (r.options->keep_nodes) // a node takes more than 100 bytes of text
            d.nodes_list.reserve((size_t)std::min<long>(nodes, (long)(r.bytes / 100)));
        r.state = S_PART;
        return 1;
    }
    const std::string_view t = trim(raw_line);
    // Comes before the test for empty lines, so blank lines inside a skipped part are kept, as
    // empty ones. The end line is stored as well.
    if (r.state == S_SKIP) {
        r.skipped.lines.emplace_back(t);
        if (words(t) == r.skip_end)
            finish_skip(r);
        return 1;
    }
    if (t.empty())
        return 1;
    if (r.state == S_BLOCK)
        return block_line(r, t);
    // The cases test eq as well as the key, which tells "part" from "part = x". The split is at
    // the first "=", so a value may contain further ones.
    const size_t eq = t.find('=');
    const std::string key = words(t.substr(0, eq == std::string_view::npos ? t.size() : eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : trim(t.substr(eq + 1));
    switch (r.state) {
        case S_PART:
            if (key != "part" || eq != std::string_view::npos)
                return fail(r, "\"part\" expected");
            r.state = S_MODAL;
            return 1;
        // The "=" and the name are optional here; without them the modal name is empty.
        case S_MODAL:
            if (key != "new modal")
                return fail(r, "\"new modal\" expected");
            d.modal_name = std::string(value);
            r.state = S_REFMOD;
            return 1;
        case S_REFMOD:
            if (key != "refmod" || eq != std::string_view::npos)
                return fail(r, "\"refmod\" expected");
            r.state = S_IN_REFMOD;
            return 1;
        case S_IN_REFMOD: {
            if (key == "mass" && eq != std::string_view::npos) {
                bool canonical;
                body_number_style st;
                if (!number(value, &d.mass, &canonical, &st))
                    return fail(r, "a number expected after \"mass\"");
                d.mass_text = std::string(value);
                return 1;
            }
            if (key == "nelastq" && eq != std::string_view::npos) {
                long v = 0;
                if (!whole_number(value, &v) || v != d.modes)
                    return fail(r, quoted("nelastq = " + std::to_string(d.modes)) +
                                       " expected (the header counts " + std::to_string(d.modes) +
                                       " modes)");
                d.nelastq = (int)v;
                return 1;
            }
            // The key still carries the bracketed index, as in "ielastq ( 3)", so just its
            // beginning is compared. Labels are stored in file order.
            if (key.compare(0, 7, "ielastq") == 0 && eq != std::string_view::npos) {
                if ((long)d.labels.size() >= d.modes)
                    return fail(r, "\"end refmod\" expected (the header counts " +
                                       std::to_string(d.modes) + " modes)");
                d.labels.emplace_back(value);
                return 1;
            }
            if (key == "end refmod" && eq == std::string_view::npos) {
                // Text and count double as marks of what was given: number refuses an empty text,
                // and nelastq must equal the mode count, which is at least 1.
                if (d.mass_text.empty())
                    return fail(r, "\"mass\" expected in \"refmod\"");
                if (d.nelastq == 0)
                    return fail(r, "\"nelastq\" expected in \"refmod\"");
                if ((long)d.labels.size() != d.modes)
                    return fail(r, "\"ielastq\" expected (the header counts " +
                                       std::to_string(d.modes) + " modes)");
                r.state = S_FRAME;
                return 1;
            }
            return fail(
                r, "\"mass\", \"nelastq\", \"ielastq\" or \"end refmod\" expected in \"refmod\"");
        }
        case S_FRAME:
            if (key != "frame" || eq != std::string_view::npos)
                return fail(r, "\"frame\" expected");
            r.state = S_NODES;
            return 1;
        case S_NODES:
            if (key == "new node" && eq != std::string_view::npos) {
                if (d.node_count >= d.nodes)
                    return fail(r, "\"end frame\" expected (the header counts " +
                                       std::to_string(d.nodes) + " nodes)");
                // Starts from an empty node so that nothing of the previous one remains, then
                // names its blocks, since messages and end lines are built from those names.
                r.node = body_node();
                for (int b = 0; b < NODE_BLOCKS; b++)
                    r.node.blocks[b].name = body_node_block_names[b];
                r.node.id = std::string(value);
                r.node.line = r.line;
                r.state = S_NODE;
                return 1;
            }
            if (key == "end frame" && eq == std::string_view::npos) {
                if (d.node_count != d.nodes)
                    return fail(r, "\"new node\" expected (the header counts " +
                                       std::to_string(d.nodes) + " nodes, the frame holds " +
                                       std::to_string(d.node_count) + ")");
                r.state = S_BODY;
                return 1;
            }
            return fail(r, "\"new node\" or \"end frame\" expected");
        case S_NODE: {
            if (key == "rframe" && eq != std::string_view::npos) {
                r.node.rframe = std::string(value);
                return 1;
            }
            if (key == "end node" && eq == std::string_view::npos) {
                // The order matters: the node is measured and shown to on_node while it is still
                // whole, because push_back moves its contents away. Without keep_nodes it is
                // dropped after this, and its share in the relations survives in the document.
                measure_node(r);
                d.node_count++;
                if (r.options->on_node)
                    r.options->on_node(r.node);
                if (r.options->keep_nodes)
                    d.nodes_list.push_back(std::move(r.node));
                r.node = body_node();
                r.state = S_NODES;
                return 1;
            }
            // Set before level_block, which picks the node's or the body's blocks by it, and which
            // passes it on as the state to return to.
            r.back = S_NODE;
            bool done = false;
            if (!level_block(r, t, &done))
                return 0;
            if (done)
                return 1;
            return fail(r, "a block, \"rframe\" or \"end node\" expected in node " +
                               quoted(r.node.id));
        }
        case S_BODY: {
            if (key == "end modal" && eq == std::string_view::npos) {
                r.state = S_END_PART;
                return 1;
            }
            r.back = S_BODY;
            bool done = false;
            if (!level_block(r, t, &done))
                return 0;
            if (done)
                return 1;
            return fail(r, "a block or \"end modal\" expected");
        }
        case S_END_PART:
            if (key != "end part" || eq != std::string_view::npos)
                return fail(r, "\"end part\" expected");
            r.state = S_DONE;
            return 1;
        // S_DONE arrives here. Blank lines after "end part" have already been passed over, so any
        // line that gets this far is an error.
        default:
            return fail(r, "the end of the file expected after \"end part\"");
    }
}

// what the reader still waits for (the message when the file ends here)
std::string body_read_expected(const body_reader& r) {
    // Mirrors the states of body_read_line, so a new state needs a case here too. Inside a block
    // it names the next parameter while r.step is below 6, then the end line.
    switch (r.state) {
        case S_HEADER:
            return "the node and mode counts expected";
        case S_PART:
            return "\"part\" expected";
        case S_MODAL:
            return "\"new modal\" expected";
        case S_REFMOD:
            return "\"refmod\" expected";
        case S_IN_REFMOD:
            return "\"end refmod\" expected";
        case S_FRAME:
            return "\"frame\" expected";
        case S_NODES:
            return "\"new node\" or \"end frame\" expected";
        case S_NODE:
            return "\"end node\" expected in node " + quoted(r.node.id);
        case S_BLOCK:
            return (r.step < 6 ? quoted(steps[r.step]) : quoted("end " + r.block->name)) +
                   " expected" + in_block(r);
        case S_BODY:
            return "\"end modal\" expected";
        case S_END_PART:
            return "\"end part\" expected";
        case S_SKIP:
            return quoted(r.skip_end) + " expected";
        default:
            return "";
    }
}

bool body_read_done(const body_reader& r) {
    return r.state == S_DONE;
}
