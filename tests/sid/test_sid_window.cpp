// The reader's windows on several threads against the plain sequential walk, to the bit: the
// tables, names, list rows, counts and messages after reading the test files, the example, the
// sample files of other tools, generated bodies with every line end, bodies with a node line
// hidden inside a node, odd and faulty lines, and a generated body cut after every line. Small
// windows make nodes cross window edges everywhere. Then the reader's one-pass forms of index
// lines against the general routines, on the same files and on a body cut after every line.
#include "sid_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

class sid_window_case : public ui_test {
  protected:
    void TearDown() override {
        sid_test_window(0);
        unsetenv("VELMORA_THREADS");
        ui_test::TearDown();
    }
};

// A read's whole outcome, the numbers as their bits.
struct outcome {
    int result;
    sid_snapshot snap;
    std::vector<std::string> names;
    std::string bits;
};

void add_bits(std::string& out, const row_d& r) {
    out.append(reinterpret_cast<const char*>(r.data()), r.size() * sizeof(double));
    out += '|';
}

outcome read_with(const std::string& path, const char* threads, size_t window) {
    setenv("VELMORA_THREADS", threads, 1);
    sid_test_window(window);
    fresh_start();
    outcome o{read_sid(path.c_str()), snapshot(), model.name_nodes, {}};
    for (const table_d* t :
         {&model.pos_nodes, &model.plot_nodes, &model.m_ct, &model.m_cr, &model.m_oe, &model.m_ke})
        for (const row_d& r : *t)
            add_bits(o.bits, r);
    for (const table3_d* t : {&model.phi_nodes, &model.psi_nodes})
        for (const table_d& d : *t)
            for (const row_d& r : d)
                add_bits(o.bits, r);
    add_bits(o.bits, o.snap.dcm_inertia);
    add_bits(o.bits, row_d{model.body_mass});
    sid_test_window(0);
    unsetenv("VELMORA_THREADS");
    return o;
}

// The file read plainly, then with windows of several sizes on three threads: all the same.
void expect_same_reads(const std::string& path, const std::string& what) {
    const outcome plain = read_with(path, "1", 0);
    for (size_t window : {1024, 4000, 65536}) { // smaller than a node, a few nodes, many
        const long long before = sid_window_nodes();
        const outcome w = read_with(path, "3", window);
        if (window > 1024 && plain.result == 1) { // the windows really read nodes
            EXPECT_GT(sid_window_nodes(), before) << what;
        }
        EXPECT_EQ(w.result, plain.result) << what << ", window " << window;
        EXPECT_TRUE(w.snap == plain.snap) << what << ", window " << window;
        EXPECT_EQ(w.names, plain.names) << what << ", window " << window;
        EXPECT_TRUE(w.bits == plain.bits) << what << ", window " << window;
        EXPECT_EQ(w.snap.popups, plain.snap.popups) << what << ", window " << window;
    }
}

// A body of n nodes and m modes: node p named name(p), the index line of entry (i, j) from line.
std::string body_of(int n,
                    int m,
                    const std::function<int(int)>& name,
                    const std::function<std::string(int, int)>& line) {
    std::ostringstream s;
    s << "  " << n << "   " << m << "    :No. nodes, No. modes\n";
    s << " part\n      new modal =\n           refmod\n                mass = 7.0D+02\n";
    s << "                nelastq = " << m << "\n";
    for (int k = 1; k <= m; k++)
        s << "                ielastq (" << k << ")  = Eigen Mode " << k << "\n";
    s << "           end refmod\n           frame\n";
    for (int p = 0; p < n; p++) {
        s << "                new node        = " << name(p) << "\n";
        s << "                     rframe     =    body ref\n                     origin\n";
        for (int i = 1; i <= 3; i++)
            s << line(i, 1);
        s << "                     end origin\n                     phi\n";
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= m; j++)
                s << line(i, j);
        s << "                     end phi\n                     psi\n";
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= m; j++)
                s << line(i, j);
        s << "                     end psi\n                end node\n";
    }
    s << "           end frame\n" << sid_parts().body;
    return s.str();
}

