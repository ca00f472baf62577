// read_node_window: the node section read on several threads, one window of the file at a time.
// The window is filled by parallel reads and cut into one range per thread at line ends. Each
// thread walks the nodes whose "new node" line starts in its range exactly as the sequential
// walk does (its first node found by the same scan), into a store of its own, and notes where
// its walk after its last node found the next node's line. The nodes are then taken in file
// order while each range begins where the walk before it said the next node begins; the first
// node that would show a message, or does not fit into the window, ends the round, and the
// sequential walk reads it (with its exact messages) before the next round.
#include "model/model.h"
#include "parallel/parallel.h"
#include "sid/sid.h"
#include "ui/ui.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum walk_end {
    WALK_OK,
    WALK_MORE, // the window ends before the walk does
    WALK_ODD   // the sequential walk would show a message here
};

struct staged_node {
    size_t resume; // offset behind the line that ended its psi block
    size_t values; // its 3 + 6 * modes values in the part's store: x, y, z, phi, psi
    char name[SID_NAME_LENGTH + 1];
    char row[160]; // "Node %s:" and three numbers of at most 14 characters
};

struct part {
    size_t from = 0, to = 0; // the node lines this part takes start in [from, to)
    size_t first = 0;        // offset of its first node's line (when it has one)
    std::vector<staged_node> nodes;
    std::vector<double> values;
    bool next_found = false; // the walk after the last node found the next node's line ...
    size_t next = 0;         // ... at this offset
};

// The lines of the window buf[0, size), cut as get_line cuts them and copied with a NUL.
struct window_lines {
    const char* buf;
    size_t size;
    bool eof; // nothing follows the window in the file
    size_t at;
    size_t start = 0;                   // offset of the current line
    char line[SID_LINE_SIZE + SID_PAD]; // get_index_line reads up to SID_PAD bytes behind it
    sid_line_shape shape;               // the layouts of the last index lines read

    walk_end next() {
        const size_t most = SID_LINE_SIZE - 1;
        const size_t avail = size - at;
        const size_t window = avail < most ? avail : most;
        const size_t n = sid_line_end(buf + at, window);
        if (n == window)
            return window == most || eof ? WALK_ODD : WALK_MORE;
        size_t after = at + n + 1;
        if (buf[at + n] == '\r') {
            if (after < size)
                after += buf[after] == '\n';
            else if (!eof)
                return WALK_MORE; // an LF may follow in the next window
        }
        std::memcpy(line, buf + at, n);
        line[n] = '\0';
        start = at;
        at = after;
        return WALK_OK;
    }
};

bool contains(const char* line, const char* key) {
    const char* s = find_key(line, key);
    return s && s != line;
}

walk_end scan(window_lines& w, const char* key, const char* other = nullptr) {
    walk_end r;
    do {
        if ((r = w.next()) != WALK_OK)
            return r;
    } while (!contains(w.line, key) && !(other && contains(w.line, other)));
    return WALK_OK;
}

// A block's index lines into v: x, y, z for an origin block, else [direction][mode].
walk_end read_block(window_lines& w, const char* end, double* v, bool two_index, int modes) {
    sid_line_shape& shape = w.shape;
    walk_end r = scan(w, "m0", end);
    if (r != WALK_OK)
        return r;
    for (;;) {
        int i = 0, j = 0;
        double value = 0.0;
        if (!get_index_line(w.line, &i, &j, &value, &shape)) {
            const char* m0 = find_key(w.line, "m0");
            if (!m0 || m0 == w.line)
                return WALK_OK; // the line that ends the block
            if (!std::strchr(w.line, '='))
                return WALK_ODD; // "Actual line has no equals symbol"
            get_indices(w.line, &i, &j, m0);
            value = get_float(w.line);
        }
        if (!two_index && i >= 1 && i <= 3)
            v[i - 1] = value;
        else if (two_index && i >= 1 && i <= 3 && j >= 1 && j <= modes)
            v[(i - 1) * modes + (j - 1)] = value;
        if ((r = w.next()) != WALK_OK)
            return r;
    }
}

