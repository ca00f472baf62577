// The participation chart of a solution and the results panel's chart commands: bars per mode
// in mode or rank order with their tooltips, the cumulative line, the truncation curve with
// its tolerance and k*, a click on a bar choosing its mode in the main list, and ANIMATE/STOP.
#include "loadcase/loadcase.h"
#include "results/results.h"
#include "results_fixture.h"
#include "study/study.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <cmath>
#include <limits>

namespace {

// Fixture with hand-set coefficients on a model of three nodes and five modes, so every expected
// share follows from |q| / 7.5: 3 gives 40 %, 1 gives 13.33 %, 0.5 gives 6.67 % and 0 gives 0 %.
class results_chart_test : public ui_test {
  protected:
    // Five modes with q = 0.5, -3, 0, 3, 1 (|q| adds up to 7.5): by rank the modes 2 and 4
    // (a tie, the lower number first), 5, 1, then 3 with no participation. The mode list
    // rows are as the reader writes them.
    void SetUp() override {
        ui_test::SetUp();
        make_solved_model(3, 5, 0);
        const double q[5] = {0.5, -3.0, 0.0, 3.0, 1.0};
        for (int i = 0; i < 5; i++) {
            // The modal coefficients start at index 6 of v_sol, behind six leading entries, so
            // mode 1 is v_sol[6] and mode 5 is v_sol[10].
            model.v_sol[6 + i] = q[i];
            std::string row = "Nr. " + std::to_string(i + 1) + ":\033p40lEigen Mode " +
                              std::to_string(i + 1) + " :  " + std::to_string(10 * (i + 1)) + " Hz";
            // The row's value is the zero-based mode index, while its label counts from 1. The
            // tooltips checked below take their text from these labels, without the number and the
            // column escape in front.
            InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, row.c_str(), i);
        }
    }
    // Refers to the chart held by the control itself, so calling it again after a command shows
    // what that command has drawn.
    const chart_data& shown() {
        return headless_ctrl(model.res_pnl, RES_CHART)->chart;
    }
};

std::vector<std::string> labels_of(const chart_data& d) {
    return d.bar_labels;
}

