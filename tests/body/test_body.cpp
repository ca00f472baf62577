// The document of the whole SID file: the samples read and written back entry for entry, the
// findings on each sample, hand-made files with one fault each, and the reader's errors.
#include "body/body.h"
#include "test_support.h"
#include "whole_sid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns void because the ASSERT macros need it. They leave only this function, not the calling
// test, so one differing block does not keep the others from being compared.
void expect_same_block(const body_block& a, const body_block& b, const std::string& where) {
    ASSERT_EQ(a.present, b.present) << where;
    ASSERT_EQ(a.name, b.name) << where;
    // For two absent blocks only the name counts; their sizes and entries are not looked at.
    if (!a.present)
        return;
    EXPECT_EQ(a.order, b.order) << where;
    EXPECT_EQ(a.nrow, b.nrow) << where;
    EXPECT_EQ(a.ncol, b.ncol) << where;
    EXPECT_EQ(a.nq, b.nq) << where;
    EXPECT_EQ(a.nqn, b.nqn) << where;
    EXPECT_EQ(a.structure, b.structure) << where;
    // The sizes must agree before the loop, which indexes both blocks by the count of the first.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t n = 0; n < a.size(); n++) {
        const body_entry x = a.entry(n), y = b.entry(n);
        EXPECT_EQ(x.i, y.i) << where << " entry " << n;
        EXPECT_EQ(x.k, y.k) << where << " entry " << n;
        EXPECT_EQ(x.j, y.j) << where << " entry " << n;
        // Compares the bits and not the numbers: 0.0 and -0.0 count as different, and a NaN equals
        // itself if its bits are the same.
        EXPECT_EQ(std::memcmp(&x.value, &y.value, sizeof(double)), 0) << where << " entry " << n;
        EXPECT_EQ(a.text(n), b.text(n)) << where << " entry " << n;
    }
}

// Compares the counts, header values, dialect, nodes and blocks, and also the raw lines of
// unsupported parts. The dialect is included because a layout recognised differently after writing
// would change what the same columns mean.
void expect_same(const body_document& a, const body_document& b) {
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.modes, b.modes);
    EXPECT_EQ(a.header_text, b.header_text);
    EXPECT_EQ(a.modal_name, b.modal_name);
    EXPECT_EQ(a.mass_text, b.mass_text);
    EXPECT_EQ(a.mass, b.mass);
    EXPECT_EQ(a.nelastq, b.nelastq);
    EXPECT_EQ(a.labels, b.labels);
    ASSERT_EQ(a.nodes_list.size(), b.nodes_list.size());
    for (size_t n = 0; n < a.nodes_list.size(); n++) {
        EXPECT_EQ(a.nodes_list[n].id, b.nodes_list[n].id);
        EXPECT_EQ(a.nodes_list[n].rframe, b.nodes_list[n].rframe);
        for (int k = 0; k < NODE_BLOCKS; k++)
            expect_same_block(a.nodes_list[n].blocks[k], b.nodes_list[n].blocks[k],
                              "node " + a.nodes_list[n].id + " " + body_node_block_names[k]);
    }
    for (int k = 0; k < BODY_BLOCKS; k++)
        expect_same_block(a.blocks[k], b.blocks[k], body_block_names[k]);
    EXPECT_EQ(a.dialect.m1_order, b.dialect.m1_order);
    EXPECT_EQ(a.dialect.gr_layout, b.dialect.gr_layout);
    EXPECT_EQ(a.dialect.ge_layout, b.dialect.ge_layout);
    ASSERT_EQ(a.unsupported.size(), b.unsupported.size());
    for (size_t u = 0; u < a.unsupported.size(); u++)
        EXPECT_EQ(a.unsupported[u].lines, b.unsupported[u].lines);
}

// Writes the document as text and reads that text again, so whatever the caller finds in the
// result has passed through the file format. A failed read is reported but does not stop the test;
// the caller then gets the document as the reader left it.
body_document read_back(const body_document& d) {
    body_document e;
    std::string error;
    EXPECT_EQ(read_body_text(body_text(d), &e, &error), 1) << error;
    return e;
}

