// The SID reader against what real files hold: CR LF and CR line ends, a comma locale, a file
// cut at any byte, damaged bytes anywhere, and the sample files written by other tools.
#include "sid_fixture.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

namespace {

class sid_files : public ui_test {};

int read_text(const std::string& text) {
    return read_sid(write_temp_file("model.SID_FEM", text).c_str());
}

TEST_F(sid_files, cr_lf_and_cr_line_ends_give_the_same_model_and_rows_as_lf) {
    const std::string text = sid_parts().text();
    ASSERT_EQ(read_text(text), 1);
    const sid_snapshot lf = snapshot();
    for (const char* eol : {"\r\n", "\r"}) {
        fresh_start();
        EXPECT_EQ(read_text(with_line_ends(text, eol)), 1) << int(eol[1]);
        EXPECT_TRUE(snapshot() == lf) << "line end " << (eol[1] ? "CR LF" : "CR");
    }
    // an empty line between two CR LF ends is still a line: the block ends there
    fresh_start();
    std::string gap = with_line_ends(text, "\r\n");
    size_t at = gap.find("m0( 2, 1)   =-1.5");
    gap.insert(gap.rfind("\r\n", at) + 2, "\r\n");
    EXPECT_EQ(read_text(gap), 1);
    EXPECT_EQ(model.pos_nodes[0][0], 3.0);
    EXPECT_EQ(model.pos_nodes[1][0], 0.0);
}

// Filler lines after the mode lines put the CR of a CR LF pair at the last byte of the first
// chunk, so the LF comes with the next chunk.
TEST_F(sid_files, a_cr_lf_pair_split_between_two_chunks_is_one_line_end) {
    sid_parts p;
    ASSERT_EQ(read_text(p.text()), 1);
    const sid_snapshot lf = snapshot();
    for (size_t shift : {0, 1, 2}) {
        fresh_start();
        std::string before = with_line_ends(p.header + p.refmod + p.modes, "\r\n");
        std::string filler;
        size_t cr_at = SID_CHUNK - 1 + shift; // offset of the CR that ends the last filler line
        while (before.size() + filler.size() + 900 < cr_at)
            filler += " " + std::string(897, 'x') + "\r\n";
        size_t last = cr_at - before.size() - filler.size();
        filler += " " + std::string(last - 1, 'y') + "\r\n";
        std::string text =
            before + filler + with_line_ends(p.frame + p.node1 + p.node2 + p.body, "\r\n");
        ASSERT_EQ(text[cr_at], '\r');
        EXPECT_EQ(read_text(text), 1);
        EXPECT_TRUE(snapshot() == lf) << "CR at chunk offset " << cr_at;
    }
}

TEST_F(sid_files, a_comma_locale_reads_and_shows_the_same_numbers) {
    std::string text = sid_parts().text();
    ASSERT_EQ(read_text(text), 1);
    const sid_snapshot c_locale = snapshot();
    std::string name = comma_locale();
    if (name.empty())
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef de_DE failed)";
    fresh_start();
    ASSERT_TRUE(std::setlocale(LC_ALL, name.c_str()));
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 1.5);
    EXPECT_STREQ(comma, "1,5") << "the locale does not write decimal commas";
    int result = read_text(text);
    sid_snapshot local = snapshot();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(local == c_locale);
    EXPECT_EQ(local.node_rows.at(0),
              "Node 4:\033p150lx: 3.000000E+00\033p260ly: -1.500000E-01\033p370lz: 2.500000E+00");
}

// Cut anywhere before the end of the Ke block's last line, a file fails with the end-of-file
// message alone; the rows read so far stay, and the tables exist once the header was complete.
TEST_F(sid_files, a_file_cut_at_any_byte_reports_the_end_and_keeps_what_was_read) {
    const std::string text = sid_parts().text();
    ASSERT_EQ(read_text(text), 1);
    const sid_snapshot whole = snapshot();
    const size_t end = text.find("end Ke") + 6; // the Ke end line without its line end
    const size_t header_end = text.find('\n');
    for (size_t cut = 0; cut <= end; cut++) {
        fresh_start();
        ASSERT_EQ(read_text(text.substr(0, cut)), 0) << cut;
        sid_snapshot s = snapshot();
        ASSERT_EQ(s.popups, std::vector<std::string>{"VELMORA: ERROR: Reached EOF in header"})
            << cut;
        ASSERT_EQ(s.memory_flag, cut > header_end ? 1 : 0) << cut;
        ASSERT_LE(s.node_rows.size(), whole.node_rows.size());
        ASSERT_LE(s.mode_rows.size(), whole.mode_rows.size());
        for (size_t k = 0; k < s.node_rows.size(); k++)
            ASSERT_EQ(s.node_rows[k], whole.node_rows[k]) << cut;
        for (size_t k = 0; k < s.mode_rows.size(); k++)
            ASSERT_EQ(s.mode_rows[k], whole.mode_rows[k]) << cut;
        ASSERT_EQ(headless_bad_calls(), 0) << cut;
    }
}

size_t open_file_count() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        n++;
    }
    return n;
}

