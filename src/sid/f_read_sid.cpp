// read_sid: reads an SID file (".SID_FEM") in one forward pass into the model state: the
// header's counts, the tables, mass, mode labels, node positions and mode shapes, mdCM, J, Ct,
// Cr, Oe and Ke; fills MAIN_NODES, MAIN_MODES, MAIN_MODE_LIST and MAIN_NODE_LIST as it goes.
// Input: the file's full path. Returns 1 when the whole file was read, 0 after its message
// (the tables keep what was read before a failure). The file is closed in every case. Only a
// regular file is opened; a file too short for its header's counts is walked without tables.
#include "model/model.h"
#include "parallel/parallel.h"
#include "sid/sid.h"
#include "ui/ui.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <locale.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    const char* s = find_key_padded(line, key);
    return s && s != line;
}

// The lines that a scan from one place in the walk passed over last time, when they were whole
// lines ended by LF and lay in the buffer: the next scan from there that finds the same bytes
// in the buffer passes over them at once. They hold neither key, and reading them again would
// give the same lines and no refill, so the scan goes on as it would have.
enum { SKIP_BYTES = 256 };
struct sid_skip {
    bool known = false;
    size_t length = 0;
    char bytes[SKIP_BYTES];
};

// Reads lines until one contains `key` (always at least one new line).
static int scan(char*& line,
                sid_file* f,
                const char* key,
                const char* other = nullptr,
                sid_skip* skip = nullptr) {
    // where a byte of the buffer lies in the file (a refill moves the bytes, not this)
    auto offset_of = [f](size_t k) { return f->end_offset - static_cast<long long>(f->end - k); };
    char before[SKIP_BYTES];
    size_t copied = 0;
    long long from = 0;
    if (skip && !f->after_cr && !f->cancelled) {
        char* at = f->buf.get() + f->begin;
        const size_t avail = f->end - f->begin;
        if (skip->known && avail > skip->length && std::memcmp(at, skip->bytes, skip->length) == 0)
            f->begin += skip->length;
        else { // learned from this scan
            from = offset_of(f->begin);
            copied = std::min(avail, static_cast<size_t>(SKIP_BYTES));
            std::memcpy(before, at, copied);
        }
    }
    long long last = 0;
    do {
        last = offset_of(f->begin);
        if (!get_line(&line, f))
            return 0;
    } while (!contains(line, key) && !(other && contains(line, other)));
    if (copied > 0 && last - from <= static_cast<long long>(copied)) {
        // the lines before the one found, as they were read
        const size_t length = static_cast<size_t>(last - from);
        if (!std::memchr(before, '\r', length) && !std::memchr(before, '\0', length)) {
            std::memcpy(skip->bytes, before, length);
            skip->length = length;
            skip->known = true;
        }
    }
    return 1;
}

// An origin line read without tables: its position entry goes to `origin` (x, y, z).
static void store_origin(const char* line, const char* m0, double origin[3]) {
    int i = 0, j = 0;
    get_indices(line, &i, &j, m0);
    const double value = get_float(line);
    if (i >= 1 && i <= 3)
        origin[i - 1] = value;
}

