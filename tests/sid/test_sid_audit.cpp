// A second look at the SID reader's walk, from small hand-written files: the line that ends a
// block is never tested again as the next keyword, "contains" means from the second character
// on, any line holding "m0" continues a block, one-column blocks ignore the second index, the
// range of every body block, the header's mode count right after the node digits, and the
// node rows' number format.
#include "sid_fixture.h"

#include <cstring>

namespace {

class sid_audit : public ui_test {};

const std::string eof = "VELMORA: ERROR: Reached EOF in header";
const std::string no_counts = "VELMORA: ERROR: No nodes or modes in file header";

int read_text(const std::string& text) {
    return read_sid(write_temp_file("audit.SID_FEM", text).c_str());
}

// The Ct block ends at a line that also holds "Cr": that line is not looked at again, so the
// scan for "Cr" takes the later "end Cr" line, and the Cr block then reads the index line of
// the Me block that follows.
TEST_F(sid_audit, a_block_end_line_holding_the_next_keyword_does_not_start_the_next_block) {
    sid_parts p;
    p.body = replaced(p.body, "           end Ct\n           Cr\n", "           end Ct Cr\n");
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_EQ(model.m_ct, (table_d{{0, 0, 0}, {0, 0, 2.3}}));
    EXPECT_EQ(model.m_cr, (table_d{{9.9, 0, 0}, {0, 0, 0}})) << "the Me entry, not the Cr one";
    EXPECT_EQ(model.m_oe, (table_d{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2.6}}));
    EXPECT_EQ(model.m_ke, (table_d{{1000.0, 0}, {0, 4000.0}}));
}

// The same inside a node: node 17's origin block ends at "end origin phi"; the scan for "phi"
// then reads on to "end phi", and the phi block takes the next index lines there are, those
// of mdCM. The scan for "psi" then runs to the end of the file.
TEST_F(sid_audit, a_node_block_end_line_holding_the_next_keyword_shifts_the_walk) {
    sid_parts p;
    p.node2 = replaced(p.node2, "                     end origin\n                     phi\n",
                       "                     end origin phi\n");
    EXPECT_EQ(read_text(p.text()), 0);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{eof});
    EXPECT_EQ(list_rows(MAIN_NODE_LIST).size(), 1u);
    EXPECT_EQ(model.pos_nodes[0][1], 6.0);
    EXPECT_EQ(model.phi_nodes[0][0][1], 1.0) << "mdCM's m0( 1, 1)";
    EXPECT_EQ(model.phi_nodes[2][0][1], 3.0) << "mdCM's m0( 3, 1), not the phi entry 0.3";
    EXPECT_EQ(model.m_dcm[0], 0.0);
}

// A keyword whose first occurrence is at the first character is not in the line, even when
// the line holds it again later; one blank in front is enough.
TEST_F(sid_audit, a_keyword_first_found_at_the_first_character_is_not_contained) {
    sid_parts p;
    p.refmod = replaced(p.refmod, "                mass", "mass mass = 9.0\n                mass");
    p.node1 = replaced(p.node1, "                new node        =    4",
                       "new node = 99 new node\n new node =    4");
    p.node1 = replaced(p.node1, "                          m0( 2, 1)   =-1.50000000000D-01",
                       " m0( 2, 1)   =-1.50000000000D-01");
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_EQ(model.body_mass, 706.5);
    std::vector<std::string> rows = list_rows(MAIN_NODE_LIST);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, rows[0].find('\033')), "Node 4:");
    EXPECT_EQ(model.pos_nodes[1][0], -0.15) << "an index line indented by one blank";
}