// Checks results_chart directly, with no panel open: the order of the bars changes with by_rank,
// but the line is a running sum by rank in either case.
TEST_F(results_chart_test, bars_follow_mode_or_rank_order_and_the_line_adds_them_by_rank) {
    chart_options o;
    chart_data d = results_chart(model, mode_list_labels(), o);
    ASSERT_EQ(d.bars.size(), 5u);
    EXPECT_EQ(labels_of(d), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The share is taken from |q|: mode 2 has q = -3 and still gets a positive bar of 3 / 7.5 = 40
    // %.
    EXPECT_NEAR(d.bars[1], 40.0, 1e-12);
    EXPECT_EQ(d.bars[2], 0.0);
    // Sums in rank order although the bars stand in mode order here: 3, 6, 7, 7.5 and 7.5 over
    // 7.5. The third is 700 / 7.5 = 280 / 3, and mode 3 adds nothing at the end.
    const double cumulative[5] = {40.0, 80.0, 280.0 / 3, 100.0, 100.0};
    for (int k = 0; k < 5; k++)
        EXPECT_NEAR(d.line[k], cumulative[k], 1e-12) << "k = " << k + 1;
    // The default options carry no error series, so there is neither a truncation curve nor a k*
    // mark; a mark of 0 means none.
    EXPECT_TRUE(d.curve.empty());
    EXPECT_EQ(d.mark, 0);

    o.by_rank = true;
    d = results_chart(model, mode_list_labels(), o);
    EXPECT_EQ(labels_of(d), (std::vector<std::string>{"2", "4", "5", "1", "3"}));
    // Index 2 is the third bar, mode 5 with |q| = 1, hence 100 / 7.5.
    EXPECT_NEAR(d.bars[2], 100.0 / 7.5, 1e-12);
    // chart_bar_mode counts bars from 1 and the label vector from 0, hence p - 1. Both must agree
    // on the tie of modes 2 and 4, or a click would choose another mode than the bar's label
    // names.
    for (int p = 1; p <= 5; p++)
        EXPECT_EQ(chart_bar_mode(model, true, p), std::stoi(d.bar_labels[p - 1]));
    EXPECT_EQ(chart_bar_mode(model, false, 3), 3);
    // A position past the last bar gives 0, which is no mode number.
    EXPECT_EQ(chart_bar_mode(model, true, 6), 0);
    // A bar's tooltip names the mode with its label, q and its share.
    EXPECT_NE(d.bar_tips[0].find("Mode 2: Eigen Mode 2 :  20 Hz"), std::string::npos)
        << d.bar_tips[0];
    // The tooltip keeps the sign of q, which the height of the bar cannot show.
    EXPECT_NE(d.bar_tips[0].find("q = -3"), std::string::npos) << d.bar_tips[0];
    EXPECT_NE(d.bar_tips[0].find("40.00 %"), std::string::npos) << d.bar_tips[0];
}

TEST_F(results_chart_test, the_truncation_curve_is_in_percent_with_its_tolerance_and_k_star) {
    chart_options o;
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The errors go in as fractions and come out in percent: 0.5 becomes 50 and 0.004 becomes 0.4.
    // The NaN stands for a truncation without a solution and must come through as NaN, not as zero
    // error.
    o.error = {0.5, none, 0.004, 0.0, 0.0};
    // The tolerance is already in percent, so it reaches the chart's reference line unscaled,
    // unlike the errors.
    o.tolerance = 1.0;
    o.keep = 3;
    chart_data d = results_chart(model, mode_list_labels(), o);
    ASSERT_EQ(d.curve.size(), 5u);
    EXPECT_EQ(d.curve[0], 50.0);
    EXPECT_TRUE(std::isnan(d.curve[1])) << "a truncated system without a solution has no point";
    EXPECT_NEAR(d.curve[2], 0.4, 1e-15);
    EXPECT_EQ(d.reference, 1.0);
    EXPECT_EQ(d.mark, 3);
    EXPECT_EQ(d.mark_name, "k* = 3");
    // A curve of the wrong length is no curve.
    o.error.pop_back();
    // Four errors for five modes cannot be matched to the bars, so the whole curve is dropped
    // instead of being drawn short.
    EXPECT_TRUE(results_chart(model, mode_list_labels(), o).curve.empty());
}

TEST_F(results_chart_test, the_panel_draws_the_chart_and_a_click_on_a_bar_chooses_its_mode) {
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    ASSERT_EQ(shown().bars.size(), 5u);
    EXPECT_EQ(labels_of(shown()).front(), "1");

    // Switching the order must redraw the chart at once, since the click below is resolved by the
    // order then in force.
    ASSERT_EQ(user_set_value(model.res_pnl, RES_CHART_BY_RANK, 1), 0);
    EXPECT_EQ(labels_of(shown()), (std::vector<std::string>{"2", "4", "5", "1", "3"}));
    ASSERT_EQ(user_click_chart(model.res_pnl, RES_CHART, 2), 0);
    // Starts at -1, which is no row, so a call that sets nothing cannot pass for a choice. The
    // list index is zero-based: mode 4 is row 3.
    int current = -1;
    GetCtrlIndex(main_pnl(), MAIN_MODE_LIST, &current);
    EXPECT_EQ(current, 3) << "bar 2 in rank order is mode 4";
    EXPECT_EQ(user_click_chart(model.res_pnl, RES_CHART, 6), -1) << "there is no bar 6";

    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    EXPECT_TRUE(shown().bars.empty()) << "a closed panel keeps no chart";
}

TEST_F(results_chart_test, animate_runs_the_chosen_mode_until_stop_or_close) {
    // Both ways of ending the animation run through the same checks; only the command posted as
    // the stopper differs.
    for (int stopper : {RES_STOP, RES_CLOSE}) {
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
        // The bars are in mode order here, so bar 4 is mode 4, row 3 of the main list.
        user_click_chart(model.res_pnl, RES_CHART, 4);
        // The dimmed main panel's amplitude is set from the results panel.
        ASSERT_EQ(user_set_value(model.res_pnl, RES_AMPLITUDE, 12.5), 0);
        double amplitude = 0.0;
        GetCtrlVal(main_pnl(), MAIN_AMPLITUDE, &amplitude);
        EXPECT_EQ(amplitude, 12.5);
        headless_clear_popups();
        // The log of delays keeps growing over both rounds of the loop, so the frames are counted
        // from this mark.
        const size_t delays = headless_delays().size();
        int frames_seen = 0;
        for (int i = 0; i < 5; i++)
            headless_post([&frames_seen] { frames_seen++; });
        // Posted before ANIMATE because that commit does not return until the animation has ended;
        // a stop sent after it would never be reached. The five counters queued first run ahead of
        // it.
        headless_post([stopper] { EXPECT_EQ(user_commit(model.res_pnl, stopper), 0); });
        ASSERT_EQ(user_commit(model.res_pnl, RES_ANIMATE), 0);
        EXPECT_EQ(model.mode_flag, 0);
        EXPECT_EQ(frames_seen, 5);
        // Five passes for the counters and one for the stopper make six delays.
        EXPECT_EQ(headless_delays().size() - delays, 6u) << "one frame per pass until the stop";
        int current = -1;
        GetCtrlIndex(main_pnl(), MAIN_MODE_LIST, &current);
        EXPECT_EQ(current, 3);
        // STOP ends the animation but leaves the results panel open, so it is closed here. After
        // CLOSE it is already gone, and both rounds then meet the same end state.
        if (stopper == RES_STOP)
            user_commit(model.res_pnl, RES_CLOSE);
        EXPECT_FALSE(headless_panel(model.res_pnl)->visible);
        EXPECT_EQ(headless_panel(main_pnl())->dimmed, 0);
    }
}

TEST_F(results_chart_test, a_chart_whose_series_do_not_fit_its_bars_is_a_bad_call) {
    chart_data d;
    // The accepted baseline: two bars with labels and tips, while line, curve and mark are left
    // out. Each refused call below departs from it in one respect.
    d.bars = {1.0, 2.0};
    d.bar_labels = {"1", "2"};
    d.bar_tips = {"", ""};
    EXPECT_EQ(SetChartData(model.res_pnl, RES_CHART, d), 0);
    d.line = {1.0};
    EXPECT_EQ(SetChartData(model.res_pnl, RES_CHART, d), UI_ERR_TYPE);
    // The short line is removed first, so that the mark alone is at fault in the next call: 3 lies
    // beyond the two bars.
    d.line.clear();
    d.mark = 3;
    EXPECT_EQ(SetChartData(model.res_pnl, RES_CHART, d), UI_ERR_TYPE);
    // Even an empty chart is refused here, because the control is a list and not a chart.
    EXPECT_EQ(SetChartData(model.res_pnl, RES_LIST_TX, chart_data()), UI_ERR_TYPE);
    EXPECT_EQ(headless_bad_calls(), 3);
    ui_reset_panels(); // the three bad calls above were meant
    ASSERT_EQ(init_panels(), 1);
}

// The example boom under its example load case, loaded, computed and shown.
class results_curve_test : public ui_test {
  protected:
    // The order matters: the answer to the file dialog is queued before LOAD asks for it, and the
    // load case is applied to the loaded model before COMPUTE uses it. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        ui_test::SetUp();
        headless_answer_files({source_dir() + "/examples/lattice_boom.SID_FEM"});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        std::string text, error;
        load_case lc;
        ASSERT_EQ(read_text_file(source_dir() + "/examples/lattice_boom_case.json", &text, &error),
                  1);
        ASSERT_EQ(parse_load_case(text, &lc, &error), 1) << error;
        apply_load_case(lc);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
    }
    // Reads the text of the modes-to-keep field, which starts with "k* = " when there is a curve
    // and is empty when there is none.
    std::string keep() {
        std::string s;
        GetCtrlVal(model.res_pnl, RES_KEEP, &s);
        return s;
    }
    const chart_data& shown() {
        return headless_ctrl(model.res_pnl, RES_CHART)->chart;
    }
};

