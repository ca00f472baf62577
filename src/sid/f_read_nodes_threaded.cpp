// read_nodes_threaded: the node section read on several threads, in one parallel section over
// the rest of the file. The rest is cut into chunks (small ones first, so that a walk that ends
// soon costs little, then larger ones); each thread takes the next chunk, reads its bytes itself
// and walks the nodes whose "new node" line starts in it exactly as the sequential walk does
// (its first node found by the same scan, the index lines in the same one-pass runs), into a
// store of the chunk's own, and notes where its walk after its last node found the next node's
// line. A chunk's bytes are read further while a node it began, or the search for the next one,
// goes on behind them. The chunks are taken in file order while each begins where the walk
// before it said the next node begins: the first thread that finds the next chunk in order
// walked takes it, gives its nodes their numbers and writes their values into the tables; the
// calling thread adds their names and list rows in order and reports the share read. The first
// node that would show a message (or a chunk that does not begin where the walk goes on) ends
// the section, and the sequential walk reads that node (with its exact messages) before it
// comes here again.
#include "model/model.h"
#include "parallel/parallel.h"
#include "sid/sid.h"
#include "ui/ui.h"

#include <algorithm>
#include <clocale>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum walk_end {
    WALK_OK,
    WALK_MORE, // the bytes read end before the walk does
    WALK_ODD   // the sequential walk would show a message here
};

struct staged_node {
    long long resume; // file offset behind the line that ended its psi block
    size_t values;    // its 3 + 6 * modes values in the part's store: x, y, z, phi, psi
    char name[SID_NAME_LENGTH + 1];
    char row[160]; // "Node %s:" and three numbers of at most 14 characters
};

// One chunk's walk: the node lines it takes start at file offsets [from, to).
struct part {
    long long from = 0, to = 0;
    long long first = 0; // offset of its first node's line (when it has one)
    std::vector<staged_node> nodes;
    std::vector<double> values;
    bool next_found = false; // the walk after the last node found the next node's line ...
    long long next = 0;      // ... at this offset
    void clear() {
        nodes.clear();
        values.clear();
        next_found = false;
        first = next = 0;
    }
};

// The lines of buf[0, size), cut as get_line cuts them and copied with a NUL.
struct window_lines {
    const char* buf = nullptr;
    size_t size = 0;
    bool eof = false; // nothing follows buf[size) in the file
    size_t at = 0;
    size_t start = 0;                   // offset of the current line
    char line[SID_LINE_SIZE + SID_PAD]; // get_index_line reads up to SID_PAD bytes behind it
    sid_line_shape* shape = nullptr;    // the layouts of the last index lines read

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
                return WALK_MORE; // an LF may follow
        }
        std::memcpy(line, buf + at, n);
        line[n] = '\0';
        start = at;
        at = after;
        return WALK_OK;
    }
};

