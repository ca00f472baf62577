// The SID reader on the headless backend: a complete small file, the messages and the state
// after each failure, the header, value, index, block, node-name and mode-row rules.
#include "sid_fixture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <locale.h>
#include <random>
#include <vector>

namespace {

// Writes SID texts to temporary files, reads them with read_sid and checks return value, messages,
// model tables and main panel lists. A table of cases covers failures at successive stages of the
// read. The number and index-line readers are then compared bit for bit with strtod or with the
// slower general routines over many random lines, and the row formatters with snprintf. The random
// generators have fixed seeds, so a failing line comes back on the next run. The reader's tests
// share the global model through the ui_test fixture, while the formatter tests need no panels.
class sid_reader : public ui_test {};

// These messages include the popup's title, as popup_texts puts it in front of the text.
const std::string eof = "VELMORA: ERROR: Reached EOF in header";
const std::string too_long = "VELMORA: ERROR: Line buffer too small (1000 characters only)";
const std::string no_counts = "VELMORA: ERROR: No nodes or modes in file header";
const std::string no_space = "VELMORA: ERROR: Cannot allocate space for arrays";
const std::string no_mode_eq = "VELMORA: ERROR: Mode info line has no equals symbol";
const std::string no_eq = "VELMORA: ERROR: Actual line has no equals symbol";
const std::string no_file = "VELMORA: ERROR: Cannot open selected file";

// Returns what read_sid returns: 1 for a complete read, 0 for a refused one. The popups stay for
// the caller to check.
int read_text(const std::string& text) {
    return read_sid(write_temp_file("model.SID_FEM", text).c_str());
}

TEST_F(sid_reader, a_complete_file_fills_the_model_the_counts_and_both_lists) {
    ASSERT_EQ(read_text(sid_parts().text()), 1);
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_EQ(model.nodes_a, 3);
    EXPECT_EQ(model.modes_a, 2);
    EXPECT_EQ(model.memory_flag, 1);
    EXPECT_EQ(ctrl_text(MAIN_NODES), "2");
    EXPECT_EQ(ctrl_text(MAIN_MODES), "2");
    EXPECT_EQ(list_rows(MAIN_MODE_LIST),
              (std::vector<std::string>{"Nr. 1:\033p40l Eigen Mode    1 :        9.089 Hz",
                                        "Nr. 2:\033p40l Eigen Mode    2 :       27.028 Hz"}));
    EXPECT_EQ(
        list_rows(MAIN_NODE_LIST),
        (std::vector<std::string>{
            "Node 4:\033p150lx: 3.000000E+00\033p260ly: -1.500000E-01\033p370lz: 2.500000E+00",
            "Node 17:\033p150lx: 6.000000E+00\033p260ly: 0.000000E+00\033p370lz: "
            "0.000000E+00"}));
    for (int k = 0; k < 2; k++) {
        int v = -1;
        GetValueFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &v);
        EXPECT_EQ(v, k);
        GetValueFromIndex(model.main_pnl, MAIN_MODE_LIST, k, &v);
        EXPECT_EQ(v, k);
    }

    EXPECT_EQ(model.body_mass, 706.5);
    EXPECT_EQ(model.pos_nodes, (table_d{{3.0, 6.0, 0.0}, {-0.15, 0.0, 0.0}, {2.5, 0.0, 0.0}}));
    EXPECT_EQ(model.plot_nodes, (table_d{model.pos_nodes[0], model.pos_nodes[1]}));
    // phi[d][m][n]; the m1 entry after the origin's m0 lines and the AP block are not read
    EXPECT_EQ(
        model.phi_nodes,
        (table3_d{{{0.1, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0.2, 0, 0}}, {{0, 0.3, 0}, {0, 0, 0}}}));
    EXPECT_EQ(
        model.psi_nodes,
        (table3_d{{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {-0.4, 0, 0}}}));
    EXPECT_EQ(model.m_dcm[0], 1.0);
    EXPECT_EQ(model.m_dcm[1], 0.0);
    EXPECT_EQ(model.m_dcm[2], 3.0);
    const double j[3][3] = {{11.0, 7.0, 0.0}, {7.0, 0.0, 5.0}, {0.0, 5.0, 33.0}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(model.m_inertia[r][c], j[r][c]) << r << c;
    EXPECT_EQ(model.m_ct, (table_d{{0, 0, 0}, {0, 0, 2.3}}));
    EXPECT_EQ(model.m_cr, (table_d{{0, 1.2, 0}, {0, 0, 0}}));
    EXPECT_EQ(model.m_oe, (table_d{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2.6}}));
    EXPECT_EQ(model.m_ke, (table_d{{1000.0, 0}, {0, 4000.0}}));
    EXPECT_EQ(model.v_force.size(), 3u);
    EXPECT_EQ(model.v_constr.size(), 3u);
}

// One case of the table: a file's text and what reading it leaves behind.
struct reader_case {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and has to be unique. Two names choose a path instead of a written file.
    const char* name;
    std::string text;
    // 1 also when a line without "=" was reported, since the reader takes 0 for its value and goes
    // on.
    int result;
    // The messages expected, in order and with none besides; empty for a read without complaint.
    std::vector<std::string> popups;
    // Left as the failure finds them: a refused header keeps its raw counts, an accepted one has
    // nodes_a raised by one. memory_flag tells whether the tables were allocated.
    int nodes_a, modes_a, memory_flag;
    // Rows already inserted remain after a later failure, so these two show how far the read came.
    size_t mode_rows, node_rows;
    const char* nodes_text; // shown in MAIN_NODES ("" = unchanged)
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const reader_case& c, std::ostream* os) {
    *os << c.name;
}

// Takes a pointer to a member, so a case can name the section to replace: with(&sid_parts::modes,
// text) changes the mode lines and nothing else.
sid_parts with(std::string sid_parts::*part, const std::string& text) {
    sid_parts p;
    p.*part = text;
    return p;
}

// The prefix is 10 characters long, so "=" lands at the zero-based position `at`. Below 10 the
// subtraction would wrap round to a huge length.
std::string mode_line_with_eq_at(size_t at) {
    return "  ielastq " + std::string(at - 10, 'x') + "= " + std::string(30, 'M') + "\n";
}