TEST_F(results_curve_test, the_panel_shows_the_truncation_curve_and_the_modes_to_keep) {
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    const std::vector<truncation_point>& curve = res_keep_curve();
    ASSERT_EQ(static_cast<int>(curve.size()), model.modes_a);
    EXPECT_EQ(curve.back().error, 0.0) << "all modes kept leave no error";
    ASSERT_EQ(shown().curve.size(), curve.size());
    // The expected k* is worked out from the same curve by study_keep, not written as a number, so
    // the test holds the panel to that function. No tolerance was set yet: the panel must open
    // with one that gives the same k* as 1 %.
    case_result at1;
    study_keep(curve, 1.0, &at1);
    // With k* at 1 already, the looser tolerance below could not keep fewer modes.
    ASSERT_GT(at1.keep, 1);
    EXPECT_EQ(shown().mark, at1.keep);
    // rfind with position 0 can match at the very start alone, so this tests the beginning of the
    // text and leaves what follows "of" open.
    EXPECT_EQ(keep().rfind("k* = " + std::to_string(at1.keep) + " of ", 0), 0u) << keep();

    // A looser tolerance keeps fewer modes, at once on the field and on the chart.
    ASSERT_EQ(user_set_value(model.res_pnl, RES_TOLERANCE, 50.0), 0);
    case_result at50;
    study_keep(curve, 50.0, &at50);
    EXPECT_LT(at50.keep, at1.keep);
    EXPECT_EQ(shown().mark, at50.keep);
    EXPECT_EQ(shown().reference, 50.0);
    EXPECT_EQ(keep().rfind("k* = " + std::to_string(at50.keep) + " of ", 0), 0u) << keep();
}

