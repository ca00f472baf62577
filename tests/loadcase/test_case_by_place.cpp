// Load-case entries that select their nodes by place ("near", "box"), opened with OPEN CASE on
// the example boom: the case saved again with SAVE CASE names the nodes it selected, and is the
// case written by index; entries that select badly are refused naming the entry.
#include "loadcase/loadcase.h"
#include "test_support.h"

namespace {

const char* const by_place = R"({
  "motion": {"ddZ": -9.81, "dALPHA": 0.5},
  "nodes": [
    {"near": [0.01, 0, 0], "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
    {"box": [[11.9, -1, -1], [12.1, 1, 0]], "FY": 250.0, "FZ": -500.0},
    {"box": [[12, -0.2, 0], [12, 0.2, 0.25]], "FY": 250.0}
  ]
})";

// The same case by index (1, 5101, 5102, 5103, 5104 are indices 0, 201 .. 204).
const char* const by_index = R"({
  "motion": {"ddZ": -9.81, "dALPHA": 0.5},
  "nodes": [
    {"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
    {"index": 201, "FY": 250.0, "FZ": -500.0},
    {"index": 202, "FY": 250.0, "FZ": -500.0},
    {"index": 203, "FY": 250.0},
    {"index": 204, "FY": 250.0}
  ]
})";

class case_by_place : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        headless_answer_files({std::string(VELMORA_SOURCE_DIR) + "/examples/lattice_boom.SID_FEM"});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    // OPEN CASE of `text`, then SAVE CASE: the saved file's text.
    std::string open_and_save(const std::string& text) {
        headless_answer_files({write_temp_file("open.json", text)});
        EXPECT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
        const std::string saved = temp_dir() + "/saved.json";
        headless_answer_files({saved});
        EXPECT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
        return read_file(saved);
    }
    std::string refusal(const std::string& text) {
        load_case lc;
        std::string error;
        EXPECT_EQ(parse_load_case(text, &lc, &error), 0) << text;
        return error;
    }
};

TEST_F(case_by_place, near_and_box_save_as_the_case_by_index) {
    const std::string placed = open_and_save(by_place);
    EXPECT_EQ(placed, open_and_save(by_index));
    // Saved by name, as SAVE CASE names nodes.
    EXPECT_NE(placed.find("\"node\": \"5103\",\n      \"FY\": 250.0\n"), std::string::npos)
        << placed;
    EXPECT_EQ(placed.find("near"), std::string::npos);
}

TEST_F(case_by_place, equal_distances_take_the_lower_index) {
    // Halfway between 101 (0, -0.2, -0.25) and 102 (0, 0.2, -0.25).
    load_case lc;
    std::string error;
    ASSERT_EQ(parse_load_case(R"({"nodes": [{"near": [0, 0, -0.25], "FX": 1}]})", &lc, &error), 1)
        << error;
    ASSERT_EQ(lc.nodes.size(), 1u);
    EXPECT_EQ(lc.nodes[0].node, 1);
}

TEST_F(case_by_place, selections_that_do_not_fit_are_refused_naming_the_entry) {
    struct bad {
        const char* text;
        const char* error;
    };
    const bad cases[] = {
        {R"({"nodes": [{"box": [[50, 0, 0], [60, 1, 1]], "FX": 1}]})",
         "nodes[0]: the box [[50,0,0],[60,1,1]] holds no node"},
        {R"({"nodes": [{"near": [0, 0, 0], "index": 3, "FX": 1}]})",
         "nodes[0]: give exactly one of \"node\", \"index\", \"near\" and \"box\""},
        {R"({"nodes": [{"near": [0, 0], "FX": 1}]})",
         "nodes[0]: \"near\" must be a point [x, y, z] of three numbers"},
        {R"({"nodes": [{"box": [0, 0, 0], "FX": 1}]})",
         "nodes[0]: \"box\" must be two points [[xmin, ymin, zmin], [xmax, ymax, zmax]] of three "
         "numbers"},
        {R"({"nodes": [{"node": "5103", "FX": 1}, {"box": [[12, 0, 0], [12, 1, 1]], "FY": 1}]})",
         "nodes[1]: node \"5103\" (index 203) is already given by nodes[0]"},
        // Without "near" or "box" the message stays the one of "node" and "index".
        {R"({"nodes": [{"node": "5103", "index": 3}]})",
         "nodes[0]: give exactly one of \"node\" and \"index\""},
    };
    for (const bad& b : cases)
        EXPECT_EQ(refusal(b.text), b.error);
}

} // namespace
