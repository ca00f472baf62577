// Hostile model files and paths against the load command: numbers the format does not allow,
// headers that claim far more than the file holds, paths that are not regular files, and node
// names that hold the list rows' own column escape.
#include "loadcase/loadcase.h"
#include "sid/sid.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class hostile_model : public ui_test {
  protected:
    // LOAD with the dialog answered by `path`; a load that blocks ends the test process.
    void load(const std::string& path) {
        headless_clear_popups();
        headless_answer_files({path});
        alarm(20);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        alarm(0);
    }
    std::vector<std::string> popups() const {
        std::vector<std::string> texts;
        for (const popup_rec& p : headless_popups())
            texts.push_back(p.title + ": " + p.text);
        return texts;
    }
    std::vector<std::string> rows(int control) const {
        std::vector<std::string> out;
        int n = 0;
        GetNumListItems(main_pnl(), control, &n);
        for (int k = 0; k < n; k++) {
            std::string label;
            GetLabelFromIndex(main_pnl(), control, k, &label);
            out.push_back(label);
        }
        return out;
    }
    static sid_body_spec one_node(const std::string& name) {
        sid_body_spec b;
        b.modes = {" bending"};
        b.nodes = {{name, {1.0, 2.0, 3.0}, {{0, 0, 1.0}}, {}}};
        b.ke = {{4.0}};
        return b;
    }
};

const char* const cannot_open = "VELMORA: ERROR: Cannot open selected file";
const char* const eof = "VELMORA: ERROR: Reached EOF in header";

// Only decimal numbers are values: "nan", "inf", hexadecimal and other text that does not begin
// with a decimal number read as they did when the number is absent.
TEST_F(hostile_model, values_are_read_as_decimal_numbers_only) {
    const struct {
        const char* text;
        const char* x; // the node row's x as printed
    } cases[] = {
        {"nan", "0.000000E+00"},       {"-nan", "0.000000E+00"},    {"inf", "0.000000E+00"},
        {"-Infinity", "0.000000E+00"}, {"0x10", "0.000000E+00"},    {"0x1p4", "0.000000E+00"},
        {"-0x10", "-0.000000E+00"},    {"1.5D+01", "1.500000E+01"}, {"  16 apples", "1.600000E+01"},
        {".5e1", "5.000000E+00"},
    };
    for (const auto& c : cases) {
        std::string text = sid_text(one_node("n1"));
        const std::string from = "m0(1, 1)    = 1\n";
        text.replace(text.find(from), from.size(), std::string("m0(1, 1)    =") + c.text + "\n");
        load(write_temp_file("values.SID_FEM", text));
        EXPECT_TRUE(popups().empty()) << c.text;
        ASSERT_EQ(rows(MAIN_NODE_LIST).size(), 1u) << c.text;
        EXPECT_EQ(rows(MAIN_NODE_LIST)[0], std::string("Node n1:\033p150lx: ") + c.x +
                                               "\033p260ly: 2.000000E+00\033p370lz: 3.000000E+00")
            << c.text;
    }
}

// A header that claims more nodes or modes than the file's bytes can hold fails with the
// reader's own message without creating the tables (which took gigabytes and seconds).
TEST_F(hostile_model, a_short_file_claiming_huge_counts_fails_without_making_its_tables) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"16 bytes, 20,000 modes", "2 20000\n refmod\n"},
        {"16 bytes, 9 million nodes", "9000000 8\nmass\n"},
        {"no line end after the header", "5000000 20 refmod"},
    };
    for (const auto& c : cases) {
        load(write_temp_file("huge.SID_FEM", c.text));
        const bool fit = model_tables_fit(); // counts of the header as read
        EXPECT_EQ(popups(), std::vector<std::string>{fit ? eof
                                                         : "VELMORA: ERROR: Cannot allocate "
                                                           "space for arrays"})
            << c.what;
        EXPECT_EQ(model.memory_flag, 0) << c.what;
        EXPECT_TRUE(model.m_ke.empty() && model.phi_nodes.empty()) << c.what;
        EXPECT_EQ(headless_ctrl(main_pnl(), MAIN_COMPUTE)->dimmed, true) << c.what;
    }
}

// Walked without tables, a file too short for its counts leaves the same rows, count fields
// and message as the walk with them.
TEST_F(hostile_model, a_short_file_without_tables_leaves_the_rows_of_the_walk_with_them) {
    sid_body_spec b = small_body();
    std::string body = sid_text(b, 2); // three of four nodes
    body = body.substr(body.find('\n'));
    struct seen {
        std::vector<std::string> popups, nodes, modes;
        std::string count;
    };
    auto read_with = [&](const std::string& nodes) {
        load(write_temp_file("cut.SID_FEM", "  " + nodes + "  2\n" + body));
        seen s{popups(), rows(MAIN_NODE_LIST), rows(MAIN_MODE_LIST), ""};
        GetCtrlVal(main_pnl(), MAIN_NODES, &s.count);
        return s;
    };
    seen small = read_with("4");
    EXPECT_EQ(model.memory_flag, 1); // small tables are made for any file
    model.nodes_a = 2000001;
    model.modes_a = 2;
    if (!model_tables_fit())
        GTEST_SKIP() << "this machine cannot hold the tables that the comparison needs";
    seen huge = read_with("2000000");
    EXPECT_EQ(model.memory_flag, 0);
    EXPECT_EQ(huge.popups, small.popups);
    EXPECT_EQ(huge.popups, std::vector<std::string>{eof});
    EXPECT_EQ(huge.nodes, small.nodes);
    EXPECT_EQ(huge.nodes.size(), 3u);
    EXPECT_EQ(huge.modes, small.modes);
    EXPECT_EQ(huge.count, "2000000");
}