struct sample_finding {
    const char* file;
    const char* dialect;
    const char* untested; // relations that cannot be tested, by their first letters
};

// What each sample holds (see the closing notes): every relation that can be tested holds to
// rounding.
const sample_finding sample_findings[] = {
    {"Beam_3m.SID_FEM",
     "Gr: three columns per mode; Ge: one block of nq columns per axis; m1 entries (row, mode, "
     "column)",
     ""},
    {"balken1m.SID_FEM", "Gr: either layout; Ge: either layout; m1 entries (row, mode, column)",
     ""},
    {"beam.SID_FEM",
     "Gr: three columns per mode; Ge: one block of nq columns per axis; m1 entries (row, mode, "
     "column)",
     "mdCM"},
    {"cartopPragV32.SID_FEM",
     "Gr: one block of nq columns per axis; Ge: one block of nq columns per axis; m1 entries (row, "
     "mode, column)",
     ""},
    {"example_all_ev.sid_fem",
     "Gr: one block of nq columns per axis; Ge: one block of nq columns per axis; m1 entries (row, "
     "mode, column)",
     ""},
    {"five_node_model.sid_fem",
     "Gr: one block of nq columns per axis; Ge: one block of nq columns per axis; m1 entries (row, "
     "mode, column)",
     "mdCM"},
};

// `text` with the first line after the line `after` whose words begin with `starts` replaced by
// `by`; *at receives where the line begins (npos when there is none)
std::string replace_line(const std::string& text,
                         const std::string& after,
                         const std::string& starts,
                         const std::string& by,
                         size_t* at = nullptr) {
    // The first occurrence of `after` counts, wherever it stands in a line, and the search starts
    // on the line below it. Callers must choose a word that first appears where they mean it.
    size_t p = text.find(after);
    p = p == std::string::npos ? p : text.find('\n', p);
    while (p != std::string::npos && p + 1 < text.size()) {
        const size_t b = p + 1, e = text.find('\n', b);
        // Leading spaces are skipped for the comparison only. The replacement covers the whole
        // line with its indentation but not its newline, so `by` brings its own indentation and
        // may hold a newline to insert an extra line.
        const size_t w = text.find_first_not_of(' ', b);
        if (text.compare(w, starts.size(), starts) == 0) {
            if (at)
                *at = b;
            std::string out = text;
            out.replace(b, e - b, by);
            return out;
        }
        p = e;
    }
    if (at)
        *at = std::string::npos;
    return text;
}

} // namespace

TEST(body_samples, read_and_written_back_entry_for_entry) {
    if (samples_dir().empty())
        GTEST_SKIP() << "no sample files beside the project (" VELMORA_SAMPLES_DIR ")";
    for (const sample_finding& s : sample_findings) {
        SCOPED_TRACE(s.file);
        body_document d;
        std::string error;
        ASSERT_EQ(read_body(samples_dir() + "/" + s.file, &d, &error), 1) << error;
        // The node count of the header and the number of nodes actually read are separate values
        // and have to agree.
        EXPECT_EQ((int)d.nodes_list.size(), d.nodes);
        EXPECT_TRUE(d.unsupported.empty());
        for (int b = 0; b < BODY_BLOCKS; b++)
            EXPECT_TRUE(d.blocks[b].present) << body_block_names[b];
        expect_same(d, read_back(d));
    }
}