// The cases run from the header to the last block. A failure stops the read but keeps what went
// before: a bad second mode line leaves one mode row, a missing third node leaves two node rows.
// Each keyword is sought forwards, so a block out of order is not found and ends in the message
// for a file that is too short.
std::vector<reader_case> reader_cases() {
    const sid_parts good;
    // The good file without its header, put behind a case's own header so that the header alone
    // can be the reason for a failure.
    const std::string rest = good.text().substr(good.header.size());
    const std::string two_modes = good.modes;
    // Counts beyond the range of int are held at INT_MAX or INT_MIN, and INT_MAX nodes are not
    // raised by one, which would overflow. The panel still shows the digits of the file. A line
    // may have 998 characters, as its line end and the NUL fill the buffer of 1000; one more is
    // refused. "=" in a mode line is accepted at position 948 but not at 949. The last line needed
    // must have its line end, and nothing behind it is required.
    std::vector<reader_case> c = {
        {"empty_file", "", 0, {eof}, 0, 0, 0, 0, 0, ""},
        {"header_without_line_end", "  2   2", 0, {eof}, 0, 0, 0, 0, 0, ""},
        {"header_only", "  12   3\n", 0, {eof}, 13, 3, 1, 0, 0, "12"},
        {"header_with_tabs", "    9\t\t   3    :No. nodes\n", 0, {eof}, 10, 3, 1, 0, 0, "9"},
        {"header_mode_count_with_sign", "4 +2\n", 0, {eof}, 5, 2, 1, 0, 0, "4"},
        {"header_comma_between_counts", "12, 3\n", 0, {no_counts}, 12, 0, 0, 0, 0, ""},
        {"header_without_digits", "No. nodes, No. modes\n", 0, {no_counts}, 0, 0, 0, 0, 0, ""},
        {"header_negative_mode_count", "4 -2\n", 0, {no_counts}, 4, -2, 0, 0, 0, ""},
        {"header_zero_nodes", "0 3\n" + rest, 0, {no_counts}, 0, 3, 0, 0, 0, ""},
        {"header_node_count_beyond_int",
         "99999999999 3\n" + rest,
         0,
         {no_space},
         INT_MAX,
         3,
         0,
         0,
         0,
         "99999999999"},
        {"header_node_count_int_max",
         "2147483647 1\n" + rest,
         0,
         {no_space},
         INT_MAX,
         1,
         0,
         0,
         0,
         "2147483647"},
        {"header_mode_count_beyond_int",
         "3 000099999999999\n" + rest,
         0,
         {no_space},
         4,
         INT_MAX,
         0,
         0,
         0,
         "3"},
        {"header_mode_count_below_int",
         "3 -99999999999\n",
         0,
         {no_counts},
         3,
         INT_MIN,
         0,
         0,
         0,
         ""},
        {"tables_beyond_this_machine",
         "100000 100000\n" + rest,
         0,
         {no_space},
         100001,
         100000,
         0,
         0,
         0,
         "100000"},
        {"tables_beyond_any_machine",
         "2000000000 2000000000\n",
         0,
         {no_space},
         2000000001,
         2000000000,
         0,
         0,
         0,
         "2000000000"},
        {"no_such_file", "", 0, {no_file}, 0, 0, 0, 0, 0, ""},
        {"a_folder", "", 0, {no_file}, 0, 0, 0, 0, 0, ""},
        {"mode_line_without_equals",
         with(&sid_parts::modes, "  ielastq (1) Eigen Mode 1\n").text(),
         0,
         {no_mode_eq},
         3,
         2,
         1,
         0,
         0,
         "2"},
        {"second_mode_line_without_equals",
         with(&sid_parts::modes, "  ielastq (1) = Eigen Mode 1\n  ielastq (2) : 2\n").text(),
         0,
         {no_mode_eq},
         3,
         2,
         1,
         1,
         0,
         "2"},
        {"mode_line_equals_at_949",
         with(&sid_parts::modes, mode_line_with_eq_at(949) + mode_line_with_eq_at(949)).text(),
         0,
         {no_mode_eq},
         3,
         2,
         1,
         0,
         0,
         "2"},
        {"mode_line_equals_at_948",
         with(&sid_parts::modes, mode_line_with_eq_at(948) + mode_line_with_eq_at(948)).text(),
         1,
         {},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"line_of_998_characters",
         with(&sid_parts::frame, " " + std::string(997, 'x') + "\n" + good.frame).text(),
         1,
         {},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"line_of_999_characters",
         with(&sid_parts::frame, " " + std::string(998, 'x') + "\n" + good.frame).text(),
         0,
         {too_long},
         3,
         2,
         1,
         2,
         0,
         "2"},
        {"line_of_100000_characters",
         with(&sid_parts::frame, std::string(100000, 'm') + "\n" + good.frame).text(),
         0,
         {too_long},
         3,
         2,
         1,
         2,
         0,
         "2"},
        {"header_of_999_characters",
         std::string(999, '7') + "\n" + rest,
         0,
         {too_long},
         0,
         0,
         0,
         0,
         0,
         ""},
        {"keyword_at_first_character_not_found",
         replaced(good.text(), "                mass", "mass"),
         0,
         {eof},
         3,
         2,
         1,
         0,
         0,
         "2"},
        {"keyword_after_one_blank_found",
         replaced(good.text(), "                mass", " mass"),
         1,
         {},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"missing_refmod", replaced(good.text(), "refmod", "header"), 0, {eof}, 3, 2, 1, 0, 0, "2"},
        {"cr_block_before_ct_block",
         replaced(replaced(good.text(), "           Ct\n", "           Cx\n"), "           Cr\n",
                  "           Ct\n"),
         0,
         {eof},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"fewer_nodes_than_the_header", "  3   2\n" + rest, 0, {eof}, 4, 2, 1, 2, 2, "3"},
        {"mass_without_equals",
         replaced(good.text(), "mass            = 7.06500000000D+02", "mass 7.065D+02"),
         1,
         {no_eq},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"index_line_without_equals",
         replaced(good.text(), "m0( 2, 2) = 4.0D+03", "m0( 2, 2)   4.0D+03"),
         1,
         {no_eq},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"ke_end_line_without_line_end",
         good.text().substr(0, good.text().find("end Ke") + 6),
         0,
         {eof},
         3,
         2,
         1,
         2,
         2,
         "2"},
        {"nothing_after_the_ke_end_line",
         good.text().substr(0, good.text().find("end Ke") + 7),
         1,
         {},
         3,
         2,
         1,
         2,
         2,
         "2"},
    };
    return c;
}

// Adds the parameter to the reader's fixture, so each case starts from the same set-up as the
// single tests.
class reader_table : public sid_reader, public ::testing::WithParamInterface<reader_case> {};

