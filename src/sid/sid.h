// The SID file reader: one forward pass over a ".SID_FEM" file into the model state, filling
// the main panel's count fields, node list and mode list. The file is read in large chunks and
// handed out one line at a time; a line ends at LF, CR or the pair CR LF.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// 1 when the whole file was read, 0 after its own message.
int read_sid(const char* path);
// read_sid telling `go_on` (when it is set) the share of the file's bytes read so far, from 0
// to below 1, on the calling thread now and then (about every MiB): when it answers false, the
// read stops there with no message and gives -1 (the tables keep what was read, as after a
// failure).
int read_sid(const char* path, const std::function<bool(double)>& go_on);

enum {
    SID_LINE_SIZE = 1000,      // a line holds at most SID_LINE_SIZE - 2 characters
    SID_CHUNK = 1 << 16,       // bytes read from the file at a time (they stay in the cache)
    SID_WINDOW = 1 << 21,      // files of more than 4 of these have their nodes read on threads
    SID_PAD = 64,              // bytes behind the buffer's data that line scanning may read
    SID_RUN = 32,              // index lines read where they lie at a time
    SID_NAME_LENGTH = 20,      // node names are cut to this many characters
    SID_MODE_ROW_LENGTH = 50,  // mode list rows are cut to this many characters
    SID_SMALL_TABLES = 1 << 24, // tables of at most this many bytes are made for any file
    SID_TELL = 1 << 20          // bytes read between two reports of the share read
};


// A decimal number as written: sign, significant digits (the first 19 in `mantissa`), the
// power of ten that scales them, and where its text lies (read again where it needs more
// than 19 digits or an exponent beyond the usual).
struct sid_decimal {
    const char* digits_start; // behind the sign
    const char* end;
    const char* exponent_mark; // the "E", "e" or "D" that starts the exponent, or nullptr
    bool negative;
    unsigned long long mantissa;
    int digits;
    long scale;
};
// The double of a decimal number, as strtod rounds it.
double sid_decimal_value(const sid_decimal& d);

// Powers of five for conversions between decimal and binary in integers: for q = -55 .. 55
// (at q + SID_FIVE_POWERS), r(q) = hi * 2^64 + lo = floor(5^q * 2^shift) with the shift such
// that 2^127 <= r(q) < 2^128: exact for q >= 0, short by less than 1 below. Only where the
// compiler has 128-bit integers.
enum { SID_FIVE_POWERS = 55 }; // 5^55 < 2^128: every power of five up to it is held exactly
struct sid_five_powers {
    unsigned long long hi[2 * SID_FIVE_POWERS + 1], lo[2 * SID_FIVE_POWERS + 1];
    int shift[2 * SID_FIVE_POWERS + 1];
};
#if defined(__SIZEOF_INT128__)
extern const sid_five_powers sid_powers_of_five;
#endif

// How the number of an index line was written, learned from one line to read the next of the
// same layout from known places: a blank or sign, a digit, the point, `fraction` digits, the
// exponent letter, its sign when `exponent_sign`, its digits; `end` bytes behind the "=" in all.
struct sid_number_shape {
    bool known = false;
    int fraction = 0, exponent_sign = 0, end = 0;
    unsigned digit_mask = 0, digit_bits = 0; // which of the 32 bytes behind the "=" are digits
    unsigned learned = 0;                    // counts the layouts learned
};

// The layout of an index line within its first 64 bytes: where its "m0", its index digits and
// its "=" lie, with masks of the bytes that must be blanks, digits and "=" or NUL for a line
// to have it; and how its number is written.
struct sid_line_layout {
    bool known = false;
    int m0 = 0, a0 = 0, a1 = 0, b0 = 0, b1 = 0, eq = 0;
    unsigned long long blank_mask = 0, blank_bits = 0;
    unsigned long long digit_mask = 0, digit_bits = 0;
    unsigned long long stop_mask = 0, stop_bits = 0;
    sid_number_shape number;
    // A line of both layouts as a pattern of 96 bytes, to check the lines read where they lie in
    // one pass: where `slack` is 0 a byte must be the pattern's, where it is 9 a digit (the
    // pattern holds "0" there), where it is 255 anything (the number's signs, checked apart,
    // and what follows the line). Made for the number layout learned as `pattern_for`.
    bool pattern_known = false;
    unsigned pattern_for = 0;
    unsigned char pattern[96], slack[96];
};

// The layouts of the last index lines read: the one of the last (`all[at]`) and up to three
// before it that differed, to be taken up again (index lines change their layout as their
// indices gain digits, and back in the next block). A reader keeps one for each thread.
struct sid_line_shape {
    sid_line_layout all[4];
    int at = 0;   // the layout of the last line
    int next = 0; // the slot that the next layout learned takes (unless it is `at`)
    const sid_line_layout& now() const {
        return all[at];
    }
};