TEST(body_samples, findings) {
    if (samples_dir().empty())
        GTEST_SKIP() << "no sample files beside the project (" VELMORA_SAMPLES_DIR ")";
    for (const sample_finding& s : sample_findings) {
        SCOPED_TRACE(s.file);
        body_document d;
        std::string error;
        ASSERT_EQ(read_body(samples_dir() + "/" + s.file, &d, &error), 1) << error;
        EXPECT_EQ(body_dialect_text(d.dialect), s.dialect);
        const std::string untested = s.untested;
        for (const body_relation& r : body_relations(d)) {
            // The name is cut at the first space or underscore: "mdCM m1 = Ct" gives "mdCM" and
            // "sym(Gr_k) = J1_k" gives "sym(Gr".
            const std::string first = r.name.substr(0, r.name.find_first_of(" _"));
            // The spaces around both strings make this a search for a whole word, so a short name
            // cannot match inside a longer one.
            const bool expect_untested =
                !untested.empty() &&
                (" " + untested + " ").find(" " + first + " ") != std::string::npos;
            // Checked in both directions: a relation listed as untested that suddenly can be
            // tested fails here as well.
            EXPECT_EQ(r.tested, !expect_untested) << r.name;
            if (r.tested) {
                // The samples get a limit of 1e-10, far wider than the 1e-15 asked of the
                // hand-made bodies.
                EXPECT_LE(r.residual, 1e-10) << r.name;
            }
        }
    }
}

// A hand-made body: sound, in every dialect, read back as it was made.
TEST(body_findings, sound_body_in_every_dialect) {
    // Two layouts of Gr, two of Ge and two index orders make eight bodies, so one block's layout
    // cannot be inferred from that of another.
    for (int gr : {BODY_LAYOUT_AXIS_BLOCKS, BODY_LAYOUT_MODE_TRIPLES})
        for (int ge : {BODY_LAYOUT_AXIS_BLOCKS, BODY_LAYOUT_MODE_TRIPLES})
            for (bool rcm : {false, true}) {
                whole_sid_options o;
                o.gr_layout = gr;
                o.ge_layout = ge;
                o.row_column_mode = rcm;
                SCOPED_TRACE(std::to_string(gr) + " " + std::to_string(ge) + " " +
                             std::to_string(rcm));
                const body_document made = whole_sid(o);
                // The dialect is checked on the document read back, not on the one made, so the
                // reader must have recognised it from the text.
                const body_document d = read_back(made);
                EXPECT_EQ(d.dialect.gr_layout, gr);
                EXPECT_EQ(d.dialect.ge_layout, ge);
                EXPECT_EQ(d.dialect.m1_order,
                          rcm ? BODY_M1_ROW_COLUMN_MODE : BODY_M1_ROW_MODE_COLUMN);
                for (const body_relation& r : body_relations(d)) {
                    EXPECT_TRUE(r.tested) << r.name;
                    EXPECT_LE(r.residual, 1e-15) << r.name;
                }
                // A second round trip, starting from what was read, shows that writing also keeps
                // a dialect that the reader found itself.
                expect_same(d, read_back(d));
                if (rcm) { // the other index order is written as the file had it
                    EXPECT_NE(body_text(d).find("m1( 1, 1, 2)"), std::string::npos);
                }
            }
}