// Damaged files: whatever the bytes, the reader returns 0 or 1 with only its own messages,
// and makes no bad ui call (under AddressSanitizer this also proves every buffer access).
TEST_F(sid_files, damaged_bytes_anywhere_give_a_result_and_a_known_message) {
    const std::set<std::string> known = {
        "VELMORA: ERROR: Reached EOF in header",
        "VELMORA: ERROR: Line buffer too small (1000 characters only)",
        "VELMORA: ERROR: No nodes or modes in file header",
        "VELMORA: ERROR: Cannot allocate space for arrays",
        "VELMORA: ERROR: Mode info line has no equals symbol",
        "VELMORA: ERROR: Actual line has no equals symbol"};
    const std::string text = sid_parts().text();
    const std::string inserts[] = {std::string(1, '\0'),
                                   std::string("\0\0=\0", 4),
                                   "99999999999999999999",
                                   "4294967297",
                                   "\r",
                                   "=",
                                   "m0(",
                                   std::string(1200, '7'),
                                   "\xff\xfe\x80",
                                   "-",
                                   "D",
                                   "\n"};
    std::mt19937 rng(20261222);
    const size_t open_files = open_file_count();
    for (int round = 0; round < 600; round++) {
        std::string damaged = text;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; e++) {
            size_t at = rng() % damaged.size();
            if (rng() % 2)
                damaged.insert(at, inserts[rng() % (sizeof inserts / sizeof inserts[0])]);
            else
                damaged[at] = static_cast<char>(rng() % 256);
        }
        fresh_start();
        int result = read_text(damaged);
        ASSERT_TRUE(result == 0 || result == 1) << round;
        for (const std::string& p : popup_texts())
            ASSERT_TRUE(known.count(p)) << round << ": " << p;
        ASSERT_EQ(headless_bad_calls(), 0) << round;
    }
    // a file of random bytes
    for (int round = 0; round < 50; round++) {
        std::string noise(1 + rng() % 5000, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng() % 256);
        if (round % 2)
            noise = "  2   2\n" + noise; // past the header, into the tables
        fresh_start();
        EXPECT_EQ(read_text(noise), 0);
    }
    EXPECT_EQ(open_file_count(), open_files) << "a read left its file open";
}

// A NUL byte ends the text of its line (the rest of that line is not read) but counts towards
// the line's length.
TEST_F(sid_files, a_nul_byte_ends_the_text_of_its_line) {
    sid_parts p;
    std::string text = p.text();
    text = replaced(text, "mass            = 7.06500000000D+02",
                    std::string("mass            = 7\0.065D+02", 28));
    text = replaced(text, "m0( 2, 2)   = 2.0D-01", std::string("m0( 2, 2)\0  = 2.0D-01", 21));
    text = replaced(text, "           end frame\n",
                    "           end frame\n " + std::string(990, '\0') + "x\n");
    ASSERT_EQ(read_text(text), 1);
    EXPECT_EQ(popup_texts(),
              std::vector<std::string>{"VELMORA: ERROR: Actual line has no equals symbol"});
    EXPECT_EQ(model.body_mass, 7.0);
    EXPECT_EQ(model.phi_nodes[1][1][0], 0.0);
    fresh_start();
    EXPECT_EQ(read_text(replaced(text, std::string(990, '\0'), std::string(998, '\0'))), 0);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{
                                 "VELMORA: ERROR: Actual line has no equals symbol",
                                 "VELMORA: ERROR: Line buffer too small (1000 characters only)"}));
}

// The sample files written by other tools: each loads completely, with the counts of its
// header and one row per node and per mode.
TEST_F(sid_files, the_samples_of_other_tools_load_completely) {
    std::string dir = samples_dir();
    if (dir.empty())
        GTEST_SKIP() << "no samples folder (../shared/samples) next to the project";
    struct sample {
        const char* file;
        int nodes, modes;
        const char* first_row;
    } samples[] = {
        {"cartopPragV32.SID_FEM", 9, 3, nullptr},
        {"balken1m.SID_FEM", 3, 1,
         "Node 6022:\033p150lx: 1.005000E+00\033p260ly: -5.000000E-03\033p370lz: 0.000000E+00"},
        {"Beam_3m.SID_FEM", 21, 4,
         "Node 4:\033p150lx: 3.000000E+00\033p260ly: 0.000000E+00\033p370lz: -8.000707E-18"},
        {"beam.SID_FEM", 6, 11,
         "Node 1860:\033p150lx: 0.000000E+00\033p260ly: 0.000000E+00\033p370lz: -2.449294E-18"},
    };
    for (const sample& s : samples) {
        fresh_start();
        std::string path = dir + "/" + s.file;
        EXPECT_EQ(read_sid(path.c_str()), 1) << s.file;
        EXPECT_TRUE(headless_popups().empty()) << s.file << ": " << popup_texts().at(0);
        EXPECT_EQ(ctrl_text(MAIN_NODES), std::to_string(s.nodes)) << s.file;
        EXPECT_EQ(ctrl_text(MAIN_MODES), std::to_string(s.modes)) << s.file;
        EXPECT_EQ(model.nodes_a, s.nodes + 1) << s.file;
        EXPECT_EQ(model.modes_a, s.modes) << s.file;
        std::vector<std::string> nodes = list_rows(MAIN_NODE_LIST);
        EXPECT_EQ(nodes.size(), static_cast<size_t>(s.nodes)) << s.file;
        EXPECT_EQ(list_rows(MAIN_MODE_LIST).size(), static_cast<size_t>(s.modes)) << s.file;
        if (s.first_row && !nodes.empty()) {
            EXPECT_EQ(nodes[0], s.first_row) << s.file;
        }
        EXPECT_GT(model.body_mass, 0.0) << s.file;
        EXPECT_GT(model.m_ke[0][0], 0.0) << s.file << ": a stiffness of the first mode";
    }
}

} // namespace