TEST_P(reader_table, result_messages_counts_and_rows) {
    const reader_case& c = GetParam();
    std::string path;
    // These two can't be written as a file: a path where nothing exists, and a folder. Both have
    // to give the message for a file that can't be opened.
    if (std::string(c.name) == "no_such_file")
        path = temp_dir() + "/missing.SID_FEM";
    else if (std::string(c.name) == "a_folder")
        path = temp_dir();
    else
        path = write_temp_file("case.SID_FEM", c.text);
    EXPECT_EQ(read_sid(path.c_str()), c.result);
    EXPECT_EQ(popup_texts(), c.popups);
    EXPECT_EQ(model.nodes_a, c.nodes_a);
    EXPECT_EQ(model.modes_a, c.modes_a);
    EXPECT_EQ(model.memory_flag, c.memory_flag);
    EXPECT_EQ(list_rows(MAIN_MODE_LIST).size(), c.mode_rows);
    EXPECT_EQ(list_rows(MAIN_NODE_LIST).size(), c.node_rows);
    // Empty for a header that was refused, since the field is set only after both counts are
    // accepted.
    EXPECT_EQ(ctrl_text(MAIN_NODES), c.nodes_text);
    // When no memory is marked as allocated, a table that kept its size would mislead whatever
    // relies on the flag; this matters above all where some tables fit and a later one did not.
    if (c.memory_flag == 0) {
        EXPECT_TRUE(model.pos_nodes.empty() && model.phi_nodes.empty() && model.m_ke.empty() &&
                    model.v_force.empty())
            << "tables left behind by a failed read";
    }
}

INSTANTIATE_TEST_SUITE_P(cases,
                         reader_table,
                         ::testing::ValuesIn(reader_cases()),
                         [](const ::testing::TestParamInfo<reader_case>& i) {
                             // Without this the cases would be numbered, and a failure would not
                             // tell which text it read.
                             return std::string(i.param.name);
                         });

// The value starts behind the first "=" and ends at the first character that can't continue it:
// "1,5" gives 1 and "7 = 8" gives 7. An upper-case D is an exponent letter and a lower-case d is
// not, so 2.5d+02 stays 2.5. Hexadecimal, nan and inf are not taken as numbers, though strtod
// would accept them. Too large a number becomes infinite with its sign, too small a one 0.
TEST_F(sid_reader, values_read_d_exponents_skip_blanks_and_stop_where_the_number_does) {
    struct value_case {
        const char* line;
        double value;
    } cases[] = {
        {"m0( 1, 1) = 2.5D+02", 250.0},
        {"m0( 1, 1) = 2.5d+02", 2.5},
        {"m0( 1, 1) = abc", 0.0},
        {"m0( 1, 1) =-1.43130180164D-17", -1.43130180164e-17},
        {"x =\t +4.", 4.0},
        {"x = .5D1", 5.0},
        {"x = 1,5", 1.0},
        {"x = 7 = 8", 7.0},
        {"x = 1.5E-03 kg", 0.0015},
        {"x = 1D", 1.0},
        {"x = 0x10", 0.0}, // the decimal 0, then other text
        {"x = -0x1p3", -0.0},
        {"x = nan", 0.0},
        {"x = -inf", 0.0},
        {"x = INFINITY", 0.0},
        {"x = +-3", 0.0},
        {"x = 1D999", HUGE_VAL},
        {"x = -1D999", -HUGE_VAL},
        {"x = 1D-999", 0.0},
        {"x = 4.9406564584124654D-324", 4.9406564584124654e-324},
        {"x = 0.1000000000000000055511151231257827", 0.1},
        {"x =", 0.0},
    };
    for (const value_case& c : cases)
        EXPECT_EQ(get_float(c.line), c.value) << c.line;
    // Text that is no number, or nothing at all behind "=", gives 0 without a message.
    EXPECT_TRUE(headless_popups().empty());
    // Only a missing "=" is reported; the value is 0 here as well.
    EXPECT_EQ(get_float("m0( 1, 1)   2.5"), 0.0);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{no_eq});
}

