// The whole SID file as a document: the header, the reference data (mass, the mode labels),
// every node with its blocks origin, phi, psi and AP, and every block of the body (mdCM, J, Ct,
// Cr, Me, Gr, Ge, Oe, ksigma, Ke, De), each block a Taylor object whose entries keep their
// indices, their value and the text they had in the file. Read in one streaming pass, the
// dialect of the file found (the index order of first-order entries, the column layout of Gr
// and Ge), the relations between the blocks measured, and written back as SID text.
//
// This module is independent of the one-pass reader (`sid/`): it fills no model state and
// shows no popup. Indices count from 1 everywhere, as in the file.
//
// A block's entries in canonical form:
//   zeroth order  m0(i, j)     k = 0          i = 1..nrow, j = 1..ncol
//   first order   m1(i, k, j)  k = 1..nq      the mode is always the middle index k, whatever
//                                             order the file wrote the indices in (see
//                                             body_dialect::m1_order; the writer writes them
//                                             back in the file's order)
// Gr and Ge are kept as written (m0 with 3 nq columns); body_gyro_column maps (mode, axis)
// to a column in the layout that body_dialect names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How the numbers of a block are written: `digits` digits after the decimal point, in
// scientific form, the exponent letter `exponent` ('D', 'E', 'd' or 'e'), at least two
// exponent digits, a minus sign for negative values and nothing for positive ones (the
// writer puts the blank that the file format has after "=" before every number). An entry
// whose text in the file is exactly what this style writes for its value stores no text of
// its own.
struct body_number_style {
    int digits = 11;
    char exponent = 'D';
};

// The text `style` gives `value`: e.g. "-1.43130180164D-17". Non-finite values: "NaN",
// "Infinity", "-Infinity" (no SID reader takes them; the document never holds them from a
// file).
std::string body_format_number(double value, const body_number_style& style);

// One entry in canonical form: k = 0 for m0(i, j), else m1(i, k, j).
struct body_entry {
    int i, k, j;
    double value;
};

// Structure codes of a block.
enum {
    BODY_ZERO = 0,
    BODY_DIAGONAL = 1,
    BODY_SYMMETRIC = 2,
    BODY_GENERAL = 3,
    BODY_UNIT = 4,
};

// One Taylor object. `present` is false for a block that the file does not hold (then every
// other field is as the default constructor left it, but for `name`).
class body_block {
  public:
    std::string name; // "origin", "phi", ..., "De"
    bool present = false;
    long line = 0; // the line of the block's name in the file (1-based); 0 when made in code
    int order = 0, nrow = 0, ncol = 0, nq = 0, nqn = 0, structure = 0;
    body_number_style style; // how this block's new entries are written

    body_block() = default;
    // A present, empty block with these counts (nqn 0), for code that builds a body.
    body_block(std::string name, int order, int nrow, int ncol, int nq, int structure);

    // The entries in the order they were added (file order), m0 and m1 mixed as written.
    size_t size() const {
        return values_.size();
    }
    body_entry entry(size_t n) const;
    double value(size_t n) const {
        return values_[n];
    }
    // The text of entry n as the file had it, or as the writer writes it for an added entry.
    std::string text(size_t n) const;
    size_t m0_count() const;
    size_t m1_count() const;

    // Appends an entry; k = 0 for m0. Indices outside the block's counts are a caller's
    // fault: false and nothing added. Without `text` the entry is written in `style`.
    bool add(int i, int k, int j, double value);
    bool add(int i, int k, int j, double value, std::string_view text);
    // Removes every entry (the counts stay).
    void clear_entries();

    // The zeroth-order matrix, nrow x ncol row-major (entry (i, j) at (i-1) ncol + j-1), 0
    // where no entry is written, a later entry overwriting an earlier one. The structure code
    // is honoured where it says more than the entries: 2 (symmetric) fills an entry whose
    // transpose alone is written, 4 (unit) without entries gives the identity.
    std::vector<double> m0_dense() const;
    // The first-order terms, nrow x nq x ncol: m1(i, k, j) at ((i-1) nq + k-1) ncol + j-1.
    std::vector<double> m1_dense() const;

    // Internal: the reader swaps the two last indices of every m1 entry when the file wrote
    // them as (row, column, mode).
    void swap_m1_indices();
    // Internal: bytes held (the memory benchmark).
    size_t bytes() const;
    // Internal (the reader): the place of an entry (below), appending an entry at a place
    // (false when the place does not fit 32 bits), room for n entries, no room to spare.
    uint64_t place(int i, int k, int j) const;
    bool push(uint64_t code, double value, std::string_view text, bool own_text);
    void reserve(size_t n) {
        values_.reserve(n);
    }
    void shrink();