// One wrong entry in one block: exactly its relation fails.
TEST(body_findings, each_broken_relation) {
    // The relation is given by its full name, because the loop below compares it exactly to tell
    // the broken one from the rest. With node_block at -1, block is an index into the body's own
    // blocks; otherwise it is not used to pick the block.
    struct fault {
        const char* relation;
        int node_block; // -1: a body block
        int block;
    };
    const fault faults[] = {
        {"origin m1 = phi", NODE_ORIGIN, 0}, {"AP m1 = skew(psi)", NODE_AP, 0},
        {"mdCM m1 = Ct", -1, BODY_MDCM},     {"sym(Gr_k) = J1_k", -1, BODY_GR},
        {"Ge = 2 Cr1", -1, BODY_GE},         {"Oe0 from J1", -1, BODY_OE},
    };
    for (const fault& f : faults) {
        SCOPED_TRACE(f.relation);
        // A new body for each fault, so that an earlier change cannot break a second relation.
        body_document made = whole_sid();
        body_block& b =
            f.node_block >= 0 ? made.nodes_list[1].blocks[f.node_block] : made.blocks[f.block];
        // the block's last entry of the order that the relation reads made 1 % larger
        const bool m0 = f.block == BODY_GR || f.block == BODY_GE || f.block == BODY_OE;
        size_t last = 0;
        // Picks the last entry of the wanted order: one with k = 0 for Gr, Ge and Oe, one with
        // another k for origin, AP and mdCM.
        for (size_t n = 0; n < b.size(); n++)
            if ((b.entry(n).k == 0) == m0)
                last = n;
        // The block is built anew with the same shape and the entries in their order; just the
        // chosen one is scaled, for example from 2.0 to 2.02.
        body_block copy(b.name, b.order, b.nrow, b.ncol, b.nq, b.structure);
        for (size_t n = 0; n < b.size(); n++) {
            const body_entry e = b.entry(n);
            copy.add(e.i, e.k, e.j, n == last ? e.value * 1.01 : e.value);
        }
        b = copy;
        const body_document d = read_back(made);
        for (const body_relation& r : body_relations(d)) {
            // One wrong number must not make a layout unrecognisable; every relation has to stay
            // testable, the broken one included.
            EXPECT_TRUE(r.tested) << r.name;
            if (r.name == f.relation) {
                // The 1 % change must show well above rounding, while the other relations stay
                // within 1e-15. The gap between the limits shows that the fault is pinned to one
                // relation.
                EXPECT_GT(r.residual, 1e-4) << r.name;
            } else {
                EXPECT_LE(r.residual, 1e-15) << r.name;
            }
        }
    }
}

TEST(body_findings, layouts_that_cannot_be_told) {
    // J and Cr without first-order terms: neither Gr's nor Ge's relation can be tested
    body_document made = whole_sid();
    // Both blocks keep their k = 0 entries and are declared with order 0, so the text stays valid
    // and only the first-order terms are gone.
    for (int id : {BODY_J, BODY_CR}) {
        body_block& b = made.blocks[id];
        body_block copy(b.name, 0, b.nrow, b.ncol, b.nq, b.structure);
        for (size_t n = 0; n < b.size(); n++)
            if (b.entry(n).k == 0)
                copy.add(b.entry(n).i, 0, b.entry(n).j, b.value(n));
        b = copy;
    }
    body_document d = read_back(made);
    // Gr and Ge are still present here, which separates "unknown" from the "absent" tested further
    // down.
    EXPECT_EQ(d.dialect.gr_layout, BODY_LAYOUT_UNKNOWN);
    EXPECT_EQ(d.dialect.ge_layout, BODY_LAYOUT_UNKNOWN);
    EXPECT_EQ(body_dialect_text(d.dialect),
              "Gr: unknown; Ge: unknown; m1 entries (row, mode, column)");
    // one mode: both layouts are the same
    whole_sid_options one;
    // With nq = 1, one block of nq columns per axis and three columns per mode are both just x, y,
    // z, so the reader must answer "either" and not pick one.
    one.modes = 1;
    d = read_back(whole_sid(one));
    EXPECT_EQ(d.dialect.gr_layout, BODY_LAYOUT_EITHER);
    EXPECT_EQ(d.dialect.ge_layout, BODY_LAYOUT_EITHER);
    // absent blocks need no layout
    made = whole_sid();
    // A default block counts as absent; only its name is filled in afterwards.
    made.blocks[BODY_GR] = body_block();
    made.blocks[BODY_GR].name = "Gr";
    d = read_back(made);
    EXPECT_EQ(d.dialect.gr_layout, BODY_LAYOUT_ABSENT);
    // An absent block is left out of the description altogether, so the text begins with Ge and
    // has no "Gr: absent".
    EXPECT_EQ(body_dialect_text(d.dialect),
              "Ge: one block of nq columns per axis; m1 entries (row, mode, column)");
}