// A body of n nodes and m modes in the layout of other tools, numbers of every form.
std::string generated(int n, int m) {
    char v[64];
    unsigned seed = 7;
    auto number = [&]() {
        seed = seed * 1103515245u + 12345u;
        const int form = (seed >> 7) % 6;
        const double x = ((seed >> 9) % 2000001) / 1e6 - 1.0;
        const int e = static_cast<int>((seed >> 3) % 41) - 25;
        if (form == 0)
            std::snprintf(v, sizeof v, "%.11ED%+03d", x, e);
        else if (form == 1)
            std::snprintf(v, sizeof v, " %.11fD%+03d", x, e);
        else if (form == 2)
            std::snprintf(v, sizeof v, "%.17g", x * 1e-30);
        else if (form == 3)
            std::snprintf(v, sizeof v, "%.3f", x);
        else if (form == 4)
            std::snprintf(v, sizeof v, "-0.0");
        else
            std::snprintf(v, sizeof v, "%.11Ed-05", x); // a lower-case d ends the number
        for (char* c = v; *c; c++)
            if (*c == 'E' && form <= 1)
                *c = 'D';
        return std::string(v);
    };
    return body_of(
        n, m, [](int p) { return 10 * p + 3; },
        [&](int i, int j) {
            return "                          m0( " + std::to_string(i) + ", " + std::to_string(j) +
                   ")   =" + number() + "\n";
        });
}

// Threads for a file: one for every four windows of it, within the cores the process may use
// (a small file on one thread and without a window); a window set for tests takes them all.
TEST_F(sid_window_case, the_threads_follow_the_size_of_the_file) {
    const long long w = SID_WINDOW;
    const struct {
        long long size;
        int cores, threads;
    } table[] = {{0, 15, 1},           {4 * w - 1, 15, 1}, {8 * w - 1, 15, 1},
                 {8 * w, 15, 2},       {40 * w, 15, 10},   {100 * w, 15, 15},
                 {1000 * w, 4, 4},     {1000 * w, 1, 1},   {1000 * w, 0, 1}};
    for (const auto& row : table)
        EXPECT_EQ(sid_threads(row.size, row.cores), row.threads) << row.size << " " << row.cores;
    EXPECT_EQ(sid_window(8 * w - 1, sid_threads(8 * w - 1, 15)), 0u);
    sid_test_window(4000);
    EXPECT_EQ(sid_threads(100, 3), 3);
}

TEST_F(sid_window_case, test_files_example_and_samples_read_the_same_in_windows) {
    expect_same_reads(write_temp_file("parts.SID_FEM", sid_parts().text()), "parts");
    for (const char* rel : {"/examples/lattice_boom.SID_FEM", "/tests/data/export/small.SID_FEM"})
        if (std::filesystem::exists(std::string(VELMORA_SOURCE_DIR) + rel))
            expect_same_reads(std::string(VELMORA_SOURCE_DIR) + rel, rel);
    const std::string dir = VELMORA_SAMPLES_DIR;
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no samples folder (../shared/samples) next to the project";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".SID_FEM")
            expect_same_reads(e.path().string(), e.path().filename().string());
}

TEST_F(sid_window_case, generated_bodies_with_every_line_end_and_odd_lines_read_the_same) {
    const std::string text = generated(60, 4);
    for (const char* eol : {"\n", "\r\n", "\r"})
        expect_same_reads(write_temp_file("gen.SID_FEM", with_line_ends(text, eol)),
                          std::string("line end ") + (eol[1]           ? "CR LF"
                                                      : eol[0] == '\r' ? "CR"
                                                                       : "LF"));
    const std::string node = "                new node        = 233\n";
    const struct {
        const char* what;
        std::string from, to;
    } odd[] = {
        {"a node line inside a node (read as no node)",
         "                     end origin\n"
         "                     phi\n",
         "                     end origin\n" + node + "                     phi\n"},
        {"a node line behind the psi block",
         "                     end psi\n                end node\n",
         "                     end psi\n" + node},
        {"tabs, an equals sign before the indices, long indices",
         "          m0( 2, 1)   =", "\tm0(=2, 1) = 5 = "},
        {"an index line without an equals sign",
         "                          m0( 3, 2)   =", "                          m0( 3, 2)    "},
        {"a line too long", "                     end phi\n",
         "                     end phi" + std::string(1200, ' ') + "\n"},
        {"a NUL in a line", "                     rframe     =    body ref\n",
         std::string("                     rframe  \0 m0(1,1) = 3\n", 41)},
        {"m0 at the start of a line", "                          m0( 1, 1)   =", "m0( 1, 1)   ="},
        {"a node of 12 digits", "new node        = 303\n", "new node        = 123456789012\n"},
    };
    for (const auto& o : odd) {
        // Once, in the middle of the file; then in every node from there (node lines inside
        // nodes then begin some thread's range).
        for (bool every : {false, true}) {
            std::string t = text;
            size_t at = t.find(o.from, t.size() / 3);
            ASSERT_NE(at, std::string::npos) << o.what;
            do {
                t.replace(at, o.from.size(), o.to);
                at = t.find(o.from, at + o.to.size());
            } while (every && at != std::string::npos);
            expect_same_reads(write_temp_file("odd.SID_FEM", t),
                              std::string(o.what) + (every ? ", in every node" : ""));
        }
    }
}