TEST_F(results_curve_test, the_curve_belongs_to_the_solution_whatever_the_motion_panel_says_now) {
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    // A copy, not a reference: the panel is closed and opened again before the comparison, and a
    // reference would then compare the new curve with itself.
    const std::vector<truncation_point> before = res_keep_curve();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);

    // A new motion committed after the computation leaves the shown solution as it was.
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), 0);
    ASSERT_EQ(user_set_value(model.acc_pnl, ACC_DD_X, 30.0), 0);
    ASSERT_EQ(user_set_value(model.acc_pnl, ACC_D_ALPHA, -4.0), 0);
    ASSERT_EQ(user_commit(model.acc_pnl, ACC_DONE), 0);
    // No COMPUTE comes before this, so the panel shows the old solution, and its curve must come
    // from the motion that solution was computed with.
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    const std::vector<truncation_point>& after = res_keep_curve();
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); k++) {
        EXPECT_EQ(after[k].modes, before[k].modes) << "k = " << k + 1;
        // Exact equality is meant: the same solution must give the same numbers, without a
        // tolerance.
        EXPECT_EQ(after[k].error, before[k].error) << "k = " << k + 1;
    }
}

TEST_F(results_curve_test, with_the_curve_on_demand_the_panel_opens_without_it_until_asked) {
    res_keep_on_open(false);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    EXPECT_TRUE(res_keep_curve().empty());
    EXPECT_TRUE(shown().curve.empty());
    EXPECT_EQ(keep(), "");
    EXPECT_FALSE(shown().bars.empty()) << "the bars need no curve";

    // The modes to keep are a need: the tolerance computes the curve.
    ASSERT_EQ(user_set_value(model.res_pnl, RES_TOLERANCE, 1.0), 0);
    // Switched on again here, so that the reopening at the end computes the curve without being
    // asked.
    res_keep_on_open(true);
    ASSERT_EQ(static_cast<int>(res_keep_curve().size()), model.modes_a);
    EXPECT_EQ(shown().curve.size(), res_keep_curve().size());
    EXPECT_EQ(keep().rfind("k* = ", 0), 0u) << keep();

    // Opened again, the panel computes it at once as before.
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    EXPECT_EQ(static_cast<int>(res_keep_curve().size()), model.modes_a);
}

} // namespace