bool contains(const char* line, const char* key) {
    const char* s = find_key_padded(line, key);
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

// A block's index lines into v: x, y, z for an origin block, else [direction][mode]. A line of
// the usual shape is read in one pass, and the index lines behind it where they lie, in runs.
walk_end read_block(window_lines& w, const char* end, double* v, bool two_index, int modes) {
    walk_end r = scan(w, "m0", end);
    if (r != WALK_OK)
        return r;
    auto store = [&](int i, int j, double value) {
        if (!two_index && i >= 1 && i <= 3)
            v[i - 1] = value;
        else if (two_index && i >= 1 && i <= 3 && j >= 1 && j <= modes)
            v[(i - 1) * modes + (j - 1)] = value;
    };
    for (;;) {
        int i = 0, j = 0;
        double value = 0.0;
        if (get_index_line(w.line, &i, &j, &value, w.shape)) {
            store(i, j, value);
            for (;;) {
                int is[SID_RUN], js[SID_RUN];
                double values[SID_RUN];
                size_t length = 0;
                const int n = get_index_lines_at(w.buf + w.at, w.size - w.at, *w.shape, SID_RUN,
                                                 is, js, values, &length);
                for (int k = 0; k < n; k++)
                    store(is[k], js[k], values[k]);
                w.at += length;
                if (n < SID_RUN)
                    break;
            }
        } else {
            const char* m0 = find_key_padded(w.line, "m0");
            if (!m0 || m0 == w.line)
                return WALK_OK; // the line that ends the block
            if (!std::strchr(w.line, '='))
                return WALK_ODD; // "Actual line has no equals symbol"
            get_indices(w.line, &i, &j, m0);
            store(i, j, get_float(w.line));
        }
        if ((r = w.next()) != WALK_OK)
            return r;
    }
}

// One node from its "new node" line (the current line); `base` is the file offset of buf[0].
walk_end read_node(window_lines& w, long long base, int modes, part& out, char* row) {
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
        out.values.resize(node.values);
        out.nodes.pop_back();
        return r;
    }
    node.resume = base + static_cast<long long>(w.at);
    const size_t n = static_cast<size_t>(format_node_row(row, node.name, pos) - row);
    if (n >= sizeof node.row) {
        out.nodes.pop_back();
        return WALK_ODD; // cannot happen for these formats; the sequential walk would know
    }
    std::memcpy(node.row, row, n + 1);
    return WALK_OK;
}

// A thread's own bytes of the file: buf[0, size) are the file's from offset `base` on, with
// SID_PAD bytes behind them that line scanning may read.
struct chunk_bytes {
    std::vector<char> buf;
    long long base = 0;
    size_t size = 0;
    bool eof = false;

    // Reads the file's bytes [base + size, base + want) behind those read.
    void read_to(int fd, long long file_size, size_t want) {
        const long long most = file_size - base;
        if (static_cast<long long>(want) >= most) {
            want = static_cast<size_t>(most > 0 ? most : 0);
            eof = true;
        }
        if (buf.size() < want + SID_PAD)
            buf.resize(std::max(want + SID_PAD, buf.size() + buf.size() / 2));
        while (size < want) {
            const ssize_t r = pread(fd, buf.data() + size, want - size, base + size);
            if (r <= 0) { // the end of the file or a read error: nothing more comes
                eof = true;
                break;
            }
            size += static_cast<size_t>(r);
        }
        std::memset(buf.data() + size, 0, SID_PAD);
    }
};

// The walk of one chunk: its bytes from `from` on are read as far as its walk needs them. With
// `align`, `from` is a raw offset and the chunk begins at the first line that starts there or
// behind it (the line ends decide that alone: a line ends at LF, CR or CR LF).
void read_part(int fd, long long file_size, int modes, int most, part& out, bool align,
               chunk_bytes& bytes, sid_line_shape& shape, size_t reach) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
    struct restore_locale {
        locale_t previous;
        ~restore_locale() {
            if (previous)
                uselocale(previous);
        }
    } restore{previous};
    bytes.base = align ? out.from - 1 : out.from;
    bytes.size = 0;
    bytes.eof = false;
    bytes.read_to(fd, file_size, static_cast<size_t>(out.to - bytes.base) + reach);
    size_t at = 0;
    if (align) {
        const char* b = bytes.buf.data();
        const size_t n = sid_line_end(b, bytes.size);
        if (n == bytes.size) { // no line end: no line starts here that the walk could read
            out.from = out.to;
            return;
        }
        at = n + 1;
        if (b[n] == '\r' && at < bytes.size && b[at] == '\n')
            at++;
        out.from = bytes.base + static_cast<long long>(at);
    }
    if (out.from >= out.to)
        return; // nothing starts in this chunk
    const size_t range = static_cast<size_t>(out.to - bytes.base);
    window_lines w;
    w.shape = &shape;
    auto sync = [&] {
        w.buf = bytes.buf.data();
        w.size = bytes.size;
        w.eof = bytes.eof;
    };
    // More bytes for a walk that went past those read: always for a node begun here or a
    // search within the range, for the search behind it only within `reach` bytes.
    auto more = [&](bool node) {
        if (bytes.eof || (!node && w.at > range + reach))
            return false;
        bytes.read_to(fd, file_size, bytes.size + std::max(bytes.size, reach));
        sync();
        return true;
    };
    sync();
    w.at = at;
    char row[SID_LINE_SIZE];
    bool first = true;
    for (;;) {
        walk_end r = scan(w, "new node");
        if (r == WALK_MORE && more(false))
            continue; // the scan goes on from the line that was cut
        if (r != WALK_OK)
            break;
        const long long at = bytes.base + static_cast<long long>(w.start);
        if (first)
            out.first = at;
        first = false;
        if (at >= out.to) {
            out.next_found = true;
            out.next = at;
            break;
        }
        if (static_cast<int>(out.nodes.size()) == most)
            break;
        const size_t node_start = w.start;
        r = read_node(w, bytes.base, modes, out, row);
        if (r == WALK_MORE && more(true)) {
            w.at = node_start; // the node again, from its line
            continue;
        }
        if (r != WALK_OK)
            break;
    }
}