TEST_F(sid_window_case, a_body_cut_after_every_line_reads_the_same_in_windows) {
    const std::string text = generated(24, 2);
    const std::string path = write_temp_file("cut.SID_FEM", "");
    int cuts = 0, windowed = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        for (size_t end : {at + 1, at}) { // behind the line end, and with it missing
            std::ofstream(path, std::ios::binary) << text.substr(0, end);
            const outcome plain = read_with(path, "1", 0);
            const long long before = sid_window_nodes();
            const outcome w = read_with(path, "3", 4000);
            windowed += sid_window_nodes() > before;
            ASSERT_EQ(w.result, plain.result) << "cut at " << end;
            ASSERT_TRUE(w.snap == plain.snap) << "cut at " << end;
            ASSERT_TRUE(w.bits == plain.bits) << "cut at " << end;
            ASSERT_EQ(w.names, plain.names) << "cut at " << end;
        }
        cuts++;
    }
    EXPECT_GT(cuts, 600);
    EXPECT_GT(2 * windowed, cuts); // most cuts leave nodes for the windows
}

// A body of n nodes and m modes written as other tools write it: every number in Fortran's
// form with 11 digits behind the point and exponents of both signs, the second index widening
// from one digit to two after the ninth mode.
std::string written(int n, int m) {
    unsigned seed = 11;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    return body_of(
        n, m, [](int p) { return p + 1; },
        [&](int i, int j) {
            char v[96];
            const int e = static_cast<int>(next() % 41) - 25;
            std::snprintf(v, sizeof v, "          m0( %d, %2d) =%c%u.%05u%06uD%c%02d\n", i, j,
                          next() % 2 ? ' ' : '-', 1 + next() % 9, next() % 100000, next() % 1000000,
                          e < 0 ? '-' : '+', e < 0 ? -e : e);
            return std::string(v);
        });
}

// A read with the index lines read one by one by the general routines.
outcome read_plainly(const std::string& path, const char* threads, size_t window) {
    sid_test_plain(true);
    outcome o = read_with(path, threads, window);
    sid_test_plain(false);
    return o;
}

void expect_same(const outcome& a, const outcome& b, const std::string& what) {
    EXPECT_EQ(a.result, b.result) << what;
    EXPECT_TRUE(a.snap == b.snap) << what;
    EXPECT_EQ(a.names, b.names) << what;
    EXPECT_TRUE(a.bits == b.bits) << what;
    EXPECT_EQ(a.snap.popups, b.snap.popups) << what;
}

// The one-pass forms (layouts kept, runs of lines read where they lie in the file's buffer,
// their numbers converted together) against the general routines line by line: the same reads,
// to the bit, of the test files, the example and the samples, on one thread and in windows.
TEST_F(sid_window_case, one_pass_reading_equals_the_general_routines_on_every_file) {
    std::vector<std::string> paths;
    for (const char* rel : {"/examples/lattice_boom.SID_FEM", "/tests/data/export/small.SID_FEM"})
        paths.push_back(std::string(VELMORA_SOURCE_DIR) + rel);
    const std::string dir = VELMORA_SAMPLES_DIR;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".SID_FEM" || e.path().extension() == ".sid_fem")
                paths.push_back(e.path().string());
    paths.push_back(write_temp_file("written.SID_FEM", written(40, 12)));
    for (const std::string& path : paths) {
        const outcome plain = read_plainly(path, "1", 0);
        expect_same(read_with(path, "1", 0), plain, path + ", one thread");
        expect_same(read_with(path, "3", 4000), plain, path + ", windows");
    }
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no samples folder (" << dir << "): only the project's own files read";
    EXPECT_GT(paths.size(), 3u);
}

// The same for a body written as files write it, cut after every line (with its line end and
// without), so that a run of lines ends at every place in the buffer, and with CR LF and CR.
TEST_F(sid_window_case, one_pass_reading_equals_the_general_routines_at_every_cut) {
    const std::string text = written(6, 11);
    const std::string path = write_temp_file("written_cut.SID_FEM", "");
    int cuts = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        for (size_t end : {at + 1, at}) {
            std::ofstream(path, std::ios::binary) << text.substr(0, end);
            const outcome plain = read_plainly(path, "1", 0);
            const outcome fast = read_with(path, "1", 0);
            ASSERT_EQ(fast.result, plain.result) << "cut at " << end;
            ASSERT_TRUE(fast.snap == plain.snap) << "cut at " << end;
            ASSERT_TRUE(fast.bits == plain.bits) << "cut at " << end;
        }
        cuts++;
    }
    EXPECT_GT(cuts, 400);
    for (const char* eol : {"\r\n", "\r"}) {
        std::ofstream(path, std::ios::binary) << with_line_ends(text, eol);
        expect_same(read_with(path, "1", 0), read_plainly(path, "1", 0), "line ends");
    }
}