// Numbers of every shape (digit counts, leading zeros, fractions, exponents to the ends of the
// double range, "D" and "E") read to the same double as the C library's strtod reads them.
TEST_F(sid_reader, values_are_the_doubles_that_strtod_reads) {
    // The decimal point of strtod depends on the locale, so the reference uses a fixed "C" locale
    // whatever the process has set.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_TRUE(c);
    std::mt19937 rng(7);
    // With n = 0 this gives an empty string, so some numbers have no digits before or behind the
    // point, or none at all.
    auto digits = [&](int n) {
        std::string d;
        for (int k = 0; k < n; k++)
            d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    for (int round = 0; round < 50000; round++) {
        // A number can end up as a bare sign or a lone point. strtod gives +0 for these, and so
        // must the reader.
        std::string number = std::string(rng() % 3 == 0 ? "-"
                                         : rng() % 2    ? "+"
                                                        : "") +
                             (rng() % 4 == 0 ? "000" : "") + digits(rng() % 4);
        if (rng() % 5 != 0)
            number += "." + digits(rng() % 4 == 0 ? 1 + rng() % 25 : rng() % 15);
        if (rng() % 4 != 0) {
            // One exponent in three lies between -350 and 349, past both ends of the double range;
            // the others lie between -30 and 29, where rounding is the harder part.
            int exponent = rng() % 3 == 0 ? static_cast<int>(rng() % 700) - 350
                                          : static_cast<int>(rng() % 60) - 30;
            // The sign is written separately, so that positive exponents have their "+" too.
            number += std::string(rng() % 2 ? "D" : "E") + (exponent < 0 ? "-" : "+") +
                      std::to_string(exponent < 0 ? -exponent : exponent);
        }
        // The word at the end checks that reading stops at the number, and the blank behind "="
        // comes and goes.
        std::string line = "   m0( 1, 1)   =" + std::string(rng() % 2, ' ') + number + " end";
        // strtod does not know "D", so the reference gets the same number with "E".
        std::string c_text = number;
        for (char& ch : c_text)
            if (ch == 'D')
                ch = 'E';
        double expected = strtod_l(c_text.c_str(), nullptr, c);
        double got = get_float(line.c_str());
        // Compared by bytes, because == takes -0 and +0 for equal.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << line << ": " << got << " != " << expected;
    }
    // longer than any line of a file: read whole, as strtod reads them
    for (const std::string& number :
         {std::string(1500, '1') + ".5D-1490", "0." + std::string(1200, '0') + "7D+1190"}) {
        // Both results are ordinary: 1500 ones times 10^-1490 is about 1.1E+09, and the 7 at
        // decimal place 1201 times 10^1190 is 7E-11. Dropping digits without counting them, or
        // limiting the exponent too early, would give 0 or infinity.
        std::string c_text = number;
        for (char& ch : c_text)
            if (ch == 'D')
                ch = 'E';
        EXPECT_EQ(get_float(("x =" + number).c_str()), strtod_l(c_text.c_str(), nullptr, c))
            << number.substr(0, 20);
    }
    // The value ends at the "x". The long run of D tests that these letters are neither
    // hexadecimal digits nor exponents here.
    EXPECT_EQ(get_float(("x =0x" + std::string(1100, 'D')).c_str()), 0.0); // decimals only
    freelocale(c);
    EXPECT_TRUE(headless_popups().empty());
}

// Numbers of 16 to 19 digits and powers of ten up to 10^-55 and 10^55 are read in 128-bit
// integers where one rounding to double is certain, else the long way: every one of them,
// written in full and with "D", with eight or more digits in a row, and the decimals closest to
// the points halfway between two doubles (exact ties among them), reads to strtod's double.
TEST_F(sid_reader, values_beyond_fifteen_digits_or_ten_to_the_22_are_strtods_doubles) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_TRUE(c);
    std::mt19937_64 rng(2026);
    char text[64], line[96 + SID_PAD] = {}; // get_index_line reads SID_PAD bytes behind the line
    int compared = 0;
    for (int k = 0; k < 200000; k++) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        // Below 10^19, which still fits in 64 bits.
        unsigned long long m = rng() % 10000000000000000000ULL;
        // Cuts the number to at most `digits` digits: for 16 it is divided by ten three times.
        for (int d = digits; d < 19; d++)
            m /= 10;
        const int exponent = static_cast<int>(rng() % 140) - 70;
        // The last digit goes behind the point, so 1234 is written as 123.4 and the reader has to
        // correct the exponent by one.
        std::snprintf(text, sizeof text, "%llu.%lluE%d", m / 10, m % 10, exponent);
        if (k % 7 == 0) { // a double's halfway point, printed to 17 and 19 digits
            // A double between 2^-150 and 2^150 with random mantissa bits, which is about 10^-45
            // to 10^45.
            double lo = std::ldexp(1.0 + static_cast<double>(rng() % (1ULL << 52)) / 0x1p52,
                                   static_cast<int>(rng() % 300) - 150);
            // The point between two neighbouring doubles needs one mantissa bit more than a double
            // has, so the sum is formed in long double. Where that type is no wider, the value is
            // just a double again and the case is weaker but still valid.
            long double half = (static_cast<long double>(lo) +
                                static_cast<long double>(std::nextafter(lo, 2 * lo))) /
                               2;
            // 17 digits for even k and 19 for odd k. The printed decimal lies so near the halfway
            // point that an error in the last bit of the calculation would round to the wrong
            // neighbour.
            std::snprintf(text, sizeof text, k % 2 ? "%.18LE" : "%.16LE", half);
        }
        // Limited to the first 96 bytes, so the padding behind them keeps its zeros.
        std::snprintf(line, 96, "  m0( 1, 1)   =%s", text);
        // Only `line` is changed; `text` keeps its "E" for strtod.
        for (char* ch = line; *ch; ch++)
            if (*ch == 'E' && k % 3 == 0)
                *ch = 'D';
        const double expected = strtod_l(text, nullptr, c);
        const double got = get_float(line);
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << line;
        int i = 0, j = 0;
        double fused = 0.0;
        // Here the one-pass reader is not free to refuse: the layout is the usual one, so each
        // line has to be taken, and with the same bits.
        ASSERT_TRUE(get_index_line(line, &i, &j, &fused));
        ASSERT_EQ(std::memcmp(&fused, &expected, sizeof got), 0) << line;
        compared++;
    }
    freelocale(c);
    EXPECT_EQ(compared, 200000);
}