// Any line holding "m0" after its first character continues a block and is read as an index
// line: in "norm0 = 3" the first index is the first digit after that "m0", here the value's.
// One-column blocks ignore the second index; the second index of a two-index block is the
// next digit run, whatever separates the two.
TEST_F(sid_audit, every_line_holding_m0_is_an_index_line_and_one_column_blocks_ignore_j) {
    sid_parts p;
    p.node2 = "                new node        =    17\n"
              "                     origin\n"
              "                          m0( 1, 1)   = 6.0D+00\n"
              "                          norm0 = 3\n"
              "                          m0( 2, 9)   = 5.0\n"
              "                     end origin\n"
              "                     phi\n"
              "                          m0(1 2)=7.0\n"
              "                     end phi\n"
              "                     psi\n"
              "                          m0( 2, 1)   = 8.0\n"
              "                     end psi\n"
              "                end node\n"
              "           end frame\n";
    p.body = replaced(p.body, "                m0( 3, 1) = 3.0D+00\n",
                      "                m0( 3, 7) = 3.0D+00\n                m0( 2, 0) = 2.0D+00\n");
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_EQ(model.pos_nodes[0][1], 6.0);
    EXPECT_EQ(model.pos_nodes[1][1], 5.0);
    EXPECT_EQ(model.pos_nodes[2][1], 3.0);
    EXPECT_EQ(model.phi_nodes[0][1][1], 7.0);
    EXPECT_EQ(model.phi_nodes[1][0][1], 0.0) << "psi, not phi";
    EXPECT_EQ(model.psi_nodes[1][0][1], 8.0);
    EXPECT_EQ(model.m_dcm[0], 1.0);
    EXPECT_EQ(model.m_dcm[1], 2.0);
    EXPECT_EQ(model.m_dcm[2], 3.0);
    EXPECT_EQ(list_rows(MAIN_NODE_LIST)[1],
              "Node 17:\033p150lx: 6.000000E+00\033p260ly: 5.000000E+00\033p370lz: 3.000000E+00");
}