// One node from its "new node" line (the current line).
walk_end read_node(window_lines& w, int modes, part& out, char* row) {
    out.nodes.emplace_back();
    staged_node& node = out.nodes.back();
    get_nodename(w.line);
    const size_t name_length = strnlen(w.line, SID_NAME_LENGTH); // get_nodename cut it so
    std::memcpy(node.name, w.line, name_length);
    node.name[name_length] = '\0';
    node.values = out.values.size();
    out.values.resize(node.values + 3 + 6 * static_cast<size_t>(modes), 0.0);
    double* pos = out.values.data() + node.values;
    double* phi = pos + 3;
    double* psi = phi + 3 * modes;
    walk_end r;
    if ((r = read_block(w, "end origin", pos, false, modes)) != WALK_OK ||
        (r = scan(w, "phi")) != WALK_OK ||
        (r = read_block(w, "end phi", phi, true, modes)) != WALK_OK ||
        (r = scan(w, "psi")) != WALK_OK ||
        (r = read_block(w, "end psi", psi, true, modes)) != WALK_OK) {
        out.nodes.pop_back();
        return r;
    }
    node.resume = w.at;
    const size_t n = static_cast<size_t>(format_node_row(row, node.name, pos) - row);
    if (n >= sizeof node.row) {
        out.nodes.pop_back();
        return WALK_ODD; // cannot happen for these formats; the sequential walk would know
    }
    std::memcpy(node.row, row, n + 1);
    return WALK_OK;
}

void read_part(const char* buf, size_t size, bool eof, int modes, int most, part& out) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
    window_lines w{buf, size, eof, out.from, 0, {}, {}};
    char row[SID_LINE_SIZE];
    bool first = true;
    while (scan(w, "new node") == WALK_OK) {
        if (first)
            out.first = w.start;
        first = false;
        if (w.start >= out.to) {
            out.next_found = true;
            out.next = w.start;
            break;
        }
        if (static_cast<int>(out.nodes.size()) == most || read_node(w, modes, out, row) != WALK_OK)
            break;
    }
    if (previous)
        uselocale(previous);
}

// Fills buf[end, capacity) from the file, in pieces read on the threads at once.
void fill(sid_file* f, int threads) {
    const size_t room = f->end < f->capacity ? f->capacity - f->end : 0;
    if (f->at_eof || room == 0)
        return;
    const int pieces = std::max(1, std::min(threads, static_cast<int>(room >> 16)));
    // (pieces of at least 64 KiB: smaller reads cost more than they share)
    std::vector<long long> got(pieces, 0);
    const size_t each = (room + pieces - 1) / pieces;
    const int fd = fileno(f->fp);
    parallel_for(pieces, threads, [&](int k, int) {
        const size_t at = k * each, n = std::min(room, at + each) - at;
        size_t done = 0;
        while (done < n) {
            const ssize_t r = pread(fd, f->buf.get() + f->end + at + done, n - done,
                                    f->end_offset + static_cast<long long>(at + done));
            if (r <= 0)
                break;
            done += static_cast<size_t>(r);
        }
        got[k] = static_cast<long long>(done);
    });
    size_t valid = 0;
    for (int k = 0; k < pieces; k++) {
        valid += static_cast<size_t>(got[k]);
        if (static_cast<size_t>(got[k]) < std::min(room, (k + 1) * each) - k * each) {
            f->at_eof = true; // the end of the file or a read error: nothing more comes
            break;
        }
    }
    f->end += valid;
    f->end_offset += static_cast<long long>(valid);
    std::fseek(f->fp, f->end_offset, SEEK_SET); // where the sequential reads go on
    sid_tell(f);
}

} // namespace

static const int RANGES_PER_THREAD = 2;
static size_t window_for_tests = 0;
static std::vector<part> window_parts;

void sid_window_release() {
    std::vector<part>().swap(window_parts);
}
static long long window_nodes = 0;

void sid_test_window(size_t bytes) {
    window_for_tests = bytes;
}

long long sid_window_nodes() {
    return window_nodes;
}

size_t sid_window(long long file_size, int threads) {
    if (threads < 2)
        return 0;
    if (window_for_tests > 0)
        return window_for_tests;
    return file_size > 4LL * SID_WINDOW ? SID_WINDOW : 0;
}

