// read_sid: reads an SID file (".SID_FEM") in one forward pass into the model state: the
// header's counts, the tables, mass, mode labels, node positions and mode shapes, mdCM, J, Ct,
// Cr, Oe and Ke; fills MAIN_NODES, MAIN_MODES, MAIN_MODE_LIST and MAIN_NODE_LIST as it goes.
// Input: the file's full path. Returns 1 when the whole file was read, 0 after its message
// (the tables keep what was read before a failure). The file is closed in every case.
#include "model/model.h"
#include "sid/sid.h"
#include "ui/ui.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <new>
#include <string>
#include <sys/stat.h>

static const char* const error_title = "VELMORA: ERROR";

// Rows are printed in the "C" numeric locale while the reader runs, whatever the user's.
struct c_numeric_scope {
    locale_t previous = static_cast<locale_t>(0);
    c_numeric_scope() {
        static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c_locale)
            previous = uselocale(c_locale);
    }
    ~c_numeric_scope() {
        if (previous)
            uselocale(previous);
    }
};

// A line contains a key when the key's first occurrence begins after the line's first
// character.
static bool contains(const char* line, const char* key) {
    const char* s = find_key(line, key);
    return s && s != line;
}

// Reads lines until one contains `key` (always at least one new line).
static int scan(char*& line, sid_file* f, const char* key, const char* other = nullptr) {
    do {
        if (!get_line(&line, f))
            return 0;
    } while (!contains(line, key) && !(other && contains(line, other)));
    return 1;
}

// Reads the block that ends at `end`: its "m0" lines, which must follow each other, go to
// destination `code` of node p; the first other line ends the block and is not looked at again.
static int read_block(char*& line, sid_file* f, const char* end, int p, int code, bool two_index) {
    if (!scan(line, f, "m0", end))
        return 0;
    for (const char* m0; (m0 = find_key(line, "m0")) && m0 != line;) { // the line contains "m0"
        if (two_index)
            get_array(line, p, code, m0);
        else
            get_vector(line, p, code, m0);
        if (!get_line(&line, f))
            return 0;
    }
    return 1;
}

static int clamp_int(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

static int read_modes(char*& line, sid_file* f, char* row) {
    for (int k = 1; k <= model.modes_a; k++) {
        if (!get_line(&line, f))
            return 0;
        const char* eq = std::strchr(line, '=');
        if (!eq || eq - line > 948) {
            MessagePopup(error_title, "Mode info line has no equals symbol");
            return 0;
        }
        std::snprintf(row, SID_MODE_ROW_LENGTH + 1, "Nr. %d:\033p40l%s", k, eq + 1);
        InsertListItem(model.main_pnl, MAIN_MODE_LIST, -1, row, k - 1);
    }
    return 1;
}

static int read_nodes(char*& line, sid_file* f, char* row) {
    char prefix[SID_NAME_LENGTH + 8];
    for (int p = 0; p < model.nodes_a - 1; p++) {
        if (!scan(line, f, "new node"))
            return 0;
        get_nodename(line);
        std::snprintf(prefix, sizeof prefix, "Node %.*s:", static_cast<int>(SID_NAME_LENGTH), line);
        if (!read_block(line, f, "end origin", p, 0, false) || !scan(line, f, "phi") ||
            !read_block(line, f, "end phi", p, 0, true) || !scan(line, f, "psi") ||
            !read_block(line, f, "end psi", p, 1, true))
            return 0;
        std::snprintf(row, SID_LINE_SIZE, "%s\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E",
                      prefix, model.pos_nodes[0][p], model.pos_nodes[1][p], model.pos_nodes[2][p]);
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, row, p);
    }
    return 1;
}

static int read_body(char*& line, sid_file* f) {
    struct section {
        const char *key, *end;
        int code;
        bool two_index;
    };
    static const section sections[] = {{"mdCM", "end mdCM", 1, false}, {"J", "end J", 2, false},
                                       {"Ct", "end Ct", 2, true},      {"Cr", "end Cr", 3, true},
                                       {"Oe", "end Oe", 4, true},      {"Ke", "end Ke", 6, true}};
    for (const section& s : sections)
        if (!scan(line, f, s.key) || !read_block(line, f, s.end, 0, s.code, s.two_index))
            return 0;
    return 1;
}

static int read_all(const char* path) {
    sid_file f;
    f.fp = path ? std::fopen(path, "rb") : nullptr;
    struct stat st;
    if (!f.fp || fstat(fileno(f.fp), &st) != 0 || S_ISDIR(st.st_mode)) {
        MessagePopup(error_title, "Cannot open selected file");
        return 0;
    }
    std::setvbuf(f.fp, nullptr, _IONBF, 0); // read straight into our own chunk buffer
    f.buf.reset(new char[SID_CHUNK + SID_LINE_SIZE + SID_PAD]()); // zeroed: scans read the pad
    char* line = nullptr;
    char row[SID_LINE_SIZE];
    if (!get_line(&line, &f))
        return 0;

    long long nodes = 0, modes = 0;
    std::string nodes_text, modes_text;
    get_header(line, &nodes, &modes, &nodes_text, &modes_text);
    model.nodes_a = clamp_int(nodes);
    model.modes_a = clamp_int(modes);
    if (nodes < 1 || modes < 1) {
        MessagePopup(error_title, "No nodes or modes in file header");
        return 0;
    }
    SetCtrlVal(model.main_pnl, MAIN_NODES, nodes_text);
    SetCtrlVal(model.main_pnl, MAIN_MODES, modes_text);
    if (nodes < INT_MAX)
        model.nodes_a += 1; // the reference-frame origin
    if (nodes >= INT_MAX || modes > INT_MAX || !alloc_model_tables()) {
        MessagePopup(error_title, "Cannot allocate space for arrays");
        return 0;
    }

    if (!scan(line, &f, "refmod") || !scan(line, &f, "mass"))
        return 0;
    model.body_mass = get_float(line);
    if (!scan(line, &f, "nelastq") || !read_modes(line, &f, row) || !scan(line, &f, "frame") ||
        !read_nodes(line, &f, row) || !read_body(line, &f))
        return 0;
    return 1;
}

int read_sid(const char* path) {
    c_numeric_scope c_numbers;
    try {
        return read_all(path);
    } catch (const std::bad_alloc&) {
        MessagePopup(error_title, "Cannot allocate space for arrays");
        return 0;
    }
}