namespace {

TEST_F(results_curve_test, the_curve_reports_its_progress_and_cancel_leaves_no_curve) {
    // The log of progress reports is never emptied in this test, so the panel's own reports are
    // those from this index on.
    const size_t first = headless_progress().size(); // (the fixture's LOAD and COMPUTE before)
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    const std::vector<progress_rec> calls(headless_progress().begin() + first,
                                          headless_progress().end());
    ASSERT_GE(calls.size(), 2u);
    for (const progress_rec& p : calls)
        EXPECT_EQ(p.command, "SHOW RESULTS");
    EXPECT_EQ(calls.back().fraction, 1.0) << "the work says that it ended";
    // The share may stand still between two reports but must not fall.
    for (size_t i = 1; i < calls.size(); i++)
        EXPECT_GE(calls[i].fraction, calls[i - 1].fraction);
    // Copied, because closing the panel and the cancelled run below replace or drop the curve this
    // would refer to.
    const std::vector<truncation_point> full = res_keep_curve();
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);

    // CANCEL at the first report: the panel opens with its lists and bars but no curve, as if
    // none had been asked for; asked again, the curve is the one of the uncancelled run.
    headless_cancel_progress_at(static_cast<int>(headless_progress().size()));
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    EXPECT_TRUE(headless_panel(model.res_pnl)->visible);
    EXPECT_TRUE(res_keep_curve().empty());
    EXPECT_TRUE(shown().curve.empty());
    EXPECT_EQ(keep(), "");
    // Cancelled work must still report its end, since a cancel holds until a share of 1.0 is
    // reported.
    EXPECT_EQ(headless_progress().back().fraction, 1.0);
    // -1 takes the cancel point away; the curve asked for next must run to its end.
    headless_cancel_progress_at(-1);
    ASSERT_EQ(user_set_value(model.res_pnl, RES_TOLERANCE, 1.0), 0);
    ASSERT_EQ(res_keep_curve().size(), full.size());
    for (size_t k = 0; k < full.size(); k++)
        EXPECT_EQ(res_keep_curve()[k].error, full[k].error);
}

// ReportProgress returns 1 for "go on" and 0 for "cancelled". A bad call is counted and leaves no
// progress record, yet returns 1, so a faulty report does not stop the work.
TEST(report_progress, a_call_without_a_name_or_with_a_share_outside_0_to_1_is_a_bad_call) {
    headless_reset();
    EXPECT_EQ(ReportProgress("", 0.5), 1);
    EXPECT_EQ(ReportProgress("LOAD", 1.5), 1);
    // NaN needs its own case: every ordered comparison with it is false, so a check for "below 0
    // or above 1" would let it through.
    EXPECT_EQ(ReportProgress("LOAD", NAN), 1);
    EXPECT_EQ(headless_bad_calls(), 3);
    EXPECT_TRUE(headless_progress().empty());
    headless_reset();
}

TEST(report_progress, a_cancel_holds_until_the_work_ends) {
    headless_reset();
    // Reports are numbered from 0, so the second one, at 0.3, is the first to be told to stop.
    headless_cancel_progress_at(1);
    EXPECT_EQ(ReportProgress("SAVE", 0.0), 1);
    EXPECT_EQ(ReportProgress("SAVE", 0.3), 0);
    EXPECT_EQ(ReportProgress("SAVE", 0.6), 0) << "cancelled work stays cancelled";
    // A share of 1.0 ends the work and with it the cancel; without this report the next SAVE would
    // be refused from its start.
    ReportProgress("SAVE", 1.0);
    EXPECT_EQ(ReportProgress("SAVE", 0.0), 1) << "the next work starts afresh";
    ReportProgress("SAVE", 1.0);
    headless_reset();
}

} // namespace