// An SID file open for reading. Bytes buf[begin, end) are read from the file but not yet
// handed out; after_cr says that the last line ended at a CR, so an LF right behind it belongs
// to the same line end. The destructor closes the file.
struct sid_file {
    std::FILE* fp = nullptr;
    std::unique_ptr<char[]> buf; // capacity + SID_LINE_SIZE + SID_PAD bytes
    size_t capacity = SID_CHUNK; // bytes read at a time
    bool windowed = false;       // the node section is read on threads (read_nodes_threaded) ...
    int threads = 1;             // ... on this many (sid_threads)
    size_t begin = 0, end = 0;
    long long end_offset = 0; // the file offset of buf[end]
    bool at_eof = false;
    bool after_cr = false;
    sid_line_shape shape; // the layouts of the last index lines read
    // Progress: told the share of the file's `size` bytes read, after every SID_TELL bytes.
    const std::function<bool(double)>* go_on = nullptr;
    long long size = 0, told = 0;
    bool cancelled = false; // go_on answered false: no more is read, get_line gives 0
    sid_file() = default;
    sid_file(const sid_file&) = delete;
    sid_file& operator=(const sid_file&) = delete;
    ~sid_file() {
        if (fp)
            std::fclose(fp);
    }
};

// Tells file->go_on the share read when SID_TELL bytes came since the last report; false (and
// `cancelled` set, the file then at its end) once it answered false.
inline bool sid_tell(sid_file* f) {
    if (!f->go_on || f->end_offset - f->told < SID_TELL || f->cancelled)
        return !f->cancelled;
    f->told = f->end_offset;
    const double share = f->size > 0 ? static_cast<double>(f->end_offset) / f->size : 0.0;
    if (!(*f->go_on)(share < 0.999 ? share : 0.999)) {
        f->cancelled = true;
        f->at_eof = true;
    }
    return !f->cancelled;
}

// The node and mode counts of the header line (LLONG_MAX, -LLONG_MAX beyond an int) and their
// texts as "%d" shows them.
void get_header(const char* line,
                long long* nodes,
                long long* modes,
                std::string* nodes_text,
                std::string* modes_text);

// Reads the next line: *line then points at it inside the file's buffer, ended by a NUL, until
// the next call (the line's text ends at its first NUL byte, if it holds one). 1 = a line was
// read; 0 = the end of the file came first or the line is too long (message shown).
int get_line(char** line, sid_file* file);

// The offset of the first LF or CR among the `window` bytes at s, or `window` when there is
// none. May read up to SID_PAD bytes behind the window.
size_t sid_line_end(const char* s, size_t window);

// Reads the file nodes p, p+1, ... (at most `count`) from the file's next line on, on `threads`
// threads in one parallel section over the rest of the file: their names, rows, positions and
// shapes, as the sequential walk does. Returns how many it read; 0 when the next node is not
// read here (it would show a message, or the walk does not reach it): the sequential walk then
// reads it, with the same result and messages. Reading goes on behind the last node read.
int read_nodes_threaded(sid_file* file, int p, int count, int threads);

// Whether a file of `file_size` bytes read with `threads` threads has its nodes read on them:
// SID_WINDOW for a large file on several threads (or the chunk set for tests), else 0.
size_t sid_window(long long file_size, int threads);
// The threads to read a file of `file_size` bytes with, of the `cores` the process may use: one
// for every 4 windows of the file (a thread is worth its part of a window only for a file of
// some windows), at least 1 and at most `cores`; with a window set for tests, `cores`.
int sid_threads(long long file_size, int cores);
// For tests: with several threads, the nodes of every file are read on them, in chunks of
// `bytes` (0: the rule above, chunks of 64 KiB growing to at most 256 KiB).
void sid_test_window(size_t bytes);
// For tests: true makes index lines read one by one by the general routines (no layouts kept,
// no runs of lines read where they lie, numbers by get_float_after), the reading that the one-pass
// forms must equal; false (the default) takes them up again. Set while no read runs.
void sid_test_plain(bool on);
// Whether sid_test_plain is on: the walk then also reads every line of a node one by one (no
// lines passed over as known).
bool sid_plain_reading();
// For tests: false makes the numbers of runs of index lines read without the processor's
// vector extensions (SSSE3) even where it has them; true (the default) takes them up again.
// Set while no read runs.
void sid_test_simd(bool on);
// For tests: how many nodes the threads have read since the process started.
long long sid_window_nodes();

// The value of a line: the number after its first "=", with every "D" read as "E", in the "C"
// numeric locale whatever the process locale; 0.0 when no number follows. 0.0 and a message
// when the line has no "=".
double get_float(const char* line);
// The value of the text behind `eq`, a line's first "=" (get_float without the search).
double get_float_after(const char* eq);
// get_float_after for a line followed by SID_PAD readable bytes behind its NUL (as the lines
// of the file's buffer are), with the same result: a number as Fortran writes it
// ("-1.23456789012D-03") is read in one pass.
double get_float_padded(const char* eq);