// Index lines and numbers of every shape, short and long, in runs of lines of one layout with
// other digits and signs, each followed by a NUL and then bytes that would continue it (digits,
// "=", blanks, points, exponent letters): the one-pass reader gives, whenever it takes a line,
// with the layout of the lines before it or without, the indices and the value (to the bit)
// that get_indices and get_float give, and the padded number reader the value get_float_after
// gives.
TEST_F(sid_reader, index_lines_read_in_one_pass_give_what_the_general_routines_give) {
    // Two generators: layout_rng is set back to the layout's seed in each round and repeats its
    // choices, while rng runs on and supplies other digits and signs. That is how lines of one
    // layout come about.
    std::mt19937 rng(17), layout_rng;
    // Draws from layout_rng, so the lines of a layout get the same choice as long as the draws
    // come in the same order.
    auto pick = [&](std::initializer_list<const char*> options) {
        return std::string(options.begin()[layout_rng() % options.size()]);
    };
    auto digits = [&](int n) { // how many from the layout, which from the run
        std::string d;
        for (int k = 0; k < n; k++)
            d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    auto blanks = [&](int most) { return std::string(layout_rng() % (most + 1), ' '); };
    // Each of these could carry on a number or an index, or look like "=" or a key, if a reader
    // went past the NUL.
    const char tail_bytes[] = "0123456789= .-+EeDd\t\nm";
    std::vector<char> buf(2 * SID_LINE_SIZE + SID_PAD);
    // The first shape lives through the whole test and meets lines that no longer fit it. The
    // second is learned anew for each run.
    sid_line_shape shape, batch_shape;
    std::vector<std::string> run; // lines of this and the last layouts
    std::string run_text;
    bool first_of_run = true;
    int taken = 0, batched = 0, layout = 0, left = 0;
    for (int round = 0; round < 200000; round++) {
        // Tested before it is lowered, so a value of 39 gives 40 lines of one layout, counting
        // this one.
        if (left-- == 0) { // a new layout for the next 1 to 40 lines
            layout = static_cast<int>(rng());
            left = static_cast<int>(rng() % 40);
        }
        // Has to come before the first draw of the round, otherwise the layout would change from
        // line to line.
        layout_rng.seed(static_cast<unsigned>(layout));
        const char* signs[] = {" ", "-", "+", "", "x"};
        // half the layouts are those that files are written in, with Fortran's numbers
        const bool written = layout_rng() % 2 == 0;
        std::string number, line;
        if (written) {
            // One digit other than zero, a point, up to 16 decimals and a signed exponent of 0 to
            // 4 digits. The counts come from the layout, so the columns stay the same while the
            // digits change.
            number = std::string(rng() % 2 ? " " : "-") + static_cast<char>('1' + rng() % 9) + "." +
                     digits(layout_rng() % 17) + pick({"D", "E", "e", "D"}) +
                     (rng() % 2 ? "-" : "+") + digits(layout_rng() % 5);
            line = blanks(26) + "m0(" + blanks(2) + digits(1 + layout_rng() % 3) + "," + blanks(3) +
                   digits(1 + layout_rng() % 3) + ")" + blanks(13) + "=" + number;
        } else {
            // The other half are odd shapes: doubled signs, missing digits, wrong keys, missing
            // brackets or "=". The one-pass reader may refuse them but must not read them
            // differently.
            number = pick({"", " ", "  ", "\t", " \r"}) + pick({"", "-", "+", "--"}) +
                     signs[rng() % 5] + pick({"", "0", "000"}) +
                     digits(layout_rng() % 4 == 0 ? layout_rng() % 30 : layout_rng() % 3);
            if (layout_rng() % 4 != 0)
                number += "." + pick({"", "000"}) +
                          digits(layout_rng() % 4 == 0 ? layout_rng() % 30 : layout_rng() % 13);
            if (layout_rng() % 3 != 0)
                number += pick({"D", "E", "e", "d"}) + signs[rng() % 4] +
                          digits(layout_rng() % 8 == 0 ? layout_rng() % 9 : 2);
            number += pick({"", "", " x", "5", "=1"});
            line = blanks(layout_rng() % 8 == 0 ? 70 : 26) + pick({"m0", "m0", "m0", "m1", "xm0"}) +
                   pick({"(", "( ", "", "=("}) + blanks(2) + digits(layout_rng() % 12) +
                   pick({",", ", ", "", "="}) + blanks(3) + digits(layout_rng() % 12) +
                   pick({")", ") ", ""}) + blanks(layout_rng() % 4 == 0 ? 60 : 13) +
                   pick({"=", "=", "=", "", "=="}) + number;
        }
        // The longest line the file reader accepts, leaving two bytes of the buffer for line end
        // and NUL.
        line = line.substr(0, SID_LINE_SIZE - 2);
        const bool clean = layout_rng() % 2 == 0; // the lines of half the layouts are kept
        // A single byte that breaks the layout: a reader that trusts the learned columns without
        // looking would take the line wrongly.
        if (!clean && rng() % 3 == 0) // one byte of the layout's lines other than theirs
            line[rng() % line.size()] = "x5 .=-D"[rng() % 7];
        if (!clean && rng() % 5 == 0) // the text ends at a NUL inside the line
            line[rng() % line.size()] = '\0';
        std::fill(buf.begin(), buf.end(), '\0');
        std::memcpy(buf.data(), line.data(), line.size());
        // Starts one behind the line, so the NUL at its end stays.
        for (size_t k = line.size() + 1; k < buf.size(); k++) // what the buffer held before
            buf[k] = tail_bytes[rng() % (sizeof tail_bytes - 1)];
        const char* text = buf.data();
        // First without a learned shape, then with the one from earlier lines; both ways have to
        // agree with the general routines.
        for (sid_line_shape* with : {static_cast<sid_line_shape*>(nullptr), &shape}) {
            int i = -1, j = -1;
            double value = 0.0;
            // Refusing is allowed, since a caller can then use the general routines. What is
            // tested is that a line taken is read correctly; the count at the end sees to it that
            // enough are taken.
            if (!get_index_line(text, &i, &j, &value, with))
                continue;
            taken++;
            // The general reader finds no index line when "m0" is missing or stands at the first
            // character, so the fast one must not take such a line either.
            const char* m0 = find_key(text, "m0");
            ASSERT_TRUE(m0 && m0 != text) << text;
            int gi = -1, gj = -1;
            get_indices(text, &gi, &gj);
            ASSERT_EQ(i, gi) << text;
            ASSERT_EQ(j, gj) << text;
            // Without "=" get_float would report a message, so a line taken must have one.
            ASSERT_TRUE(std::strchr(text, '=')) << text;
            const double general = get_float(text);
            ASSERT_EQ(std::memcmp(&value, &general, sizeof value), 0) << text;
        }
        // Tried on lines that were refused as well: the padded reader has to agree with the plain
        // one for whatever follows "=".
        if (const char* eq = std::strchr(text, '=')) {
            const double padded = get_float_padded(eq), plain = get_float_after(eq);
            ASSERT_EQ(std::memcmp(&padded, &plain, sizeof padded), 0) << text;
        }
        // the lines one behind the other, with LF, CR or CR LF, read where they lie by the
        // layout learned: line by line what the general routines read
        if (first_of_run) { // the layout is learned from it, the lines behind it are read
            // Starts from an empty shape, so the batch depends on this line alone. The line itself
            // is not put into the run.
            batch_shape = sid_line_shape();
            int i = 0, j = 0;
            double value = 0.0;
            get_index_line(text, &i, &j, &value, &batch_shape);
            first_of_run = false;
            continue;
        }
        run.push_back(line);
        // The line end is drawn from the layout too, so a run can mix the three kinds where the
        // layout changes.
        run_text += line + std::string(pick({"\n", "\r\n", "\r"}));
        // 17 lines are collected and 16 asked for, so another line lies behind the last one that
        // can be read.
        if (run.size() == 17) {
            std::vector<char> data(run_text.begin(), run_text.end());
            // Digits behind the data would lengthen the last number if the reader did not keep to
            // the length it is given.
            data.resize(data.size() + 128, '5'); // readable, but not data
            int is[16], js[16];
            double values[16];
            size_t length = 0;
            // Returns how many lines from the front it took; it may stop early at one that does
            // not fit the shape, and 0 is a valid answer.
            const int n = get_index_lines_at(data.data(), run_text.size(), batch_shape, 16, is, js,
                                             values, &length);
            size_t at = 0;
            for (int k = 0; k < n; k++) {
                const std::string& one = run[k];
                ASSERT_EQ(run_text.compare(at, one.size(), one), 0);
                at += one.size();
                ASSERT_TRUE(run_text[at] == '\n' || run_text[at] == '\r') << one;
                // CR LF is one line end of two bytes; a lone CR or LF is one byte. At the very end
                // the index reaches the string's own terminator, which may be read.
                at += run_text[at] == '\r' && run_text[at + 1] == '\n' ? 2 : 1;
                // The general routines get the line by itself with NULs behind it, so nothing from
                // its neighbours can affect the expected values.
                std::string padded_line = one + std::string(SID_PAD, '\0');
                int gi = -1, gj = -1;
                get_indices(padded_line.c_str(), &gi, &gj);
                const double general = get_float(padded_line.c_str());
                ASSERT_EQ(is[k], gi) << one;
                ASSERT_EQ(js[k], gj) << one;
                ASSERT_EQ(std::memcmp(&values[k], &general, sizeof general), 0) << one;
                batched++;
            }
            // The length covers the lines taken with their line ends, so reading can go on at
            // exactly that offset.
            ASSERT_EQ(length, at);
            run.clear();
            run_text.clear();
            first_of_run = true;
        }
    }
    // A reader that refused everything would pass all comparisons above; these two counts rule
    // that out.
    EXPECT_GT(batched, 2000);
    EXPECT_GT(taken, 20000); // the usual shape is common among them
    EXPECT_TRUE(headless_popups().empty());
}

// The numbers of a run of index lines are converted in batches, in integers (a 128-bit product
// with a power of five): each is the correctly rounded double of its exact decimal. Where the
// mantissa and the power of ten are exact doubles (up to 15 digits, scale within 10^22), that is
// what one multiplication or division of them gives; beyond, what the general routine gives.
// Numbers of every layout the batches read (1 to 15 fraction digits, exponents of 1 to 3
// digits), random ones over every scale, and the edges: powers of ten, runs of nines, fives,
// exact ties between two doubles (m * 10^s = odd 54-bit integer * 2^a) and decimals of 16 and
// 17 digits next to the halfway points of random doubles.
// Both ways of placing the fields: with the processor's vector extensions and without.
class sid_numbers : public testing::TestWithParam<bool> {
  protected:
    void TearDown() override {
        sid_test_simd(true);
    }
};
INSTANTIATE_TEST_SUITE_P(placed,
                         sid_numbers,
                         testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "vectors" : "words");
                         });

