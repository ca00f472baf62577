// SAVE BODY on the results panel, as a user drives it: the example boom under its tip force
// computed, the panel opened, the body of MODES TO KEEP saved through the dialog (which proposes
// "<model>_reduced.SID_FEM" beside the model), with and without STATIC CORRECTION; the saved body
// loaded and computed again gives the tip deflection of the full body with the correction, and
// the study's error of the kept modes without it.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "reduce/reduce.h"
#include "study/study.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

class res_save_body_test : public ui_test {
  protected:
    // The example loaded, its tip force computed and the results panel opened.
    void compute_tip_force() {
        ASSERT_EQ(load_path(source_dir() + "/examples/lattice_boom.SID_FEM"), 1);
        std::string text = read_file(source_dir() + "/examples/lattice_boom_study.json"), error;
        std::vector<named_case> cases;
        ASSERT_EQ(parse_load_cases(text, &cases, &error), 1) << error;
        const auto tip = std::find_if(cases.begin(), cases.end(),
                                      [](const named_case& c) { return c.name == "tip_force"; });
        ASSERT_NE(tip, cases.end());
        lc = tip->lc;
        apply_load_case(lc);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
        ASSERT_TRUE(headless_panel(model.res_pnl)->visible);
    }
    // TX, TY, TZ of every file node of the solution in the model state.
    std::vector<double> deflection() {
        std::vector<double> u;
        for (int k = 0; k + 1 < model.nodes_a; k++)
            for (int d = 0; d < 3; d++) {
                double s = 0.0;
                for (int m = 0; m < model.modes_a; m++)
                    s += model.phi_nodes[d][m][k] * model.v_sol[6 + m];
                u.push_back(s);
            }
        return u;
    }
    load_case lc;
};

} // namespace

TEST_F(res_save_body_test, the_modes_to_keep_with_and_without_the_static_correction) {
    compute_tip_force();
    const std::vector<double> u_full = deflection();
    std::string keep;
    GetCtrlVal(model.res_pnl, RES_KEEP, &keep);
    EXPECT_EQ(keep.rfind("k* = 2 of 10: 2 5 (error 0.48 %)", 0), 0u) << keep;

    const std::string with = temp_dir() + "/with.SID_FEM",
                      without = temp_dir() + "/without.SID_FEM";
    ASSERT_EQ(user_set_value(model.res_pnl, RES_STATIC_CORRECTION, 1), 0);
    headless_clear_popups();
    headless_answer_files({with});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE_BODY), 0);
    ASSERT_EQ(headless_file_requests().size(), 1u);
    EXPECT_EQ(headless_file_requests().back().file_spec, "lattice_boom_reduced.SID_FEM");
    EXPECT_EQ(headless_file_requests().back().directory, source_dir() + "/examples/");
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA");
    EXPECT_EQ(headless_popups()[0].text,
              "Body file successfully written: modes 2 5; Static correction 1: 43.6017 Hz");

    ASSERT_EQ(user_set_value(model.res_pnl, RES_STATIC_CORRECTION, 0), 0);
    headless_clear_popups();
    headless_answer_files({without});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE_BODY), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].text, "Body file successfully written: modes 2 5");

    // Cancelling writes nothing.
    headless_clear_popups();
    headless_answer_files({""});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE_BODY), 0);
    EXPECT_TRUE(headless_popups().empty());

    // The saved bodies under the same load case.
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    for (const std::string& path : {with, without}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(load_path(path), 1);
        apply_load_case(lc);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
        const std::vector<double> u = deflection();
        ASSERT_EQ(u.size(), u_full.size());
        double du = 0.0, big = 0.0, num = 0.0, den = 0.0;
        for (size_t i = 0; i < u.size(); i++) {
            du = std::max(du, std::fabs(u[i] - u_full[i]));
            big = std::max(big, std::fabs(u_full[i]));
            num += (u[i] - u_full[i]) * (u[i] - u_full[i]);
            den += u_full[i] * u_full[i];
        }
        if (path == with) {
            EXPECT_EQ(model.modes_a, 3);
            EXPECT_LE(du, 1e-9 * big);
        } else {
            EXPECT_EQ(model.modes_a, 2);
            EXPECT_NEAR(std::sqrt(num / den), 0.0048, 0.00005); // the panel's 0.48 %
        }
    }
}
