// The study in the GUI on the headless backend: OPEN CASE on a file of named cases offers their
// names and applies the chosen one (a cancelled choice changes nothing); the results panel
// shows the modes to keep for TOLERANCE [%] and follows its changes.
#include "study/study.h"
#include "test_support.h"

#include <string>

namespace {

class res_keep : public ui_test {
  protected:
    void SetUp() override {
        ui_test::SetUp();
        headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    void open_study_case(int choice) {
        headless_answer_files({source_dir() + "/examples/lattice_boom_study.json"});
        headless_answer_choices({choice});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    }
    std::string keep_text() {
        std::string t;
        GetCtrlVal(model.res_pnl, RES_KEEP, &t);
        return t;
    }
};

} // namespace

TEST_F(res_keep, open_case_offers_the_names_and_the_panel_shows_the_modes_to_keep) {
    // cancelled: nothing applied
    open_study_case(-1);
    ASSERT_EQ(headless_choice_requests().size(), 1u);
    const choice_request& r = headless_choice_requests()[0];
    EXPECT_EQ(r.items, (std::vector<std::string>{"gravity", "tip_force", "spin"}));
    EXPECT_EQ(r.title, "VELMORA");
    EXPECT_EQ(model.v_constr[0][0], 0);

    // the tip force: root held, four tip loads, no motion
    open_study_case(1);
    EXPECT_EQ(model.v_constr[0][5], 1);
    EXPECT_EQ(model.v_force[201][2], -500.0);
    EXPECT_EQ(model.v_acc[2], 0.0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);

    // the same as the study of that case
    study_state s;
    ASSERT_EQ(study_begin(&s), 1);
    ASSERT_EQ(study_add_case(&s, "tip_force"), 1);
    std::vector<case_result> res;
    study_run(s, 1.0, &res);
    ASSERT_GT(res[0].keep, 0);
    std::string expect = "k* = " + std::to_string(res[0].keep) + " of 10:";
    for (int m : res[0].keep_modes)
        expect += " " + std::to_string(m);
    EXPECT_EQ(keep_text().rfind(expect + " (error ", 0), 0u) << keep_text();

    // a looser tolerance keeps fewer modes, none at all is never enough but all of them
    ASSERT_EQ(user_set_value(model.res_pnl, RES_TOLERANCE, 50.0), 0);
    EXPECT_EQ(keep_text().rfind("k* = 1 of 10: " + std::to_string(res[0].order[0] + 1) + " ", 0),
              0u)
        << keep_text();
    ASSERT_EQ(user_set_value(model.res_pnl, RES_TOLERANCE, 0.0), 0);
    study_keep(res[0].curve, 0.0, &res[0]);
    EXPECT_EQ(keep_text().rfind("k* = " + std::to_string(res[0].keep) + " of 10:", 0), 0u)
        << keep_text();
    EXPECT_NE(keep_text().find("(error 0 %)"), std::string::npos) << keep_text();
}