// The threads read index lines in the same one-pass runs as one thread, in chunks that begin
// anywhere: a table of bodies (the Fortran layout whose lines go in runs, other layouts, every
// line end, faults that end the read with a message, a file cut inside a node) read on 2, 3
// and 7 threads in chunks from shorter than a line to many nodes, so that chunks begin inside
// lines, inside CR LF pairs and inside runs, and walks go past the bytes first read: the
// tables, names, rows, counts and messages the same as on one thread, and as line by line.
TEST_F(sid_window_case, threaded_reads_equal_one_thread_for_every_chunk_size) {
    const std::string fortran = written(30, 12);
    const size_t cut = fortran.find("          m0( 2,  7)", fortran.size() / 2);
    ASSERT_NE(cut, std::string::npos);
    std::string no_equals = fortran;
    no_equals.replace(cut, 20, "          m0( 2,  7) ");
    no_equals.erase(no_equals.find('=', cut), 1);
    const struct {
        const char* what;
        std::string text;
        int result;
        size_t messages;
    } bodies[] = {
        {"Fortran layout, LF", fortran, 1, 0},
        {"Fortran layout, CR LF", with_line_ends(fortran, "\r\n"), 1, 0},
        {"Fortran layout, CR", with_line_ends(fortran, "\r"), 1, 0},
        {"numbers of every form, CR LF", with_line_ends(generated(40, 5), "\r\n"), 1, 0},
        {"an index line without an equals sign (read on)", no_equals, 1, 1},
        {"cut inside a node", fortran.substr(0, cut + 7), 0, 1},
    };
    for (const auto& body : bodies) {
        const std::string path = write_temp_file("chunks.SID_FEM", body.text);
        const outcome plain = read_plainly(path, "1", 0);
        EXPECT_EQ(plain.result, body.result) << body.what;
        EXPECT_EQ(plain.snap.popups.size(), body.messages) << body.what;
        expect_same(read_with(path, "1", 0), plain, std::string(body.what) + ", one thread");
        for (const char* threads : {"2", "3", "7"})
            for (size_t chunk : {61, 97, 500, 1000, 1777, 4096, 9000, 100000}) {
                const long long before = sid_window_nodes();
                const outcome o = read_with(path, threads, chunk);
                const std::string what = std::string(body.what) + ", " + threads +
                                         " threads, chunks of " + std::to_string(chunk);
                expect_same(o, plain, what);
                EXPECT_GT(sid_window_nodes(), before) << what;
            }
    }
}

// The lines of a node before its blocks' first index lines, passed over once known, against the
// walk that reads them all, when they change from node to node: one byte different, a line
// more or fewer, a line holding the next key, an index line among them, CR LF, a NUL, a line
// longer than what is kept; in every third node and in one node only, with LF and CR LF.
TEST_F(sid_window_case, lines_passed_over_as_known_read_as_the_walk_that_reads_them_all) {
    const std::string text = written(14, 3);
    const std::string rframe = "                     rframe     =    body ref\n";
    const std::string origin = "                     origin\n";
    const std::string end_node = "                end node\n";
    const struct {
        const char* what;
        std::string from, to;
    } changes[] = {
        {"one byte different", rframe, "                     rframe     =    body reg\n"},
        {"a line more", origin, origin + "                     comment\n"},
        {"a line fewer", rframe, ""},
        {"a line holding the block's end", origin, "                     origin end origin\n"},
        {"a line holding the next block's key", end_node, "                end node phi\n"},
        {"an index line among them", rframe, rframe + "          m0( 1, 1) = 2.5D+00\n"},
        {"CR LF", rframe, "                     rframe     =    body ref\r\n"},
        {"a NUL", rframe, std::string("                     rframe  \0  body ref\n", 41)},
        {"a long line", rframe, "          rframe" + std::string(300, ' ') + "=    body ref\n"},
        {"the node's end changed", end_node, "                end  node\n"},
    };
    for (const auto& c : changes)
        for (bool every : {true, false}) {
            std::string t = text;
            int seen = 0;
            for (size_t at = t.find(c.from); at != std::string::npos; at = t.find(c.from, at)) {
                const bool change = every ? seen % 3 == 1 : seen == 7;
                seen++;
                if (change)
                    t.replace(at, c.from.size(), c.to);
                at += change ? c.to.size() : c.from.size();
            }
            ASSERT_GT(seen, 8) << c.what;
            for (const char* eol : {"\n", "\r\n"}) {
                const std::string path =
                    write_temp_file("known_lines.SID_FEM", with_line_ends(t, eol));
                const std::string what = std::string(c.what) + (every ? ", every third node" : "") +
                                         (eol[1] ? ", CR LF" : "");
                expect_same(read_with(path, "1", 0), read_plainly(path, "1", 0), what);
            }
        }
}

} // namespace
