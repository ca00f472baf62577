// Hostile load-case files: nesting that once overflowed the stack when its label was written
// into the message, and keys given twice, which once kept the last value silently.
#include "loadcase/loadcase.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/ui_input.h"

namespace {

class hostile_case : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        headless_answer_files({write_temp_file("body.SID_FEM", sid_text(small_body()))});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    // The error parse_load_case gives `text`, "" when it accepts it.
    static std::string refusal(const std::string& text) {
        load_case lc;
        std::string error;
        return parse_load_case(text, &lc, &error) ? std::string() : error;
    }
};

std::string nested(size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// {"a": {"a": ... 1 ...}} with `depth` objects.
std::string objects(size_t depth) {
    std::string s;
    for (size_t k = 0; k < depth; k++)
        s += "{\"a\": ";
    return s + "1" + std::string(depth, '}');
}

// The first case crashed the parser's caller with a stack overflow (the label was written out
// with the library's recursive dump); every case is now a one-line error naming the entry.
TEST_F(hostile_case, nesting_is_refused_beyond_64_levels_naming_the_entry) {
    const struct {
        std::string text, error;
    } cases[] = {
        {R"({"nodes": [{"node": "tip", "hold": [)" + nested(100000) + "]}]}",
         "nodes[0]: \"hold\" is nested deeper than 64 levels"},
        {R"({"nodes": [{"node": "tip", "hold": [)" + nested(61) + "]}]}",
         "nodes[0]: \"hold\" is nested deeper than 64 levels"},
        // 64 levels in all: read, then refused as a label
        {R"({"nodes": [{"node": "tip", "hold": [)" + nested(60) + "]}]}",
         "nodes[0]: unknown label (a list) in \"hold\" (use TX, TY, TZ, RX, RY, RZ)"},
        {R"({"nodes": [{"node": "tip", "hold": [{"a": {"b": 1}}]}]})",
         "nodes[0]: unknown label (an object) in \"hold\" (use TX, TY, TZ, RX, RY, RZ)"},
        {R"({"nodes": [{"node": "tip", "hold": [7]}]})",
         "nodes[0]: unknown label 7 in \"hold\" (use TX, TY, TZ, RX, RY, RZ)"},
        {R"({"motion": {"ddX": )" + nested(200) + "}}",
         "motion: \"ddX\" is nested deeper than 64 levels"},
        {R"({"nodes": [{"index": 0}, )" + nested(100) + "]}",
         "nodes[1] is nested deeper than 64 levels"},
        {nested(70), "the file is nested deeper than 64 levels"},
        {objects(80000), "a: \"a\" is nested deeper than 64 levels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.text), c.error) << c.text.substr(0, 60);
}

// A key given twice in any object is refused, naming it and its entry; before, the last
// value won (a second "nodes" list dropped the first, a load given twice took the second).
TEST_F(hostile_case, a_key_given_twice_is_refused_naming_it) {
    const struct {
        const char *text, *error;
    } cases[] = {
        {R"({"nodes": [{"index": 1, "FX": 1}], "nodes": [{"index": 2, "FY": 1}]})",
         "\"nodes\" is given twice"},
        {R"({"nodes": [{"index": 1, "FX": 1, "FX": 2}]})", "nodes[0]: \"FX\" is given twice"},
        {R"({"nodes": [{"index": 0}, {"node": "tip", "hold": ["TX"], "hold": ["TY"]}]})",
         "nodes[1]: \"hold\" is given twice"},
        {R"({"nodes": [{"index": 1, "index": 1}]})", "nodes[0]: \"index\" is given twice"},
        {R"({"motion": {"ddX": 1, "ddY": 2, "ddX": 3}})", "motion: \"ddX\" is given twice"},
        {R"({"motion": {}, "motion": {}})", "\"motion\" is given twice"},
        {R"({"nodes": [{"index": 1, "FX": {"a": 1, "a": 2}}]})",
         "nodes[0].FX: \"a\" is given twice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.text), c.error) << c.text;
    // the same keys in different objects are no repetition
    EXPECT_EQ(refusal(R"({"nodes": [{"index": 1, "FX": 1}, {"index": 2, "FX": 2}]})"), "");
}

// A label listed twice in "hold" is refused as a key given twice is (before, it was taken as
// once); a number too large for a double names its entry (before: "cannot be read:" and the
// JSON library's own text).
TEST_F(hostile_case, a_hold_label_twice_and_a_number_out_of_range_are_refused_naming_the_entry) {
    const struct {
        const char *text, *error;
    } cases[] = {
        {R"({"nodes": [{"index": 1, "hold": ["TX", "TY", "TX"]}]})",
         "nodes[0]: \"TX\" is given twice in \"hold\""},
        {R"({"nodes": [{"index": 0}, {"index": 1}, {"index": 2, "FX": 1e400}]})",
         "nodes[2]: \"FX\" is out of range"},
        {R"({"nodes": [{"index": 1, "LZ": -1.0E+309}]})", "nodes[0]: \"LZ\" is out of range"},
        {R"({"motion": {"ddX": 0, "dGAMMA": 1e999}})", "motion: \"dGAMMA\" is out of range"},
        {R"({"nodes": [{"index": 1, "hold": ["TX", 1e400]}]})", "nodes[0].hold[1] is out of range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.text), c.error) << c.text;
    // a number that only underflows is a number (0 or a subnormal one), as before
    EXPECT_EQ(refusal(R"({"nodes": [{"index": 1, "FX": 1e-400, "hold": ["TX", "TY"]}]})"), "");
}

// Names and keys are quoted as JSON in the messages, so that a refusal stays one line whatever
// they hold (found by the load-case fuzz target: a name with "\n" gave a message of two lines).
TEST_F(hostile_case, a_refusal_is_one_line_whatever_the_names_and_keys_hold) {
    const struct {
        const char *text, *error;
    } cases[] = {
        {R"({"nodes": [{"index": 1, "hold": ["TX"], "FX": 1e-3}, {"index": 3, "FY": -4.0}, )"
         R"({"node": "T:\nod77p150lX", "LZ": 2}]})",
         "nodes[2]: no node is named \"T:\\nod77p150lX\""},
        {R"({"nodes": [{"node": "a\"b\\c\u0007"}]})",
         "nodes[0]: no node is named \"a\\\"b\\\\c\\u0007\""},
        {R"({"nodes": [{"index": 0, "F\rX": 1}]})", "nodes[0]: unknown key \"F\\rX\""},
        {R"({"motion": {"dd\nX": 1}})", "motion: unknown key \"dd\\nX\""},
        {R"({"x\ny": 1})", "unknown key \"x\\ny\" (use \"motion\" and \"nodes\")"},
        {R"({"x\ny": 1, "x\ny": 2})", "\"x\\ny\" is given twice"},
        {R"({"nodes": [{"index": 0, "a\nb": {"c": 1, "c": 2}}]})",
         "nodes[0].\"a\\nb\": \"c\" is given twice"},
        {R"({"nodes": [{"node": "tip"}, {"node": "tip"}]})",
         "nodes[1]: node \"tip\" (index 3) is already given by nodes[0]"},
    };
    for (const auto& c : cases) {
        const std::string error = refusal(c.text);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << c.text;
    }
}

// OPEN CASE with the nested file: the popup names the entry and the load case is unchanged.
TEST_F(hostile_case, open_case_refuses_a_nested_file_with_its_popup) {
    const std::string path = write_temp_file(
        "deep.json", R"({"nodes": [{"node": "tip", "hold": [)" + nested(100000) + "]}]}");
    headless_clear_popups();
    headless_answer_files({path});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text,
              path + ": nodes[0]: \"hold\" is nested deeper than 64 levels");
    for (int k = 0; k + 1 < model.nodes_a; k++)
        for (int j = 0; j < 6; j++)
            EXPECT_EQ(model.v_constr[k][j], 0);
}

} // namespace