  private:
    // Entry n: value_[n]; its place: codes_[n] when coded_, else n (the block's
    // m0 entries in row-major order without a gap). m0 places are (i-1) ncol + j-1; m1 places
    // are nrow ncol + ((i-1) w + b-1) w + c-1 with (b, c) = (k, j) and w = max(nq, ncol).
    std::vector<double> values_;
    std::vector<uint32_t> codes_;
    bool coded_ = false; // codes_ holds the places (else entry n is at place n)
    std::vector<std::pair<uint32_t, std::string>> texts_; // entries whose text is their own
};

// The four blocks of a node, in this order.
enum { NODE_ORIGIN, NODE_PHI, NODE_PSI, NODE_AP, NODE_BLOCKS };
// The eleven blocks of the body, in the order the writer writes them.
enum {
    BODY_MDCM,
    BODY_J,
    BODY_CT,
    BODY_CR,
    BODY_ME,
    BODY_GR,
    BODY_GE,
    BODY_OE,
    BODY_KSIGMA,
    BODY_KE,
    BODY_DE,
    BODY_BLOCKS
};
extern const char* const body_node_block_names[NODE_BLOCKS]; // "origin", "phi", "psi", "AP"
extern const char* const body_block_names[BODY_BLOCKS];      // "mdCM", ..., "De"

// A part of the file that the document does not interpret: a block that no rule covers, a
// block of order 2 or more, with nqn other than 0, or with higher-order entries. Its lines are
// kept as they were and written back as they were (at the end of their node, or after the
// body's blocks).
struct body_unsupported {
    long line = 0;                  // the first line
    std::string finding;            // e.g. "line 120: block \"sigma\" is not supported"
    long node = -1;                 // the node's index in file order, -1 at the level of the body
    std::vector<std::string> lines; // blanks around each line removed
};

struct body_node {
    std::string id;     // the text after "new node =", blanks around it removed
    std::string rframe; // the text after "rframe =" ("body ref"); "" when the node has none
    long line = 0;      // the line of "new node"
    body_block blocks[NODE_BLOCKS];
};

// The dialect of a file.
enum {
    BODY_LAYOUT_ABSENT,       // the block is not in the file (it needs no layout)
    BODY_LAYOUT_EITHER,       // both layouts read the same matrix, or both satisfy the relation
    BODY_LAYOUT_AXIS_BLOCKS,  // the three axes as blocks of nq columns: column (j-1) nq + k
    BODY_LAYOUT_MODE_TRIPLES, // three columns per mode: column 3 (k-1) + j
    BODY_LAYOUT_UNKNOWN,      // the relation cannot be tested, or holds in neither, and nq > 1
};
enum {
    BODY_M1_NONE,            // no first-order entries in the file
    BODY_M1_EITHER,          // both orders read the same entries (or both fit every relation)
    BODY_M1_ROW_MODE_COLUMN, // m1(row, mode, column)
    BODY_M1_ROW_COLUMN_MODE, // m1(row, column, mode)
    BODY_M1_UNKNOWN,         // entries depend on the order and nothing tells it (read as
                             // (row, mode, column))
};
struct body_dialect {
    int m1_order = BODY_M1_NONE;
    int gr_layout = BODY_LAYOUT_ABSENT;
    int ge_layout = BODY_LAYOUT_ABSENT;
};
// The 1-based column of mode k (1..nq) and axis j (1..3) of Gr or Ge in `layout` (the axis
// blocks for BODY_LAYOUT_EITHER, ABSENT and UNKNOWN).
int body_gyro_column(int layout, int nq, int k, int j);
// The dialect as text: "Gr: three columns per mode; Ge: one block of nq columns per axis; m1
// entries (row, mode, column)" (an absent block is left out).
std::string body_dialect_text(const body_dialect& d);

// Largest differences and entries of a relation over the nodes, as the reader met them, for
// each of the two index orders of first-order entries (0: row, mode, column; 1: row, column,
// mode).
struct body_node_relation {
    bool tested[2] = {false, false}; // some node had first-order entries of the block
    double diff[2] = {0.0, 0.0};     // largest |first-order entry - what the relation wants|
    double scale[2] = {0.0, 0.0};    // largest |entry| on either side
};