TEST_P(sid_numbers, batches_give_the_correctly_rounded_doubles_that_division_gives) {
    sid_test_simd(GetParam());
    std::mt19937_64 rng(29);
    std::vector<char> buf(SID_RUN * 64 + SID_PAD, ' ');
    long long compared = 0, by_division = 0;
    auto pow10 = [](int k) {
        double p = 1.0;
        for (int i = 0; i < k; i++)
            p *= 10.0; // exact up to 10^22
        return p;
    };
    for (int exponent_digits = 1; exponent_digits <= 3; exponent_digits++)
        for (int n = 1; n <= 15; n++) {
            const int most_exponent = exponent_digits == 1 ? 9 : exponent_digits == 2 ? 99 : 340;
            unsigned long long ten_n = 1; // 10^n
            for (int k = 0; k < n; k++)
                ten_n *= 10;
            // a mantissa of 1 + n digits, the first not 0, and a scale: the text of m * 10^scale
            auto text_at = [&](char* at, unsigned long long m, int exponent, bool negative) {
                at[0] = '=';
                at[1] = negative ? '-' : ' ';
                const std::string digits = std::to_string(m);
                at[2] = digits[0];
                at[3] = '.';
                std::memcpy(at + 4, digits.data() + 1, static_cast<size_t>(n));
                char* e = at + 4 + n;
                *e++ = "DEe"[rng() % 3];
                *e++ = exponent < 0 ? '-' : '+';
                std::snprintf(e, 8, "%0*d", exponent_digits, std::abs(exponent));
                e[exponent_digits] = '\n';
            };
            auto mantissa = [&]() -> unsigned long long { // an edge or a random one
                const unsigned long long top = 10 * ten_n; // 10^(n + 1)
                switch (rng() % 8) {
                case 0:
                    return ten_n; // 1.000...
                case 1:
                    return top - 1; // 9.999...
                case 2:
                    return ten_n * (1 + rng() % 9) + (rng() % 2 ? 0 : ten_n / 2);
                case 3: { // near a random double's halfway point, to 1 + n digits
                    const double y =
                        std::ldexp(1.0 + static_cast<double>(rng() >> 12) / 4503599627370496.0, 0);
                    const double mid = y + (std::nextafter(y, 2.0) - y) / 2;
                    const unsigned long long m = static_cast<unsigned long long>(
                        std::llround(mid * static_cast<double>(ten_n)));
                    return std::min(std::max(m, ten_n), top - 1);
                }
                default:
                    return ten_n + rng() % (top - ten_n);
                }
            };
            for (int round = 0; round < 4000; round++) {
                struct number {
                    unsigned long long m;
                    int scale;
                    bool negative;
                } numbers[SID_RUN];
                const char* eqs[SID_RUN];
                for (int k = 0; k < SID_RUN; k++) {
                    number& x = numbers[k];
                    x.m = mantissa();
                    x.negative = rng() % 2 == 0;
                    int exponent = static_cast<int>(rng() % (2 * most_exponent + 1)) - most_exponent;
                    if (rng() % 4 == 0) { // an exact tie: m = r * 2^a with r * 5^s odd, 54 bits
                        const int s = 1 + static_cast<int>(rng() % 22);
                        unsigned long long five = 1;
                        for (int i = 0; i < s; i++)
                            five *= 5;
                        const unsigned long long low = (1ULL << 53) / five + 1, high = (1ULL << 54) / five;
                        unsigned long long r = (low + rng() % (high - low + 1)) | 1;
                        while (r < ten_n && r * 2 < 10 * ten_n)
                            r *= 2;
                        if (r >= ten_n && r < 10 * ten_n && exponent_digits >= 2) {
                            x.m = r;
                            exponent = s + n;
                        }
                    }
                    x.scale = exponent - n;
                    char* at = buf.data() + 64 * k;
                    text_at(at, x.m, exponent, x.negative);
                    eqs[k] = at;
                }
                sid_number_shape shape;
                get_float_shaped(eqs[0], &shape);
                ASSERT_TRUE(shape.known) << eqs[0];
                double values[SID_RUN];
                get_values_placed(eqs, SID_RUN, shape, values);
                for (int k = 0; k < SID_RUN; k++) {
                    const number& x = numbers[k];
                    const double general = get_float_after(eqs[k]);
                    ASSERT_EQ(std::memcmp(&values[k], &general, sizeof general), 0)
                        << std::string(eqs[k], 32);
                    if (n + 1 <= 15 && x.scale >= -22 && x.scale <= 22) {
                        const double m = static_cast<double>(x.m);
                        const double q = x.scale >= 0 ? m * pow10(x.scale) : m / pow10(-x.scale);
                        const double divided = x.negative ? -q : q;
                        ASSERT_EQ(std::memcmp(&values[k], &divided, sizeof divided), 0)
                            << std::string(eqs[k], 32);
                        by_division++;
                    }
                    compared++;
                }
            }
        }
    EXPECT_GT(by_division, compared / 4);
}