// The mode-shape entries of 8 nodes side by side, written into their rows together when the
// walk leaves those nodes (or ends, whichever way): the rows lie whole pages apart, so one
// column of all of them falls into the same few cache sets, and a node's entries stored one by
// one into the rows would evict the lines that the next nodes store into again. Only on one
// thread, where the columns of the nodes staged are written by nothing else and are zero until
// then; for bodies of up to STAGE_MODES modes (the stage stays within the caches).
enum { STAGE_MODES = 128 };
struct shape_stage {
    bool on = false;
    int base = 0, last = -1; // columns base .. last are staged
    std::vector<double> values; // [phi, psi][direction][mode][column - base]
    double& at(int code, int i, int j, int p) {
        return values[((static_cast<size_t>(code) * 3 + (i - 1)) * model.modes_a + (j - 1)) * 8 +
                      (p - base)];
    }
    // Stores what is staged and stages the group of node p from now on.
    void move_to(int p) {
        if (!on)
            return;
        if (last >= base) {
            const int m = model.modes_a;
            for (int code = 0; code < 2; code++)
                for (int d = 0; d < 3; d++)
                    for (int j = 0; j < m; j++) {
                        row_d& row = (code == 0 ? model.phi_nodes : model.psi_nodes)[d][j];
                        double* from = &values[((static_cast<size_t>(code) * 3 + d) * m + j) * 8];
                        for (int c = base; c <= last; c++)
                            row[c] = from[c - base];
                    }
            std::fill(values.begin(), values.end(), 0.0);
        }
        base = p - p % 8;
        last = -1;
    }
    ~shape_stage() {
        move_to(0);
    }
};