// get_float_padded, with the number read from the places that `shape` gives when it is
// written so (the same value), and `shape` then learned from this number.
double get_float_shaped(const char* eq, sid_number_shape* shape);
// The fields of the number behind `eq` when it is written as `shape` says (then true), else
// false. Reads the 32 bytes behind `eq`.
bool get_decimal_known(const char* eq, const sid_number_shape& shape, sid_decimal* d);
// The values of the `count` (at most SID_RUN) numbers behind eq[0 ..], each known to be written as
// `shape` says (its digits and other bytes where the shape has them), as get_float_after gives
// them.
void get_values_placed(const char* const* eq,
                       int count,
                       const sid_number_shape& shape,
                       double* value);

// Stores one index line of a one-column block: code 0 = origin of node p, 1 = mdCM, 2 = J.
// `m0`, when given, is the line's first "m0" (found already by the caller).
void get_vector(const char* line, int p, int code, const char* m0 = nullptr);

// Stores one index line of a two-index block: code 0 = phi of node p, 1 = psi of node p,
// 2 = Ct, 3 = Cr, 4 = Oe, 6 = Ke. `m0` as for get_vector.
void get_array(const char* line, int p, int code, const char* m0 = nullptr);

// The stores of get_vector and get_array for indices and a value read already.
void store_vector(int i, double value, int p, int code);
void store_array(int i, int j, double value, int p, int code);

// An index line of the usual shape read in one pass: blanks, "m0", then up to the first "="
// nothing but the two runs of digits and other characters, then the value. Gives the indices
// and value that get_indices and get_float give. False, with nothing read, for any other line
// (no blank before "m0", an "=" before the second index, no "=", an index beyond 9 digits),
// which the general routines then read. Reads up to SID_PAD bytes behind the line's NUL: the
// line must be followed by that many readable bytes (of any value). With `shape`, a line of one
// of the layouts kept in it is read from the known places (the same result), and the layout of
// any other line read is learned in place of the oldest.
bool get_index_line(
    const char* line, int* i, int* j, double* value, sid_line_shape* shape = nullptr);

// The index lines of the layouts that `shape` keeps, one behind the other from s in a buffer
// whose bytes s[0, avail) are data read from the file, each ending at LF, CR or CR LF: up to
// `most` (at most SID_RUN) of them, while at least 96 bytes are left at the next (no more is
// read). Gives how many (0 when the first is not such a line, or ends at a NUL), their indices
// and values as get_index_line gives them, and in *length the bytes they take with their line
// ends; the layout in use becomes that of the last line taken. The numbers of the lines of one
// layout are converted together, after those lines are read, so that the conversions overlap.
int get_index_lines_at(const char* s,
                       size_t avail,
                       sid_line_shape& shape,
                       int most,
                       int* i,
                       int* j,
                       double* value,
                       size_t* length);

// Replaces the line's text by the node name: the text after the first "=", without the
// spaces that follow it, cut to SID_NAME_LENGTH characters. A line without "=" gives "".
void get_nodename(char* line);

enum {
    SID_E6_LENGTH = 14, // the longest "%1.6E" text of a double: "-1.000000E+300"
    // the longest node list row with its NUL: "Node ", the name, ":", three labels and numbers
    SID_NODE_ROW_SIZE = 5 + SID_NAME_LENGTH + 1 + 10 + 9 + 9 + 3 * SID_E6_LENGTH + 1
};

// Writes `v` at `out` as "%1.6E" prints it in the "C" locale ("-1.234568E-05", "INF", "-NAN"),
// at most SID_E6_LENGTH bytes and no NUL, and returns the end of the text.
char* format_e6(char* out, double v);

// Writes the node list's row of the node `name` (cut to SID_NAME_LENGTH characters) at `pos`:
// "Node %.*s:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E" as snprintf prints it, at most
// SID_NODE_ROW_SIZE bytes with its NUL. Returns the position of the NUL.
char* format_node_row(char* row, const char* name, const double pos[3]);

// The first occurrence of `key` (not empty) in the line `text`, or nullptr.
const char* find_key(const char* text, const char* key);
// find_key for a line followed by SID_PAD readable bytes behind its NUL (as the lines of the
// file's buffer are), with the same result.
const char* find_key_padded(const char* text, const char* key);

// The first and second index of an index line (0 where missing; INT_MAX where the digits
// exceed an int, which is out of every range). Reads nothing past the end of the line. `m0`,
// when given, is the line's first "m0".
void get_indices(const char* line, int* i, int* j, const char* m0 = nullptr);