// The model must be a regular file (a link to one is one): anything else cannot be opened,
// and is not opened to find that out, so a FIFO without a writer does not block the load.
TEST_F(hostile_model, a_model_path_that_is_not_a_regular_file_cannot_be_opened) {
    const std::string dir = temp_dir();
    const std::string good = write_temp_file("good.SID_FEM", sid_text(small_body()));
    const std::string fifo = dir + "/pipe.SID_FEM";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir + "/link.SID_FEM";
    ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
    const std::string dangling = dir + "/dangling.SID_FEM";
    ASSERT_EQ(symlink((dir + "/gone").c_str(), dangling.c_str()), 0);
    const struct {
        std::string path;
        bool opens;
    } cases[] = {{fifo, false},     {"/dev/null", false}, {dir, false},
                 {dangling, false}, {link, true},         {good, true}};
    for (const auto& c : cases) {
        load(c.path);
        if (c.opens) {
            EXPECT_TRUE(popups().empty()) << c.path;
            EXPECT_EQ(model.memory_flag, 1) << c.path;
        } else {
            EXPECT_EQ(popups(), std::vector<std::string>{cannot_open}) << c.path;
            EXPECT_EQ(model.memory_flag, 0) << c.path;
        }
    }
    // The file dialog tells an existing path from a new one without opening it.
    std::string path;
    headless_answer_files({fifo, dir + "/new.MPF"});
    alarm(20);
    EXPECT_EQ(FileSelectPopup("", "*.MPF", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path), 1);
    EXPECT_EQ(FileSelectPopup("", "*.MPF", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path), 2);
    alarm(0);
}

// Node names are the names the reader read: a name that holds the rows' column escape is
// named whole in a load-case file, and its prefix names no node.
TEST_F(hostile_model, a_node_name_holding_the_column_escape_is_whole_in_a_case_file) {
    sid_body_spec b = small_body();
    b.nodes[3].name = "T:\033p150lX"; // ":" and the escape of the position column
    load(write_temp_file("escape.SID_FEM", sid_text(b)));
    ASSERT_EQ(model.memory_flag, 1);
    ASSERT_EQ(node_names().size(), 4u);
    EXPECT_EQ(node_names()[3], "T:\033p150lX");
    load_case lc;
    std::string error;
    EXPECT_EQ(parse_load_case(R"({"nodes": [{"node": "T:\u001bp150lX", "FX": 1}]})", &lc, &error),
              1)
        << error;
    ASSERT_EQ(lc.nodes.size(), 1u);
    EXPECT_EQ(lc.nodes[0].node, 3);
    EXPECT_EQ(parse_load_case(R"({"nodes": [{"node": "T", "FX": 1}]})", &lc, &error), 0);
    EXPECT_EQ(error, "nodes[0]: no node is named \"T\"");
    // The saved case names it the same way and reads back to it.
    apply_load_case({{0}, {{3, {1, 0, 0, 0, 0, 0}, {0, 0, 5.0, 0, 0, 0}}}});
    const std::string saved = format_load_case();
    EXPECT_NE(saved.find("\"node\": \"T:\\u001bp150lX\""), std::string::npos) << saved;
    EXPECT_EQ(parse_load_case(saved, &lc, &error), 1) << error;
    EXPECT_EQ(lc.nodes.size(), 1u);
}

} // namespace

// A file that can hold the lines of its counts but ends before its Ke block no longer gets the
// modes x modes table of Ke (a 54 KB file claiming 26,736 modes took 5.7 GB for seconds before
// its message): Ke's rows are made when the reader reaches them, and the message is as before.
TEST_F(hostile_model, a_file_that_ends_before_its_ke_block_never_makes_ke) {
    const int modes = 3000;
    std::string text = "  1  " + std::to_string(modes) + "\n refmod\n   mass = 1\n   nelastq = " +
                       std::to_string(modes) + "\n";
    for (int i = 1; i <= 40; i++)
        text += "     ielastq(" + std::to_string(i) + ") = Mode " + std::to_string(i) + "\n";
    text += std::string(2 * modes + 20 - std::min<size_t>(text.size(), 2 * modes), '#') + "\n";
    load(write_temp_file("short_modes.SID_FEM", text));
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(model.memory_flag, 1); // the file's size can hold its counts: tables are made
    ASSERT_EQ(model.m_ke.size(), static_cast<size_t>(modes));
    for (const row_d& r : model.m_ke)
        ASSERT_EQ(r.capacity(), 0u);
    // a whole file still gets its Ke
    load(write_temp_file("whole.SID_FEM", sid_text(small_body())));
    EXPECT_TRUE(popups().empty());
    ASSERT_EQ(model.m_ke.size(), 2u);
    EXPECT_EQ(model.m_ke[1].size(), 2u);
}