TEST_F(sid_reader, index_lines_outside_their_ranges_are_ignored_and_other_lines_end_a_block) {
    sid_parts p;
    p.node1 = "                new node        =    4\n"
              "                     origin\n"
              "                          m0( 3, 1)   = 4.0\n"
              "                          m0( 4294967297, 1) = 8.0\n"
              "                          m0( 0, 1)   = 8.0\n"
              "                     end origin\n"
              "                     phi\n"
              "                          m0( 1, 1)   = 1.0\n"
              "                          m0( 1, 3)   = 8.0\n"
              "                          m0( 4, 1)   = 8.0\n"
              "                          m0( 2, 99999999999999999999) = 8.0\n"
              "                          m0( 2)      = 8.0\n"
              "                          m0( 2, 1)   = abc\n"
              "                          m0( 3, 1)   = 5.0\n"
              "                          m0( 3, 1)   = 6.0\n"
              "                     end phi\n"
              "                     psi\n"
              "                          m0( 1, 1)   = 1.0\n"
              "                          structure = 3\n"
              "                          m0( 2, 1)   = 8.0\n"
              "m0( 3, 1) = 8.0\n"
              "                     end psi\n";
    p.body = replaced(p.body, "                m0( 6, 1) = 5.0D+00\n",
                      "                m0( 7, 1) = 8.0D+00\n                m0( 6, 1) = 5.0D+00\n");
    p.body = replaced(p.body, "                m0( 1, 1) = 1.0D+03\n",
                      "                m0( 1, 1) = 1.0D+03\nm0( 2, 2) = 8.0D+00\n");
    ASSERT_EQ(read_text(p.text()), 1);
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_EQ(model.pos_nodes[0][0], 0.0);
    EXPECT_EQ(model.pos_nodes[1][0], 0.0);
    EXPECT_EQ(model.pos_nodes[2][0], 4.0);
    EXPECT_EQ(
        model.phi_nodes,
        (table3_d{{{1.0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{6.0, 0.3, 0}, {0, 0, 0}}}));
    // the "structure" line ends the psi block: the m0 line after it is not read
    EXPECT_EQ(model.psi_nodes,
              (table3_d{{{1.0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}}));
    EXPECT_EQ(model.m_inertia[1][2], 5.0);
    EXPECT_EQ(model.m_inertia[2][1], 5.0);
    // an "m0" at the first character is no index line: it ends the Ke block
    EXPECT_EQ(model.m_ke, (table_d{{1000.0, 0}, {0, 0}}));
}

TEST_F(sid_reader, node_names_and_mode_labels_are_cut_to_their_lengths) {
    sid_parts p;
    p.node1 = replaced(p.node1, "new node        =    4", "new node =  Rotor-Hub/Left-Flange-7");
    // No "=" in the node line, so there is no text to take a name from and the row reads "Node :".
    p.node2 = replaced(p.node2, "new node        =    17", "new node 17");
    p.modes = "  ielastq (   1) =" + std::string(60, 'a') + "\n  ielastq (   2) =  \n";
    ASSERT_EQ(read_text(p.text()), 1);
    std::vector<std::string> nodes = list_rows(MAIN_NODE_LIST);
    ASSERT_EQ(nodes.size(), 2u);
    // Twenty characters of the name remain. The row is compared up to its first escape, which
    // leaves the coordinates out.
    EXPECT_EQ(nodes[0].substr(0, nodes[0].find('\033')), "Node Rotor-Hub/Left-Flang:");
    EXPECT_EQ(nodes[1].substr(0, nodes[1].find('\033')), "Node :");
    std::vector<std::string> modes = list_rows(MAIN_MODE_LIST);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], "Nr. 1:\033p40l" + std::string(39, 'a'));
    // 11 characters of number and escape and 39 of the label.
    EXPECT_EQ(modes[0].size(), 50u);
    // A label of blanks is kept as it is, neither trimmed nor replaced.
    EXPECT_EQ(modes[1], "Nr. 2:\033p40l  ");
}

TEST_F(sid_reader, a_file_ending_in_the_third_node_keeps_the_first_two_rows) {
    sid_parts p;
    p.header = "  3   2\n";
    // The third node breaks off inside its nrow line, before the first coordinate, so its column
    // in the table is still zero. The line that ends the frame is removed from the second node, as
    // it would come too early.
    std::string text = p.header + p.refmod + p.modes + p.frame + p.node1 +
                       replaced(p.node2, "           end frame\n", "") + p.node1.substr(0, 150);
    EXPECT_EQ(read_text(text), 0);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{eof});
    // The tables stay allocated after this failure, and what was read for the two whole nodes can
    // be looked at.
    EXPECT_EQ(model.memory_flag, 1);
    EXPECT_EQ(list_rows(MAIN_NODE_LIST).size(), 2u);
    EXPECT_EQ(model.pos_nodes[0][1], 6.0);
    EXPECT_EQ(model.pos_nodes[0][2], 0.0);
}

// The text of `v` as snprintf prints it with "%1.6E" in the "C" locale, and as format_e6 does.
std::string printf_e6(double v, locale_t c) {
    // snprintf takes no locale, so the thread's locale is switched for the call and put back
    // afterwards for the code that follows.
    const locale_t previous = uselocale(c);
    char text[64];
    std::snprintf(text, sizeof text, "%1.6E", v);
    uselocale(previous);
    return text;
}

std::string our_e6(double v) {
    char text[SID_E6_LENGTH + 16];
    // Filled with a mark that no number contains, so a byte written too far can be told from the
    // text.
    std::memset(text, '#', sizeof text);
    // format_e6 returns the end of the text and writes no NUL, so the string is made from the two
    // pointers.
    char* end = format_e6(text, v);
    EXPECT_LE(end - text, SID_E6_LENGTH);
    EXPECT_EQ(end[0], '#'); // nothing written behind the end
    return std::string(text, end);
}

