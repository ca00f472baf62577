// The batch command's diagnostics through its real executable: the node table of
// --list-nodes, and the notes that say why a load case or a set of holds gives no usable
// solution.
#include "batch_fixture.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

namespace {

class diagnostics_batch : public ::testing::Test {
  protected:
    std::string dir, model_path;
    void SetUp() override {
        dir = temp_dir();
        model_path = write_temp_file("body.SID_FEM", small_body_sid());
    }
};

TEST_F(diagnostics_batch, list_nodes_writes_the_node_table_as_csv_and_json) {
    run_result r = run_report("--list-nodes " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "index,name,x,y,z\n0,1,0,0,0\n1,2,1,0,0\n2,2,2,0,0\n3,tip,3,0,0\n");
    EXPECT_EQ(r.err, "");

    const std::string json_path = dir + "/nodes.json";
    r = run_report("--list-nodes --json " + shq(json_path) + " " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 17), "index,name,x,y,z\n");
    const std::string doc = read_file(json_path);
    EXPECT_EQ(doc, "{\n  \"format\": \"velmora-nodes\",\n  \"version\": 1,\n  \"nodes\": [\n"
                   "    {\"index\": 0, \"name\": \"1\", \"x\": 0, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 1, \"name\": \"2\", \"x\": 1, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 2, \"name\": \"2\", \"x\": 2, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 3, \"name\": \"tip\", \"x\": 3, \"y\": 0, \"z\": 0}\n"
                   "  ]\n}\n");

    r = run_report("--list-nodes --json - " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, doc);
}

TEST_F(diagnostics_batch, list_nodes_refuses_a_case_and_a_missing_model) {
    const std::string case_path = write_temp_file("case.json", "{}");
    for (const std::string& extra :
         {"-c " + shq(case_path), std::string("--csv x.csv"), std::string("--check"),
          std::string("-o r.MPF"), std::string("--no-mpf")}) {
        run_result r = run_report("--list-nodes " + extra + " " + shq(model_path), dir);
        EXPECT_EQ(r.status, 2) << extra;
        EXPECT_EQ(r.out, "") << extra;
    }
    run_result r = run_report("--list-nodes " + shq(dir + "/none.SID_FEM"), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("VELMORA: ERROR: "), std::string::npos);
}

} // namespace