// Every body block keeps to its own index ranges (two modes here); J writes the mirror entry
// of each off-diagonal one.
TEST_F(sid_audit, body_blocks_keep_to_their_index_ranges) {
    sid_parts p;
    p.body = "           mdCM\n"
             "                m0( 4, 1) = 9.0\n"
             "                m0( 0, 1) = 9.0\n"
             "           end mdCM\n"
             "           J\n"
             "                m0( 5, 1) = 5.0\n"
             "                m0( 2, 4) = 2.0\n"
             "                m0( 0, 1) = 9.0\n"
             "                m0( 7, 1) = 9.0\n"
             "           end J\n"
             "           Ct\n"
             "                m0( 2, 3) = 1.0\n"
             "                m0( 2, 4) = 9.0\n"
             "                m0( 3, 1) = 9.0\n"
             "           end Ct\n"
             "           Cr\n"
             "                m0( 1, 1) = 2.0\n"
             "                m0( 1, 0) = 9.0\n"
             "                m0( 3, 3) = 9.0\n"
             "           end Cr\n"
             "           Oe\n"
             "                m0( 1, 6) = 3.0\n"
             "                m0( 1, 7) = 9.0\n"
             "                m0( 3, 1) = 9.0\n"
             "           end Oe\n"
             "           Ke\n"
             "                m0( 2, 1) = 4.0\n"
             "                m0( 3, 1) = 9.0\n"
             "                m0( 1, 3) = 9.0\n"
             "                m0( 1) = 2.0\n"
             "           end Ke\n";
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_TRUE(headless_popups().empty());
    for (double v : model.m_dcm)
        EXPECT_EQ(v, 0.0);
    const double j[3][3] = {{0, 0, 5.0}, {0, 2.0, 0}, {5.0, 0, 0}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(model.m_inertia[r][c], j[r][c]) << r << c;
    EXPECT_EQ(model.m_ct, (table_d{{0, 0, 0}, {0, 0, 1.0}}));
    EXPECT_EQ(model.m_cr, (table_d{{2.0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(model.m_oe, (table_d{{0, 0, 0, 0, 0, 3.0}, {0, 0, 0, 0, 0, 0}}));
    // "m0( 1) = 2.0": the second index is the next digit run, here the value's
    EXPECT_EQ(model.m_ke, (table_d{{0, 2.0}, {4.0, 0}}));
}

// The Ke block ends only at a line read completely: nothing after that line is read, but a
// file whose last index line is its last line fails.
TEST_F(sid_audit, the_ke_block_must_end_at_a_complete_line) {
    const std::string text = sid_parts().text();
    const std::string upto_end = text.substr(0, text.find("           end Ke\n"));
    EXPECT_EQ(read_text(upto_end + "           end Ke\ngarbage without line end"), 1);
    EXPECT_TRUE(headless_popups().empty());
    fresh_start();
    EXPECT_EQ(read_text(upto_end), 0);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{eof});
    EXPECT_EQ(model.m_ke, (table_d{{1000.0, 0}, {0, 4000.0}}));
    EXPECT_EQ(model.memory_flag, 1);
}

// The mode count is read from the character right after the node digits: blanks, a sign and
// digits; anything else there gives 0.
TEST_F(sid_audit, the_header_mode_count_starts_right_after_the_node_digits) {
    struct header_case {
        const char* line;
        int nodes_a, modes_a;
        bool accepted;
    } cases[] = {
        {"No. 5 3 more 8\n", 6, 3, true}, {"5 3x\n", 6, 3, true},
        {"5x3\n", 5, 0, false},           {"5 ,3\n", 5, 0, false},
        {"5 + 3\n", 5, 0, false},         {"-5\t\t+3\n", 6, 3, true},
        {"007 0002\n", 8, 2, true},       {"5 -0 3\n", 5, 0, false},
        {"5 4.9\n", 6, 4, true},          {"5\n", 5, 0, false},
    };
    for (const header_case& c : cases) {
        fresh_start();
        EXPECT_EQ(read_text(c.line), 0) << c.line;
        EXPECT_EQ(model.nodes_a, c.nodes_a) << c.line;
        EXPECT_EQ(model.modes_a, c.modes_a) << c.line;
        EXPECT_EQ(popup_texts(), std::vector<std::string>{c.accepted ? eof : no_counts}) << c.line;
    }
    fresh_start();
    read_text("007 0002\n");
    EXPECT_EQ(ctrl_text(MAIN_NODES), "7");
    EXPECT_EQ(ctrl_text(MAIN_MODES), "2");
}

// Node rows print each coordinate as "%1.6E"; mode rows take the text after the first "=",
// and the mode lines are read as they come, whatever keywords they hold.
TEST_F(sid_audit, node_rows_print_1_6e_and_mode_rows_follow_the_first_equals) {
    sid_parts p;
    p.modes = "  ielastq ( 1) = frame new node = 2\n"
              "no keyword here = m0( 1, 1) = 5\n";
    p.node1 = replaced(p.node1, "m0( 1, 1)   = 3.00000000000D+00", "m0( 1, 1) = -1.25D-100");
    p.node1 = replaced(p.node1, "m0( 2, 1)   =-1.50000000000D-01", "m0( 2, 1) = 9.9999999D+99");
    p.node1 = replaced(p.node1, "m0( 3, 1)   = 2.5", "m0( 3, 1) = -0.0");
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_EQ(list_rows(MAIN_MODE_LIST),
              (std::vector<std::string>{"Nr. 1:\033p40l frame new node = 2",
                                        "Nr. 2:\033p40l m0( 1, 1) = 5"}));
    EXPECT_EQ(list_rows(MAIN_NODE_LIST)[0],
              "Node 4:\033p150lx: -1.250000E-100\033p260ly: 1.000000E+100\033p370lz: "
              "-0.000000E+00");
    // Only blanks right after the "=" leave the name; a tab and trailing blanks stay.
    char line[64];
    std::strcpy(line, "  new node =   \t17  ");
    get_nodename(line);
    EXPECT_STREQ(line, "\t17  ");
}

} // namespace