// The chunks of one section, the state of each, and who does what next.
enum chunk_state { FREE, WALKING, WALKED, TAKEN };

struct slot {
    part pt;
    int chunk = -1;
    chunk_state state = FREE;
    int q0 = 0, count = 0; // taken: its first `count` nodes are the file nodes q0, q0+1, ...
};

// The names and rows of a chunk's nodes taken, handed to the calling thread once their values
// are written (so that the chunk's slot is free for the next one at once).
struct chunk_rows {
    bool ready = false;
    int q0 = 0, count = 0;
    std::vector<staged_node> nodes;
};

struct section {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<slot> ring;
    std::deque<chunk_rows> rows; // [chunk], made as chunks are handed out
    long long next_from = 0, end = 0; // where the next chunk begins; the file's size
    size_t next_size = 0, most_size = 0;
    int claimed = 0; // chunks handed out
    int checked = 0; // chunks looked at in order (taken, passed over or not)
    int added = 0;   // chunks whose names and rows are added (or that had none)
    int taken = 0;   // nodes taken
    bool stop = false; // no more chunks are handed out or taken
    bool first_chunk = true;
    long long expected = 0, resume = 0;
};

} // namespace

static size_t chunk_for_tests = 0;
static long long threaded_nodes = 0;

void sid_test_window(size_t bytes) {
    chunk_for_tests = bytes;
}

long long sid_window_nodes() {
    return threaded_nodes;
}

size_t sid_window(long long file_size, int threads) {
    if (threads < 2)
        return 0;
    if (chunk_for_tests > 0)
        return chunk_for_tests;
    return file_size > 4LL * SID_WINDOW ? SID_WINDOW : 0;
}

int sid_threads(long long file_size, int cores) {
    if (chunk_for_tests > 0 || cores < 2)
        return cores < 1 ? 1 : cores;
    const long long by_size = file_size / (4LL * SID_WINDOW);
    return static_cast<int>(std::max(1LL, std::min<long long>(cores, by_size)));
}

