// The load case kept with a solution: taken when COMPUTE runs, unchanged by later edits of the
// load case in the panels, replaced by the next computation and released with the solution.
#include "export_fixture.h"
#include "loadcase/loadcase.h"

static std::string snapshot_text() {
    return format_load_case(model.sol_case, node_names());
}

class case_snapshot : public ui_test {};

TEST_F(case_snapshot, holds_the_case_of_the_computation_until_the_solution_goes) {
    load_small_solved();
    const std::string computed = format_load_case();
    EXPECT_NE(computed.find("\"dALPHA\": -2.0"), std::string::npos) << computed;
    EXPECT_EQ(snapshot_text(), computed);

    // The panels change the load case; the solution still describes the old one.
    ASSERT_TRUE(apply_case_text(R"({"motion": {"ddZ": -9.81, "dGAMMA": 0.5},
        "nodes": [{"node": "base", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                  {"node": "mid", "FZ": -7.5}]})"));
    const std::string edited = format_load_case();
    ASSERT_NE(edited, computed);
    EXPECT_EQ(snapshot_text(), computed);

    // The next computation takes the new case.
    ASSERT_TRUE(compute());
    EXPECT_EQ(snapshot_text(), edited);

    // Released with the solution.
    free_sol();
    EXPECT_TRUE(model.sol_case.nodes.empty());
    for (double v : model.sol_case.motion)
        EXPECT_EQ(v, 0.0);
}

TEST_F(case_snapshot, a_failed_solve_still_keeps_the_case_it_was_computed_with) {
    ASSERT_TRUE(load_model(export_data("small.SID_FEM")));
    ASSERT_TRUE(apply_case_text(R"({"motion": {"ddX": 1.5}, "nodes": [{"index": 2, "FY": 3}]})"));
    EXPECT_FALSE(compute()); // nothing held: singular
    ASSERT_EQ(model.sol_flag, 1);
    ASSERT_EQ(model.sol_case.nodes.size(), 1u);
    EXPECT_EQ(model.sol_case.nodes[0].node, 2);
    EXPECT_EQ(model.sol_case.nodes[0].load[1], 3.0);
    EXPECT_EQ(model.sol_case.motion[0], 1.5);
}