// Parts that no rule covers are kept and named, not guessed.
TEST(body_findings, unsupported_parts) {
    const std::string sound = body_text(whole_sid());
    struct change {
        const char* find;    // a line of the sound file...
        const char* replace; // ...replaced by this
        const char* finding;
    };
    // Each change puts the closing line back and adds a foreign block after it, once at body level
    // and once inside a node. The first "end AP" in the file belongs to node "7", hence that name
    // in the finding.
    const change changes[] = {
        {"           end Ke\n",
         "           end Ke\n           sigma\n                order =    0\n           end "
         "sigma\n",
         "block \"sigma\" is not supported"},
        {"                     end AP\n",
         "                     end AP\n                     sigma\n                     end "
         "sigma\n",
         "block \"sigma\" in node \"7\" is not supported"},
    };
    for (const change& c : changes) {
        std::string text = sound;
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.find), c.replace);
        body_document d;
        std::string error;
        // An unknown block is not an error: reading succeeds and the block is reported in
        // `unsupported`.
        ASSERT_EQ(read_body_text(text, &d, &error), 1) << error;
        // The block's lines together make one unsupported part, not one part per line.
        ASSERT_EQ(d.unsupported.size(), 1u);
        EXPECT_NE(d.unsupported[0].finding.find(c.finding), std::string::npos)
            << d.unsupported[0].finding;
        // kept and written back
        body_document e;
        ASSERT_EQ(read_body_text(body_text(d), &e, &error), 1) << error;
        EXPECT_EQ(e.unsupported.size(), 1u);
    }
    // order 2, nqn 1, a second-order entry: the block is unsupported and absent
    struct ke_case {
        std::string starts, by, finding;
    };
    // The first two rows swap a header line for a value that is not supported. The third puts an
    // m2 entry in front of "end Ke", using the newline in `by`, so the block still closes
    // properly.
    const std::vector<ke_case> ke_cases = {
        {"order", "  order = 2", "order 2 is not supported in block \"Ke\""},
        {"nqn", "  nqn = 1", "nqn 1 is not supported in block \"Ke\""},
        {"end Ke", "  m2( 1, 1, 1, 1) = 1.0\n  end Ke",
         "entry \"m2\" is not supported in block \"Ke\""},
    };
    for (const ke_case& c : ke_cases) {
        SCOPED_TRACE(c.finding);
        body_document d;
        std::string error;
        ASSERT_EQ(read_body_text(replace_line(sound, "Ke", c.starts, c.by), &d, &error), 1)
            << error;
        ASSERT_EQ(d.unsupported.size(), 1u);
        EXPECT_NE(d.unsupported[0].finding.find(c.finding), std::string::npos)
            << d.unsupported[0].finding;
        // The block is not filled in part: a caller that asks for Ke finds it absent and has to
        // look in `unsupported` for the reason.
        EXPECT_FALSE(d.block(BODY_KE).present);
        // kept as it was: written back, it is the same unsupported part
        body_document e;
        ASSERT_EQ(read_body_text(body_text(d), &e, &error), 1) << error;
        ASSERT_EQ(e.unsupported.size(), 1u);
        EXPECT_EQ(e.unsupported[0].lines, d.unsupported[0].lines);
    }
}