int read_nodes_threaded(sid_file* f, int p, int count, int threads) {
    if (count <= 0 || threads < 2 || model.memory_flag != 1 || f->cancelled)
        return 0;
    const int fd = fileno(f->fp);
    long long start = f->end_offset - static_cast<long long>(f->end - f->begin);
    if (f->after_cr) { // the last line ended at a CR: an LF right behind it belongs to it
        char c = 0;
        if (f->begin < f->end)
            c = f->buf[f->begin];
        else if (pread(fd, &c, 1, start) != 1)
            return 0;
        start += c == '\n';
    }
    const long long file_size = std::max(f->size, start);
    if (start >= file_size)
        return 0;

    section s;
    s.ring.resize(static_cast<size_t>(8 * threads));
    s.next_from = start;
    s.end = file_size;
    s.resume = start;
    // Chunks of 64 KiB at first, doubling to a size that gives every thread some 8 of them,
    // within 64 and 256 KiB (larger ones gain nothing and cost memory on every thread); slots
    // for 8 chunks a thread, so that a thread held back by the system stops the others late.
    if (chunk_for_tests > 0)
        s.next_size = s.most_size = chunk_for_tests;
    else {
        s.most_size = static_cast<size_t>(
            std::clamp((file_size - start) / (8LL * threads), 1LL << 16, 1LL << 18));
        s.next_size = std::min<size_t>(s.most_size, 1 << 16);
    }
    // Bytes read behind a chunk at first (more as its walk needs them); small for tests, so
    // that walks go past them often.
    const size_t reach = chunk_for_tests > 0 ? std::max<size_t>(chunk_for_tests / 8, 64)
                                             : std::max<size_t>(s.most_size / 8, 1 << 14);
    const int modes = model.modes_a;
    const int ring = static_cast<int>(s.ring.size());
    std::vector<chunk_bytes> bytes(static_cast<size_t>(threads + 1));
    std::vector<sid_line_shape> shapes(static_cast<size_t>(threads + 1));

    // The next chunks in order that have been walked: each is taken (its nodes numbered), passed
    // over (the walk starts no node in it), or ends the section. Returns the slots taken, whose
    // values the caller writes. Called with the lock held.
    auto pass_over = [&](slot& sl) {
        s.rows[static_cast<size_t>(sl.chunk)].ready = true;
        sl.state = FREE;
        sl.chunk = -1;
    };
    auto check = [&](std::vector<slot*>& to_write) {
        while (s.checked < s.claimed) {
            slot& sl = s.ring[static_cast<size_t>(s.checked % ring)];
            if (sl.chunk != s.checked || sl.state != WALKED)
                return;
            const part& pt = sl.pt;
            s.checked++;
            sl.count = 0;
            if (s.stop) {
                pass_over(sl); // nothing to take: the section has ended before it
                continue;
            }
            if (s.first_chunk) {
                s.first_chunk = false;
                s.expected = pt.first;
                if (pt.nodes.empty() && !pt.next_found) {
                    s.stop = true;
                    pass_over(sl);
                    continue;
                }
            }
            if (s.expected >= pt.to) { // no node of the walk starts here
                pass_over(sl);
                continue;
            }
            if (pt.nodes.empty() || pt.first != s.expected) {
                s.stop = true;
                pass_over(sl);
                continue;
            }
            const int n = std::min(static_cast<int>(pt.nodes.size()), count - s.taken);
            sl.q0 = p + s.taken;
            sl.count = n;
            sl.state = TAKEN;
            s.taken += n;
            s.resume = pt.nodes[static_cast<size_t>(n - 1)].resume;
            to_write.push_back(&sl);
            if (s.taken == count || !pt.next_found)
                s.stop = true; // every node read, or the walk goes on where no chunk knows
            else
                s.expected = pt.next;
        }
    };
    auto write_values = [&](const slot& sl) {
        // Row by row: each row's entries of the chunk's nodes lie side by side. The nodes'
        // values lie one behind the other in the part's store.
        const int n = sl.count, q0 = sl.q0;
        const size_t stride = 3 + 6 * static_cast<size_t>(modes);
        const double* v = sl.pt.values.data() + sl.pt.nodes[0].values;
        auto put = [&](double* row, size_t at) {
            for (int c = 0; c < n; c++)
                row[c] = v[c * stride + at];
        };
        for (int d = 0; d < 3; d++) {
            put(model.pos_nodes[d].data() + q0, d);
            if (d < 2)
                put(model.plot_nodes[d].data() + q0, d);
            for (int m = 0; m < modes; m++) {
                put(model.phi_nodes[d][m].data() + q0, 3 + d * modes + m);
                put(model.psi_nodes[d][m].data() + q0, 3 + 3 * modes + d * modes + m);
            }
        }
    };

    // The names and rows of a chunk (on the calling thread alone), and the share read.
    auto add = [&](const chunk_rows& r) {
        for (int c = 0; c < r.count; c++) {
            const staged_node& node = r.nodes[static_cast<size_t>(c)];
            model.name_nodes.push_back(node.name);
            InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, node.row, r.q0 + c);
        }
        if (r.count > 0) {
            f->end_offset = r.nodes[static_cast<size_t>(r.count - 1)].resume;
            sid_tell(f);
        }
    };

    // `threads` threads take the next chunk to walk, and write the chunks that they find next
    // in order; a thread waits only while the slots are full or every chunk is handed out. The
    // calling thread adds the names and rows while it is here (it may come last, or only after
    // the others did all the work), and those left when all are done.
    parallel_for(threads + 1, threads + 1, [&](int, int worker) {
        std::vector<slot*> to_write;
        std::unique_lock<std::mutex> lock(s.mutex);
        // The calling thread adds the names and rows of the chunks written, in order, and tells
        // the share read (it alone may touch the user interface).
        auto can_add = [&] {
            return worker == 0 && s.added < s.checked && s.rows[static_cast<size_t>(s.added)].ready;
        };
        for (;;) {
            if (can_add()) {
                chunk_rows& r = s.rows[static_cast<size_t>(s.added)];
                lock.unlock();
                add(r);
                std::vector<staged_node>().swap(r.nodes);
                lock.lock();
                s.added++;
                if (f->cancelled)
                    s.stop = true;
                s.wake.notify_all();
                continue;
            }
            to_write.clear();
            check(to_write);
            if (!to_write.empty()) {
                lock.unlock();
                for (slot* sl : to_write)
                    write_values(*sl);
                lock.lock();
                for (slot* sl : to_write) {
                    chunk_rows& r = s.rows[static_cast<size_t>(sl->chunk)];
                    r.q0 = sl->q0;
                    r.count = sl->count;
                    r.nodes.swap(sl->pt.nodes);
                    r.ready = true;
                    sl->state = FREE;
                    sl->chunk = -1;
                }
                s.wake.notify_all();
                continue;
            }
            if (can_add())
                continue;
            const bool more = !s.stop && s.next_from < s.end;
            // (The calling thread walks a chunk only while no other is walking or waiting: as
            // when no other thread could be started.) No more chunks are out than there are
            // slots, their names and rows not yet added included: when the calling thread falls
            // behind, the others wait for it instead of staging the rest of the file's rows.
            if (more && s.ring[static_cast<size_t>(s.claimed % ring)].state == FREE &&
                s.claimed - s.added < ring && (worker != 0 || s.claimed == s.added)) {
                const int c = s.claimed++;
                slot& sl = s.ring[static_cast<size_t>(c % ring)];
                s.rows.emplace_back();
                sl.chunk = c;
                sl.state = WALKING;
                sl.pt.clear();
                sl.pt.from = s.next_from;
                sl.pt.to = std::min(s.end, s.next_from + static_cast<long long>(s.next_size));
                s.next_from = sl.pt.to;
                s.next_size = std::min(s.most_size, 2 * s.next_size);
                lock.unlock();
                read_part(fd, file_size, modes, count, sl.pt, c > 0,
                          bytes[static_cast<size_t>(worker)], shapes[static_cast<size_t>(worker)],
                          reach);
                lock.lock();
                sl.state = WALKED;
                s.wake.notify_all();
                continue;
            }
            // Done when nothing is walking, waiting to be checked, written or added.
            if (!more && s.checked == s.claimed && (worker != 0 || s.added == s.claimed))
                break;
            if (worker != 0 && !more && s.checked == s.claimed)
                break;
            s.wake.wait(lock);
        }
    });
    while (s.added < s.checked)
        add(s.rows[static_cast<size_t>(s.added++)]);
    threaded_nodes += s.taken;
    if (s.taken == 0)
        return 0;
    // The sequential reading goes on behind the last node taken.
    f->begin = f->end = 0;
    f->end_offset = s.resume;
    f->after_cr = false;
    if (!f->cancelled)
        f->at_eof = false;
    std::fseek(f->fp, s.resume, SEEK_SET);
    return s.taken;
}