struct body_document {
    // header line: "<nodes> <modes> <header_text>"
    int nodes = 0, modes = 0;
    std::string header_text; // the line after the two counts, as it stood
    std::string modal_name;  // the text after "new modal =" (often empty)
    // refmod
    double mass = 0.0;
    std::string mass_text; // the mass's text in the file ("": written from `mass`)
    int nelastq = 0;
    std::vector<std::string> labels; // one per "ielastq" line, the text after "="
    // the frame's nodes in file order (empty when read with keep_nodes false)
    std::vector<body_node> nodes_list;
    long node_count = 0; // nodes read, whether kept or not
    body_block blocks[BODY_BLOCKS];
    std::vector<body_unsupported> unsupported;
    body_dialect dialect;
    // origin m1 against phi, AP m1 against skew(psi), over every node (relations below)
    body_node_relation origin_phi, ap_psi;
    // m1 entries met whose indices fit only one index order (0 or 1 is then impossible)
    bool m1_order_possible[2] = {true, true};
    long m1_entries = 0;      // first-order entries read, in every block of the file
    bool m1_symmetric = true; // every one of them has its two last indices equal

    body_document();
    const body_block& block(int id) const {
        return blocks[id];
    }
    body_block& block(int id) {
        return blocks[id];
    }
};

struct body_read_options {
    // false: each node is read, measured and passed to `on_node`, then dropped (a large body's
    // blocks without the memory of its nodes).
    bool keep_nodes = true;
    std::function<void(const body_node&)> on_node;
};

// Reads the SID file at `path` into `doc` in one streaming pass. Returns 1, or 0 with `error`
// naming the line and what was expected there (`line 1234: "nrow" expected in block "Ct"`) or
// why the file could not be read. Parts that no rule covers are not errors: they go to
// doc->unsupported.
int read_body(const std::string& path,
              body_document* doc,
              std::string* error,
              const body_read_options& options = {});
// The same from text in memory.
int read_body_text(std::string_view text,
                   body_document* doc,
                   std::string* error,
                   const body_read_options& options = {});

// Writes `doc` as SID text through `sink` (called with pieces of about 64 KB and the rest):
// every present block with its counts and entries in their order, each entry with its own
// text, first-order indices in the order the dialect names, unsupported parts as they were.
// Nodes come from doc.nodes_list.
void write_body(const body_document& doc, const std::function<void(std::string_view)>& sink);
// The same as one string.
std::string body_text(const body_document& doc);

// The relations between blocks that a sound file satisfies, in this order: "origin m1 = phi",
// "AP m1 = skew(psi)", "mdCM m1 = Ct", "sym(Gr_k) = J1_k", "Ge = 2 Cr1", "Oe0 from J1". Each
// with its largest residual relative to the largest entry involved, or not tested (a block
// absent, or its first-order side without entries). Gr and Ge are read in the layout of
// doc.dialect (the better one where that is unknown).
struct body_relation {
    std::string name;
    bool tested;
    double residual;
};
std::vector<body_relation> body_relations(const body_document& doc);

// Internal: the reader's state between lines (used by read_body and read_body_text).
struct body_reader {
    body_document* doc;
    const body_read_options* options;
    std::string* error;
    long line = 0;               // the number of the line being read
    int state = 0;               // where in the file's grammar the reader is (f_body_read_line.cpp)
    int back = 0;                // the state to go back to at the end of the current block
    body_node node;              // the node being read
    body_block* block = nullptr; // the block being read
    int step = 0; // the next of order, nrow, ncol, nq, nqn, structure; 6: its entries
    std::vector<std::string> raw; // the current block's lines so far (while its header is read)
    body_unsupported skipped;     // a part being skipped
    std::string skip_end;         // the line that ends it
    body_number_style style;      // the style of the last entries read
    size_t bytes = 0;             // the file's size, where known (room for its nodes)
};
int body_read_line(body_reader& r, std::string_view line);
// Internal: true when the reader has met "end part"; else what it still expected.
bool body_read_done(const body_reader& r);
std::string body_read_expected(const body_reader& r);
int body_read_end(body_reader& r);
// Internal: the residual of sym(Gr_k) = J1_k and of Ge = 2 Cr1 in one layout, as for
// body_relations; false when not testable.
bool body_gr_residual(const body_document& doc, int layout, double* residual);
bool body_ge_residual(const body_document& doc, int layout, double* residual);
bool body_mdcm_residual(const body_document& doc, int m1_order, double* residual);
// Internal: the dialect of a read document (called by the reader at the end): the index
// order of its m1 entries while they are still as the file wrote them, then, with them in
// canonical order, the layout of Gr (BODY_GR) or Ge (BODY_GE).
int body_find_m1_order(const body_document& doc);
int body_find_layout(const body_document& doc, int block);