int sid_threads(long long file_size, int cores) {
    if (window_for_tests > 0 || cores < 2)
        return cores < 1 ? 1 : cores;
    const long long by_size = file_size / (4LL * SID_WINDOW);
    return static_cast<int>(std::max(1LL, std::min<long long>(cores, by_size)));
}

int read_node_window(sid_file* f, int p, int count, int threads) {
    if (count <= 0 || threads < 2 || model.memory_flag != 1)
        return 0;
    char* buf = f->buf.get();
    if (f->begin > 0 && f->end > f->begin)
        std::memmove(buf, buf + f->begin, f->end - f->begin);
    f->end -= f->begin;
    f->begin = 0;
    fill(f, threads);
    if (f->cancelled)
        return 0;
    if (f->after_cr) { // the last line ended at a CR: an LF right behind it belongs to it
        if (f->end == 0)
            return 0;
        f->begin += buf[0] == '\n';
        f->after_cr = false;
    }
    const size_t start = f->begin, size = f->end;
    if (size == start)
        return 0;
    // A few ranges per thread (so that a thread that the system holds back is not waited for),
    // each but the first starting behind an LF. The parts' stores are kept from window to
    // window (and released after the section), so that the threads obtain their memory once.
    const int ranges = threads * RANGES_PER_THREAD;
    std::vector<part>& parts = window_parts;
    parts.resize(ranges);
    for (part& pt : parts) {
        pt.nodes.clear();
        pt.values.clear();
        pt.next_found = false;
        pt.first = pt.next = 0;
    }
    for (int k = 0; k < ranges; k++) {
        size_t from = start + (size - start) / ranges * k;
        if (k > 0) {
            const void* lf = std::memchr(buf + from, '\n', size - from);
            from = lf ? static_cast<const char*>(lf) - buf + 1 : size;
        }
        parts[k].from = from;
        if (k > 0)
            parts[k - 1].to = from;
    }
    parts[ranges - 1].to = size;
    const int modes = model.modes_a;
    const bool eof = f->at_eof;
    parallel_for(ranges, threads, [&](int k, int) {
        if (parts[k].from < parts[k].to)
            read_part(buf, size, eof, modes, count, parts[k]);
    });

    // The nodes in file order, while each part starts where the walk before it went on: how
    // many of each part's nodes are taken, from which node on.
    struct taken_part {
        int k, first, count;
    };
    std::vector<taken_part> takes;
    int taken = 0;
    size_t expected = parts[0].first, resume = start;
    bool known = !parts[0].nodes.empty() || parts[0].next_found;
    for (int k = 0; k < ranges && known && taken < count; k++) {
        part& pt = parts[k];
        if (expected >= pt.to)
            continue; // the walk starts no node in this range (what the part found is not one)
        if (pt.nodes.empty() || pt.first != expected)
            break;
        const int n = std::min(static_cast<int>(pt.nodes.size()), count - taken);
        takes.push_back({k, p + taken, n});
        resume = pt.nodes[n - 1].resume;
        taken += n;
        const bool complete = pt.next_found; // every node of the range read, the next found
        if (!complete)
            break;
        expected = pt.next;
    }
    // Their values into the tables, a part per task (each writes its own nodes' entries) ...
    parallel_for(static_cast<int>(takes.size()), threads, [&](int t, int) {
        const part& pt = parts[takes[t].k];
        for (int c = 0; c < takes[t].count; c++) {
            const int q = takes[t].first + c;
            const double* v = pt.values.data() + pt.nodes[c].values;
            for (int d = 0; d < 3; d++) {
                model.pos_nodes[d][q] = v[d];
                model.plot_nodes[d][q] = v[d];
                for (int m = 0; m < modes; m++) {
                    model.phi_nodes[d][m][q] = v[3 + d * modes + m];
                    model.psi_nodes[d][m][q] = v[3 + 3 * modes + d * modes + m];
                }
            }
        }
    });
    // ... and their names and rows in file order.
    for (const taken_part& t : takes)
        for (int c = 0; c < t.count; c++) {
            const staged_node& node = parts[t.k].nodes[c];
            model.name_nodes.push_back(node.name);
            InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, node.row, t.first + c);
        }
    f->begin = resume;
    window_nodes += taken;
    return taken;
}