// Reads the block that ends at `end`: its "m0" lines, which must follow each other, go to
// destination `code` of node p; the first other line ends the block and is not looked at again.
// `origin`, when given, takes the lines of an origin block in place of the tables.
static int read_block(char*& line,
                      sid_file* f,
                      const char* end,
                      int p,
                      int code,
                      bool two_index,
                      double* origin = nullptr,
                      sid_skip* skip = nullptr,
                      shape_stage* stage = nullptr) {
    if (!scan(line, f, "m0", end, skip))
        return 0;
    // The mode-shape rows of node p, for the lines read where they lie: their entries are
    // stored as store_array stores them, without a call for each.
    table3_d* shapes = two_index && (code == 0 || code == 1) && model.memory_flag == 1 && p >= 0 &&
                               p < model.nodes_a
                           ? (code == 0 ? &model.phi_nodes : &model.psi_nodes)
                           : nullptr;
    const bool staged = shapes && stage && stage->on;
    if (staged)
        stage->last = p;
    for (;;) {
        int i = 0, j = 0;
        double value = 0.0;
        auto store = [&] {
            if (shapes && staged && i >= 1 && i <= 3 && j >= 1 && j <= model.modes_a)
                stage->at(code, i, j, p) = value;
            else if (two_index)
                store_array(i, j, value, p, code);
            else if (origin) {
                if (i >= 1 && i <= 3)
                    origin[i - 1] = value;
            } else
                store_vector(i, value, p, code);
        };
        if (get_index_line(line, &i, &j, &value, &f->shape)) { // the usual shape, in one pass
            store();
            // the index lines behind it, read where they lie in the buffer
            for (;;) {
                if (f->after_cr && f->begin < f->end) {
                    f->begin += f->buf[f->begin] == '\n';
                    f->after_cr = false;
                }
                int is[SID_RUN], js[SID_RUN];
                double values[SID_RUN];
                size_t length = 0;
                const int n = f->after_cr
                                  ? 0
                                  : get_index_lines_at(f->buf.get() + f->begin, f->end - f->begin,
                                                       f->shape, SID_RUN, is, js, values, &length);
                if (staged) {
                    for (int k = 0; k < n; k++)
                        if (is[k] >= 1 && is[k] <= 3 && js[k] >= 1 && js[k] <= model.modes_a)
                            stage->at(code, is[k], js[k], p) = values[k];
                } else if (shapes) {
                    for (int k = 0; k < n; k++)
                        if (is[k] >= 1 && is[k] <= 3 && js[k] >= 1 && js[k] <= model.modes_a)
                            (*shapes)[is[k] - 1][js[k] - 1][p] = values[k];
                } else {
                    for (int k = 0; k < n; k++) {
                        i = is[k];
                        j = js[k];
                        value = values[k];
                        store();
                    }
                }
                f->begin += length;
                if (n < SID_RUN)
                    break;
            }
            if (!get_line(&line, f))
                return 0;
            continue;
        }
        const char* m0 = find_key_padded(line, "m0");
        if (!m0 || m0 == line) // the line does not contain "m0": the block ends
            break;
        if (two_index) { // as get_array reads it
            get_indices(line, &i, &j, m0);
            value = get_float(line);
            store();
        } else if (origin)
            store_origin(line, m0, origin);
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

// Mode-shape rows left empty by alloc_model_tables are sized (zero-filled) as the walk goes, 64
// nodes at a time, so that the entries of each node are stored into memory filled just before
// rather than into rows zero-filled long ago and since gone from the caches.
static int shape_rows_size = -1; // -1: the rows have their full size

static void size_shape_rows(int nodes) {
    if (shape_rows_size < 0 || nodes <= shape_rows_size)
        return;
    const int size = std::min(model.nodes_a, std::max(nodes, shape_rows_size + 64));
    for (int d = 0; d < 3; d++)
        for (int m = 0; m < model.modes_a; m++) {
            model.phi_nodes[d][m].resize(size); // within the room made for them: nothing is
            model.psi_nodes[d][m].resize(size); // obtained
        }
    shape_rows_size = size;
}

// Gives the rows their full size when the read ends, whichever way it ends.
struct shape_rows_scope {
    ~shape_rows_scope() {
        size_shape_rows(INT_MAX);
        shape_rows_size = -1;
    }
};

// The nodes: names, rows, positions and shapes. Without tables (memory_flag 0) the position
// of each node is kept for its row only.
static int read_nodes(char*& line, sid_file* f, char* row) {
    static_assert(int{SID_NODE_ROW_SIZE} <= int{SID_LINE_SIZE}, "a node row fits the row buffer");
    const bool tables = model.memory_flag == 1;
    // On threads, the nodes are read in one parallel section; a node that it does not read, and
    // a few after it, are read here one by one before the threads take up the rest.
    const int threads = tables && f->windowed ? f->threads : 1;
    int one_by_one = 0;
    sid_skip skips[6]; // the scans of a node's lines, each from its own place
    const bool plain = sid_plain_reading();
    auto skip = [&](int k) { return plain ? nullptr : &skips[k]; };
    shape_stage stage;
    if (tables && threads == 1 && !plain && model.modes_a <= STAGE_MODES) {
        stage.values.assign(static_cast<size_t>(2 * 3 * 8) * model.modes_a, 0.0);
        stage.on = true;
    }
    for (int p = 0; p < model.nodes_a - 1; p++) {
        if (threads > 1 && one_by_one == 0) {
            const int read = read_nodes_threaded(f, p, model.nodes_a - 1 - p, threads);
            if (read > 0) {
                p += read - 1;
                continue;
            }
            one_by_one = 16;
        }
        if (one_by_one > 0)
            one_by_one--;
        if (tables)
            size_shape_rows(p + 1);
        if (p - stage.base >= 8 || p < stage.base)
            stage.move_to(p);
        if (!scan(line, f, "new node", nullptr, skip(0)))
            return 0;
        get_nodename(line);
        model.name_nodes.emplace_back(line);
        double origin[3] = {0.0, 0.0, 0.0};
        if (!read_block(line, f, "end origin", p, 0, false, tables ? nullptr : origin, skip(1)) ||
            !scan(line, f, "phi", nullptr, skip(2)) ||
            !read_block(line, f, "end phi", p, 0, true, nullptr, skip(3), &stage) ||
            !scan(line, f, "psi", nullptr, skip(4)) ||
            !read_block(line, f, "end psi", p, 1, true, nullptr, skip(5), &stage))
            return 0;
        if (tables)
            for (int d = 0; d < 3; d++)
                origin[d] = model.pos_nodes[d][p];
        format_node_row(row, model.name_nodes.back().c_str(), origin);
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
    for (const section& s : sections) {
        if (!scan(line, f, s.key))
            return 0;
        // Ke's rows are made only now that the file has come this far (a file that ends
        // before would have held modes x modes entries for nothing).
        if (s.code == 6 && model.memory_flag == 1 && !alloc_ke_rows()) {
            MessagePopup(error_title, "Cannot allocate space for arrays");
            return 0;
        }
        if (!read_block(line, f, s.end, 0, s.code, s.two_index))
            return 0;
    }
    return 1;
}

// Opens `path` for reading when it is a regular file, else nullptr. Checked before the open
// (a FIFO or a device would block it or never end) and again on what was opened, which is
// opened without blocking in case the path changed in between. *size is the file's size.
static std::FILE* open_regular(const char* path, long long* size) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* fp = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        fp = fdopen(fd, "rb");
    if (!fp) {
        close(fd);
        return nullptr;
    }
    *size = static_cast<long long>(st.st_size);
    return fp;
}

// Whether a file of `size` bytes can hold the header's counts. A lower bound of what each needs:
// a mode line holds an "=" and its line end; a node needs a "new node", a "phi" and a "psi" line,
// each key after at least one character, each line with its line end.
static bool can_hold(long long size, long long nodes, long long modes) {
    return static_cast<double>(size) >= 2.0 * modes + 20.0 * nodes;
}

static int read_all(sid_file& f, const char* path) {
    model.name_nodes.clear();
    long long size = 0;
    f.fp = open_regular(path, &size);
    f.size = size;
    if (!f.fp) {
        MessagePopup(error_title, "Cannot open selected file");
        return 0;
    }
    std::setvbuf(f.fp, nullptr, _IONBF, 0); // read straight into our own chunk buffer
    // A large file on several cores has its nodes read on as many threads as its size makes
    // worthwhile.
    f.threads = sid_threads(size, thread_count());
    f.windowed = sid_window(size, f.threads) > 0;
    f.capacity = SID_CHUNK;
    f.buf.reset(new char[f.capacity + SID_LINE_SIZE + SID_PAD]()); // zeroed: scans read the pad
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
    // A file too short for its counts cannot be read to its end: when their tables are large, it
    // is walked without them, which gives the same rows and the same message as the walk with
    // them, without creating and clearing memory that could never be used.
    const bool tables = can_hold(size, nodes, modes) || model_tables_bytes() <= SID_SMALL_TABLES;
    // Read on one thread, the mode-shape rows are sized while the nodes are read; on threads,
    // they are zero-filled at once on the threads.
    if (nodes >= INT_MAX || modes > INT_MAX || !model_tables_fit() ||
        (tables && !alloc_model_tables(f.windowed, false))) {
        MessagePopup(error_title, "Cannot allocate space for arrays");
        return 0;
    }
    if (tables) { // room for every node's name and row at once, not moved as they grow
        try {
            model.name_nodes.reserve(static_cast<size_t>(nodes));
        } catch (const std::exception&) {
        }
        ReserveListRows(model.main_pnl, MAIN_NODE_LIST, static_cast<int>(nodes));
    }
    shape_rows_scope full_rows;
    if (tables && !f.windowed)
        shape_rows_size = 0;

    if (!scan(line, &f, "refmod") || !scan(line, &f, "mass"))
        return 0;
    model.body_mass = get_float(line);
    if (!scan(line, &f, "nelastq") || !read_modes(line, &f, row) || !scan(line, &f, "frame") ||
        !read_nodes(line, &f, row) || !read_body(line, &f))
        return 0;
    if (!tables) { // the file grew while it was read: it ended before its counts when opened
        MessagePopup(error_title, "Reached EOF in header");
        return 0;
    }
    return 1;
}

int read_sid(const char* path, const std::function<bool(double)>& go_on) {
    c_numeric_scope c_numbers;
    try {
        sid_file f;
        f.go_on = go_on ? &go_on : nullptr;
        const int read = read_all(f, path);
        return f.cancelled ? -1 : read;
    } catch (const std::bad_alloc&) {
        MessagePopup(error_title, "Cannot allocate space for arrays");
        return 0;
    }
}

int read_sid(const char* path) {
    return read_sid(path, std::function<bool(double)>());
}