// Errors name the line and what was expected there.
TEST(body_errors, line_and_what_was_expected) {
    const std::string sound = body_text(whole_sid());
    // Line numbers count from 1: an offset at the start of the third line has two newlines before
    // it and gives 3.
    auto line_of = [&](const std::string& text, size_t at) {
        return 1 + std::count(text.begin(), text.begin() + (long)at, '\n');
    };
    struct change {
        std::string after, starts, by; // replace_line's arguments
        std::string error;             // with "line N: " before it, N the line changed
    };
    // The rows cover a misspelt key, a missing comma, an index out of range, an order that was not
    // declared, a wrong count, bad numbers and lines out of place. Ct has 2 rows, so m0( 4, 1) is
    // out of range by its row. No replacement holds a newline, so the changed line keeps its
    // number.
    const std::vector<change> changes = {
        {"Ct", "nrow", "  nrows = 2", "\"nrow\" expected in block \"Ct\""},
        {"Ct", "m0", "  m0( 1 1) = 1.0", "an entry \"m0( i, j) = value\" expected in block \"Ct\""},
        {"Ct", "m0", "  m0( 4, 1) = 1.0",
         "indices within 2 rows and 3 columns expected in block \"Ct\""},
        {"Ct", "m0", "  m1( 1, 1, 1) = 1.0",
         "no first-order entry expected (order 0) in block \"Ct\""},
        {"Ke", "nrow", "  nrow = 3", "\"nrow = 2\" expected in block \"Ke\""},
        {"Me", "m0", "  m0( 1, 1) = 1.0Q", "a number expected after \"=\" in block \"Me\""},
        {"Me", "nq", "  nq = x", "a whole number expected after \"nq\" in block \"Me\""},
        {"refmod", "mass", "  masses = 1.0",
         "\"mass\", \"nelastq\", \"ielastq\" or \"end refmod\" expected in \"refmod\""},
        {"new node", "origin", "  origin = 1",
         "a block, \"rframe\" or \"end node\" expected in node \"7\""},
        {"end frame", "mdCM", "  end frame", "a block or \"end modal\" expected"},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.error);
        size_t at = 0;
        const std::string text = replace_line(sound, c.after, c.starts, c.by, &at);
        // Guards the table itself: if no line matched, the text would be unchanged and the error
        // check would mean nothing.
        ASSERT_NE(at, std::string::npos);
        body_document d;
        std::string error;
        EXPECT_EQ(read_body_text(text, &d, &error), 0);
        // The whole message is compared, so neither a wrong line number nor extra words would
        // pass.
        EXPECT_EQ(error, "line " + std::to_string(line_of(text, at)) + ": " + c.error);
    }
    // the file ends inside a block
    const size_t cut = sound.find("           end Ct\n");
    body_document d;
    std::string error;
    EXPECT_EQ(read_body_text(sound.substr(0, cut), &d, &error), 0);
    EXPECT_EQ(error, "line " + std::to_string(line_of(sound, cut)) +
                         ": end of file; \"end Ct\" expected in block \"Ct\"");
}

// The text of every entry comes back as the file had it, whatever its form.
TEST(body_text, entries_keep_their_text) {
    std::string text = body_text(whole_sid());
    // The forms cover D, E and e exponents, an explicit plus, a number without a point and one
    // with more digits than a double can hold. There are six because Ct has 2 rows of 3 columns,
    // so they fill the block.
    const char* forms[] = {"1.5D-03", "0",         "-2.50000E+02",
                           "7.0e1",   "+3.25D+00", "1.234567890123456789D+00"};
    size_t at = text.find("           Ct\n");
    for (const char* f : forms) {
        // Searching from at + 1 moves on to the next entry. The replaced text lies behind `at`, so
        // the offset stays valid when the line changes length.
        at = text.find("m0(", at + 1);
        const size_t eq = text.find('=', at), end = text.find('\n', eq);
        text.replace(eq + 1, end - eq - 1, f);
    }
    body_document d;
    std::string error;
    ASSERT_EQ(read_body_text(text, &d, &error), 1) << error;
    const body_block& ct = d.block(BODY_CT);
    for (size_t n = 0; n < 6; n++)
        EXPECT_EQ(ct.text(n), forms[n]);
    // Keeping the text must not cost the value: a D is read as an exponent like E, so "1.5D-03" is
    // 0.0015.
    EXPECT_EQ(ct.value(0), 1.5e-3);
    EXPECT_EQ(ct.value(4), 3.25);
    // Written from the value alone, the long number would lose its last digits and "0" might gain
    // a point. Equal text after the round trip shows that the writer uses the stored text.
    const body_document e = read_back(d);
    for (size_t n = 0; n < 6; n++)
        EXPECT_EQ(e.block(BODY_CT).text(n), forms[n]);
}