double from_bits(unsigned long long bits) {
    double v;
    // Copying the bytes keeps the exact pattern; converting the integer would give its numeric
    // value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Node list numbers: the bytes of "%1.6E" for every kind of double, zeros and NaNs with their
// signs, subnormals, three-digit exponents, rounding across a power of ten and exact ties to
// seven digits (half to even).
TEST(format_e6, gives_the_bytes_of_printf_for_every_kind_of_double) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_TRUE(c);
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0.000000E+00"},
        {-0.0, "-0.000000E+00"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NAN"},
        {-std::nan(""), "-NAN"},
        {from_bits(0x7ff0000000000001ull), "NAN"},             // signalling
        {from_bits(0xfff8dead0000beefull), "-NAN"},            // with a payload
        {from_bits(1), "4.940656E-324"},                       // the smallest subnormal
        {-from_bits(0x000fffffffffffffull), "-2.225074E-308"}, // the largest subnormal
        {std::numeric_limits<double>::min(), "2.225074E-308"},
        {std::numeric_limits<double>::max(), "1.797693E+308"},
        {-std::numeric_limits<double>::max(), "-1.797693E+308"},
        {1e300, "1.000000E+300"},
        {-1e-300, "-1.000000E-300"},
        {1e100, "1.000000E+100"},
        {9.9999995e99, "9.999999E+99"},
        {9.9999996e99, "1.000000E+100"},
        {9.9999996, "1.000000E+01"},
        {9.9999995, "9.999999E+00"}, // the double lies below the tie
        {-9.99999951, "-1.000000E+01"},
        {0.99999996, "1.000000E+00"},
        {99999995.0, "1.000000E+08"}, // exact ties: to the even digit
        {99999985.0, "9.999998E+07"},
        {1234567.5, "1.234568E+06"},
        {1234568.5, "1.234568E+06"},
        {0.5, "5.000000E-01"},
        {1.0, "1.000000E+00"},
        {-0.15, "-1.500000E-01"},
        {1e-5, "1.000000E-05"},
        {1e22, "1.000000E+22"},
        {1e23, "1.000000E+23"},
        {123456789.0, "1.234568E+08"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(our_e6(k.v), k.text);
        EXPECT_EQ(printf_e6(k.v, c), k.text);
    }
    std::mt19937_64 rng(17);
    // any bit pattern: every exponent, NaNs and infinities among them
    for (int round = 0; round < 3000000; round++) {
        unsigned long long bits = rng();
        if (round % 4 == 1)
            bits = (bits & 0x800fffffffffffffull) | (0x7ffull << 52); // NaNs and infinities
        else if (round % 4 == 2)
            bits &= 0x800fffffffffffffull; // subnormals
        if (round % 4 == 3)
            bits &= ~0xffffffull; // short mantissas: ties and near ties
        const double v = from_bits(bits);
        ASSERT_EQ(our_e6(v), printf_e6(v, c)) << std::hex << bits;
    }
    // the doubles from 10^-50 to 10^61 (rounded in integers): any mantissa, short ones (ties and
    // near ties at every exponent), and the integers and halves of seven and eight digits
    for (int round = 0; round < 1000000; round++) {
        unsigned long long bits = rng();
        bits = (bits & 0x800fffffffffffffull) |
               static_cast<unsigned long long>(1023 - 170 + rng() % 376) << 52;
        if (round % 3 == 1)
            bits &= ~((1ull << (20 + rng() % 32)) - 1);
        double v = from_bits(bits);
        if (round % 3 == 2)
            v = std::ldexp(static_cast<double>(1000000 + rng() % 99000000) + 0.5 * (rng() % 2),
                           static_cast<int>(rng() % 9) - 4);
        ASSERT_EQ(our_e6(v), printf_e6(v, c)) << std::hex << bits << " " << v;
    }
    // decimals as files write them, at and near the seventh digit's ties and carries (exact
    // ties among the integers below 2^53)
    char text[64];
    for (int round = 0; round < 1000000; round++) {
        unsigned long long m = 0; // the digits
        if (round % 3 == 0) {
            m = rng() % 100000000000000000ull;
            for (unsigned long long cut = rng() % 17; cut > 0; cut--)
                m /= 10;
        } else if (round % 3 == 1) {
            m = (1000000 + rng() % 9000000) * 100000 + 49999 + rng() % 3; // ...49999 to ...50001
        } else {
            m = 999999500000ull - 2 + rng() % 5; // across a power of ten
        }
        const int exponent =
            rng() % 2 ? static_cast<int>(rng() % 8) - 4 : static_cast<int>(rng() % 640) - 330;
        std::snprintf(text, sizeof text, "%s%llue%d", rng() % 2 ? "-" : "", m, exponent);
        const double v = strtod_l(text, nullptr, c);
        ASSERT_EQ(our_e6(v), printf_e6(v, c)) << text;
    }
    freelocale(c);
}

// A node row: the bytes of the format the row had, for names shorter than, as long as and
// longer than the cut, and the longest numbers, within SID_NODE_ROW_SIZE.
// The keys found 16 bytes at a time: the same first place as find_key in lines of every length
// (each key at every place, cut short, twice, behind a NUL), followed by bytes of any value.
TEST(find_key_padded, finds_what_find_key_finds) {
    const char* keys[] = {"m0", "new node", "end origin", "phi", "end psi", "mdCM", "J", "Ke"};
    unsigned seed = 5;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const char alphabet[] = " mn0ewodreigJKphsiCM=(1,)";
    std::vector<char> buf(SID_LINE_SIZE + SID_PAD);
    int found = 0;
    for (int trial = 0; trial < 200000; trial++) {
        const size_t length = next() % 80;
        for (char& c : buf)
            c = static_cast<char>(next() % 256); // behind the NUL: anything
        for (size_t k = 0; k < length; k++)
            buf[k] = alphabet[next() % (sizeof alphabet - 1)];
        const char* key = keys[next() % (sizeof keys / sizeof keys[0])];
        const size_t n = std::strlen(key);
        if (length >= n && next() % 2) // the key itself, or its start, somewhere
            std::memcpy(buf.data() + next() % (length - n + 1), key, next() % 4 ? n : n - 1);
        buf[length] = '\0';
        const char* plain = find_key(buf.data(), key);
        ASSERT_EQ(find_key_padded(buf.data(), key), plain)
            << "\"" << buf.data() << "\" key \"" << key << "\"";
        found += plain != nullptr;
    }
    EXPECT_GT(found, 50000);
}

// A node row: the bytes of the format the row had, for names shorter than, as long as and
// longer than the cut, and the longest numbers, within SID_NODE_ROW_SIZE.
TEST(format_node_row, gives_the_bytes_of_the_row_format) {
    const double inf = std::numeric_limits<double>::infinity();
    // The middle row has negative numbers with three-digit exponents, the longest texts there are,
    // and the last has the special values and the smallest subnormal.
    const double positions[][3] = {
        {3.0, -0.15, 2.5}, {-1e-300, -1e300, -0.0}, {-inf, std::nan(""), from_bits(1)}};
    const std::string names[] = {"", "4", std::string(SID_NAME_LENGTH, 'n'),
                                 "Rotor-Hub/Left-Flange-7"};
    for (const std::string& name : names)
        for (const auto& pos : positions) {
            char expected[SID_LINE_SIZE];
            // The precision in %.*s cuts the name to SID_NAME_LENGTH and leaves shorter names
            // alone, which is the rule the formatter has to follow.
            std::snprintf(expected, sizeof expected,
                          "Node %.*s:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E",
                          static_cast<int>(SID_NAME_LENGTH), name.c_str(), pos[0], pos[1], pos[2]);
            // Eight bytes more than a row may need, so writing too far hits the marks and not
            // other memory.
            char row[SID_NODE_ROW_SIZE + 8];
            std::memset(row, '#', sizeof row);
            char* end = format_node_row(row, name.c_str(), pos);
            EXPECT_EQ(std::string(row), expected);
            // The returned pointer stands on the NUL, so the length of the row is known without
            // counting it again.
            EXPECT_EQ(end, row + std::strlen(expected));
            // Strictly less, because the NUL has to fit within SID_NODE_ROW_SIZE as well.
            EXPECT_LT(end - row, SID_NODE_ROW_SIZE);
            // The byte behind the NUL is untouched.
            EXPECT_EQ(end[1], '#');
        }
}

} // namespace
