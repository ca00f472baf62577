// The ui layer on the headless backend: what the commands rely on from panels, controls,
// lists, graphs, popups and user input.
#include "test_support.h"
#include "ui/ui_state.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Calls into the ui layer are made on the panel handles kept in model, and their effect is read
// back either through the matching Get call or straight from what the headless backend holds:
// panels, controls, plots, popups, file requests and delays. The user_ functions play the person
// at the screen and return -1 where that person could not act. Tests that provoke refused calls
// end by resetting the panels and loading them again, and a control pointer taken earlier is not
// used past that point. The string helpers and the scan of the sources need no panels, so they run
// without the fixture.
int commits = 0;
int last_event = 0;

class ui_layer : public ui_test {};

TEST_F(ui_layer, panels_load_from_the_table_with_main_shown_only) {
    EXPECT_TRUE(headless_panel(model.main_pnl)->visible);
    EXPECT_FALSE(headless_panel(model.node_pnl)->visible);
    EXPECT_FALSE(headless_panel(model.acc_pnl)->visible);
    EXPECT_FALSE(headless_panel(model.res_pnl)->visible);
    // Comparing the resource ids catches handles stored under the wrong name in model, which the
    // visibility checks alone would miss for the three hidden panels.
    EXPECT_EQ(headless_panel(model.main_pnl)->resource, PNL_MAIN);
    EXPECT_EQ(headless_panel(model.node_pnl)->resource, PNL_NODE);
    EXPECT_EQ(headless_panel(model.acc_pnl)->resource, PNL_ACC);
    EXPECT_EQ(headless_panel(model.res_pnl)->resource, PNL_RES);
    int w = 0, h = 0;
    GetCtrlAttribute(main_pnl(), MAIN_GRAPH, ATTR_PLOT_AREA_WIDTH, &w);
    GetCtrlAttribute(main_pnl(), MAIN_GRAPH, ATTR_PLOT_AREA_HEIGHT, &h);
    EXPECT_EQ(w, 530);
    EXPECT_EQ(h, 445);
}

// The inner loop starts at i + 1, so each pair of table rows is compared once and no row with
// itself. A duplicate id would make a lookup by id ambiguous, so the failure message gives both
// names.
TEST_F(ui_layer, every_callback_control_exists_once_with_a_kind_that_fits) {
    int n = 0;
    const ctrl_def* defs = ctrl_table(&n);
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++)
            EXPECT_NE(defs[i].id, defs[j].id) << defs[i].name << " " << defs[j].name;
        // A numeric control holds a double or an int and nothing else; SetCtrlVal and GetCtrlVal
        // depend on this type matching the variable passed.
        if (defs[i].kind == KIND_NUMERIC) {
            EXPECT_TRUE(defs[i].type == VT_DOUBLE || defs[i].type == VT_INT) << defs[i].name;
        }
        if (defs[i].kind == KIND_CHECKBOX) {
            EXPECT_EQ(defs[i].type, VT_INT) << defs[i].name;
        }
    }
    EXPECT_GT(find_ctrl_def(MAIN_ZOOM)->min, 0.0);
    // Speed divides the animation's delay per frame (0.02 at speed 1, 0.01 at speed 2), so a
    // minimum of zero would leave that delay without a bound.
    EXPECT_GT(find_ctrl_def(MAIN_SPEED)->min, 0.0);
}

TEST_F(ui_layer, values_labels_and_dimming_round_trip_and_wrong_types_are_refused) {
    EXPECT_EQ(SetCtrlVal(main_pnl(), MAIN_ZOOM, 2.5), 0);
    double d = 0;
    GetCtrlVal(main_pnl(), MAIN_ZOOM, &d);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(SetCtrlVal(main_pnl(), MAIN_TRANS_X, -7), 0);
    // The receiving variable has the control's own type: int here, double for the zoom above,
    // std::string for the file name below.
    int i = 0;
    GetCtrlVal(main_pnl(), MAIN_TRANS_X, &i);
    EXPECT_EQ(i, -7);
    SetCtrlVal(main_pnl(), MAIN_SID_FILE, "beam.SID_FEM");
    std::string s;
    GetCtrlVal(main_pnl(), MAIN_SID_FILE, &s);
    EXPECT_EQ(s, "beam.SID_FEM");
    SetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 2");
    GetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, &s);
    EXPECT_EQ(s, "VIEW 2");
    SetCtrlAttribute(main_pnl(), MAIN_LOAD, ATTR_DIMMED, 1);
    int dimmed = 0;
    GetCtrlAttribute(main_pnl(), MAIN_LOAD, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);

    // One refusal of each sort: a double for a control that holds an int, a control that belongs
    // to another panel, and a handle that names no panel. The value, the control and the panel
    // each have their own error code.
    EXPECT_EQ(SetCtrlVal(main_pnl(), MAIN_TRANS_X, 1.5), UI_ERR_TYPE);
    EXPECT_EQ(SetCtrlVal(main_pnl(), NODE_FX, 1.0), UI_ERR_CONTROL);
    EXPECT_EQ(SetCtrlVal(99, MAIN_ZOOM, 1.0), UI_ERR_PANEL);
    // Exactly three also shows that none of the accepted calls above was counted as bad.
    EXPECT_EQ(headless_bad_calls(), 3);
    ui_reset_panels(); // the three bad calls above were meant
    ASSERT_EQ(init_panels(), 1);
}

TEST_F(ui_layer, list_rows_keep_labels_values_and_the_current_row) {
    const int p = main_pnl();
    // Index -1 appends. The escape sequence inside the label is column formatting that the list
    // stores as plain text and gives back unchanged.
    InsertListItem(p, MAIN_MODE_LIST, -1, "Nr. 1:\033p40lfirst", 0);
    InsertListItem(p, MAIN_MODE_LIST, -1, "Nr. 2:\033p40lsecond", 1);
    InsertListItem(p, MAIN_MODE_LIST, -1, "Nr. 3:\033p40lthird", 2);
    int idx = -9, val = -9, n = 0;
    // Nothing has chosen a row yet: the first insertion into an empty list made row 0 current, and
    // the later appends left it so.
    GetCtrlIndex(p, MAIN_MODE_LIST, &idx);
    EXPECT_EQ(idx, 0);
    SetCtrlIndex(p, MAIN_MODE_LIST, 2);
    // On a list, GetCtrlVal gives the value of the current row, not its label.
    GetCtrlVal(p, MAIN_MODE_LIST, &val);
    EXPECT_EQ(val, 2);
    // Both changes happen above the current row. Deleting row 1 brings "third" up to index 1, and
    // inserting at 1 pushes it down again, so the current index read afterwards is 2 and still
    // means the same row.
    DeleteListItem(p, MAIN_MODE_LIST, 1, 1);
    InsertListItem(p, MAIN_MODE_LIST, 1, "Nr. 2:\033p40lnew", 1);
    std::string label;
    GetLabelFromIndex(p, MAIN_MODE_LIST, 1, &label);
    EXPECT_EQ(label, "Nr. 2:\033p40lnew");
    GetCtrlIndex(p, MAIN_MODE_LIST, &idx);
    EXPECT_EQ(idx, 2);
    GetNumListItems(p, MAIN_MODE_LIST, &n);
    EXPECT_EQ(n, 3);
    ClearListCtrl(p, MAIN_MODE_LIST);
    GetCtrlIndex(p, MAIN_MODE_LIST, &idx);
    // An empty list has no current row, which is reported as -1 and not as 0.
    EXPECT_EQ(idx, -1);
}

// A filter shows part of the rows without touching them: the shown indices follow insertions
// and deletions, a replaced row keeps its place in the filter, a hidden row cannot be chosen
// by the user, emptying the list ends the filter; bad filters are refused.
TEST_F(ui_layer, a_list_filter_shows_rows_by_index_and_follows_the_rows) {
    const int p = main_pnl();
    // With the list undimmed, the -1 for row 2 below can only be due to the filter hiding that
    // row.
    SetCtrlAttribute(p, MAIN_MODE_LIST, ATTR_DIMMED, 0);
    for (int k = 0; k < 6; k++)
        InsertListItem(p, MAIN_MODE_LIST, -1, ("row " + std::to_string(k)).c_str(), k);
    // This points at the live control, so every later read through it sees the state after the
    // latest change.
    const ui_ctrl* c = headless_ctrl(p, MAIN_MODE_LIST);
    const std::vector<int> some = {1, 3, 4};
    ASSERT_EQ(SetListFilter(p, MAIN_MODE_LIST, &some), 0);
    EXPECT_EQ(c->rows.size(), 6u);
    EXPECT_EQ(user_select_row(p, MAIN_MODE_LIST, 2), -1) << "a hidden row";
    EXPECT_EQ(user_select_row(p, MAIN_MODE_LIST, 3), 0);
    EXPECT_EQ(c->current, 3);
    struct step {
        const char* what;
        std::function<void()> act;
        // The steps run in order on one list, so each expected set builds on the one before it.
        std::vector<int> shown;
    };
    // The filter starts as 1, 3, 4. Inserting at 2 moves 3 and 4 to 4 and 5 and shows the new row
    // too, giving 1, 2, 4, 5. Deleting rows 3 and 4 drops the shown 4 and moves 5 down to 3,
    // giving 1, 2, 3. A replacement moves nothing, so a shown row stays shown and a hidden one
    // stays hidden.
    const step steps[] = {
        {"insert before", [&] { InsertListItem(p, MAIN_MODE_LIST, 2, "new", 9); }, {1, 2, 4, 5}},
        {"delete two", [&] { DeleteListItem(p, MAIN_MODE_LIST, 3, 2); }, {1, 2, 3}},
        {"replace", [&] { ReplaceListItem(p, MAIN_MODE_LIST, 1, "again", 1); }, {1, 2, 3}},
        {"replace hidden", [&] { ReplaceListItem(p, MAIN_MODE_LIST, 0, "still", 0); }, {1, 2, 3}},
    };
    for (const step& s : steps) {
        s.act();
        EXPECT_TRUE(c->filtered) << s.what;
        EXPECT_EQ(c->shown, s.shown) << s.what;
    }
    EXPECT_EQ(c->rows[1].label, "again");
    // Five rows are left, indices 0 to 4. The four filters break one rule each: indices must
    // ascend, must not repeat, must not be negative and must lie below the number of rows.
    for (const std::vector<int>& bad : {std::vector<int>{2, 1}, {0, 0}, {-1}, {5}})
        EXPECT_EQ(SetListFilter(p, MAIN_MODE_LIST, &bad), UI_ERR_INDEX);
    EXPECT_EQ(c->shown, (std::vector<int>{1, 2, 3})) << "a refused filter changes nothing";
    // A null filter shows all rows again; it differs from an empty vector, which would be a filter
    // naming no rows.
    ASSERT_EQ(SetListFilter(p, MAIN_MODE_LIST, nullptr), 0);
    EXPECT_FALSE(c->filtered);
    // The filter is set again so that ClearListCtrl meets an active one and has to end it itself.
    ASSERT_EQ(SetListFilter(p, MAIN_MODE_LIST, &some), 0);
    ClearListCtrl(p, MAIN_MODE_LIST);
    EXPECT_FALSE(c->filtered);
    EXPECT_TRUE(c->shown.empty());
    // The tip of a row: kept with it, dropped when the row is replaced.
    InsertListItem(p, MAIN_MODE_LIST, -1, "tipped", 0);
    ASSERT_EQ(SetListItemTooltip(p, MAIN_MODE_LIST, 0, "Mode 1: bending"), 0);
    EXPECT_EQ(c->rows[0].tooltip, "Mode 1: bending");
    ReplaceListItem(p, MAIN_MODE_LIST, 0, "tipped", 0);
    EXPECT_EQ(c->rows[0].tooltip, "");
    // The list holds one row, so index 1 is the first one past the end.
    EXPECT_EQ(SetListItemTooltip(p, MAIN_MODE_LIST, 1, "none"), UI_ERR_INDEX);
    ui_reset_panels(); // the bad calls above were meant
    ASSERT_EQ(init_panels(), 1);
}

// A list that shows another list's rows holds none of its own: each reader sees the other's
// label cut to the given length ("" past its end), the row's index as its value, no tip; the
// first row is current, values and filters work on the rows shown, the rows follow the other
// list, operations on rows of its own are refused, and emptying it ends the sharing.
TEST_F(ui_layer, a_list_shows_another_lists_rows_in_place) {
    const int p = main_pnl(), r = model.res_pnl;
    // The values 7 and 8 differ from the row indices on purpose, so the loop below can tell
    // whether a shared row answers with its index or with the source's value.
    InsertListItem(p, MAIN_NODE_LIST, -1, "Node 1:\033p150lx: 1.0", 7);
    InsertListItem(p, MAIN_NODE_LIST, -1, "Node 22:", 8);
    SetListItemTooltip(p, MAIN_NODE_LIST, 0, "a tip of its own");
    // Three rows are shown although the source has two, and labels are cut at 8 characters.
    ASSERT_EQ(ShareListRows(r, RES_NODE_LIST, p, MAIN_NODE_LIST, 3, 8), 0);
    const ui_ctrl* c = headless_ctrl(r, RES_NODE_LIST);
    EXPECT_TRUE(c->rows.empty()) << "no label copied";
    int n = 0, idx = -9, val = -9;
    GetNumListItems(r, RES_NODE_LIST, &n);
    EXPECT_EQ(n, 3);
    GetCtrlIndex(r, RES_NODE_LIST, &idx);
    EXPECT_EQ(idx, 0);
    // The first label is cut after its 8th character, the escape itself; "Node 22:" has exactly 8
    // and stays whole; the third row lies past the end of the source and reads as empty.
    const char* want[] = {"Node 1:\033", "Node 22:", ""};
    for (int k = 0; k < 3; k++) {
        // Starting from "x" proves that the call overwrites the string even when the label is
        // empty.
        std::string label = "x";
        GetLabelFromIndex(r, RES_NODE_LIST, k, &label);
        EXPECT_EQ(label, want[k]) << k;
        GetValueFromIndex(r, RES_NODE_LIST, k, &val);
        EXPECT_EQ(val, k);
        EXPECT_EQ(ui_row_tooltip(*c, k), "");
    }
    // Since a shared row's value is its index, setting the value 2 makes row 2 current.
    ASSERT_EQ(SetCtrlVal(r, RES_NODE_LIST, 2), 0);
    GetCtrlVal(r, RES_NODE_LIST, &val);
    EXPECT_EQ(val, 2);
    SetCtrlAttribute(r, RES_NODE_LIST, ATTR_DIMMED, 0);
    const std::vector<int> some = {0, 2};
    ASSERT_EQ(SetListFilter(r, RES_NODE_LIST, &some), 0);
    EXPECT_EQ(user_select_row(r, RES_NODE_LIST, 1), -1) << "a hidden row";
    // The change is made in the source list only; the sharing list has to show it without being
    // told.
    ReplaceListItem(p, MAIN_NODE_LIST, 1, "Node 3:xyz", 8);
    std::string label;
    GetLabelFromIndex(r, RES_NODE_LIST, 1, &label);
    EXPECT_EQ(label, "Node 3:x") << "the other list's row as it is now, cut";
    list_labels view;
    // Each of these would need rows stored in the list itself, so all are refused while it shares,
    // reading its labels as a block included.
    EXPECT_EQ(InsertListItem(r, RES_NODE_LIST, -1, "own", 0), UI_ERR_INDEX);
    EXPECT_EQ(DeleteListItem(r, RES_NODE_LIST, 0, 1), UI_ERR_INDEX);
    EXPECT_EQ(ReplaceListItem(r, RES_NODE_LIST, 0, "own", 0), UI_ERR_INDEX);
    EXPECT_EQ(SetListItemTooltip(r, RES_NODE_LIST, 0, "tip"), UI_ERR_INDEX);
    EXPECT_EQ(GetListLabels(r, RES_NODE_LIST, &view), UI_ERR_INDEX);
    // Sharing goes one level deep: the source must hold rows of its own, so chains and cycles of
    // lists cannot arise.
    EXPECT_EQ(ShareListRows(p, MAIN_MODE_LIST, r, RES_NODE_LIST, 1, 5), UI_ERR_INDEX)
        << "rows shown from a list that shows another's";
    ClearListCtrl(r, RES_NODE_LIST);
    GetNumListItems(r, RES_NODE_LIST, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(InsertListItem(r, RES_NODE_LIST, -1, "own", 0), 0) << "its own rows again";
    ui_reset_panels(); // the bad calls above were meant
    ASSERT_EQ(init_panels(), 1);
}

TEST_F(ui_layer, graphs_record_plots_until_deleted) {
    const int p = main_pnl();
    double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    int h = PlotXY(p, MAIN_GRAPH, x, y, 3, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER, VAL_SOLID_SQUARE,
                   VAL_SOLID, 1, 0x000000);
    EXPECT_GT(h, 0);
    PlotPoint(p, MAIN_GRAPH, 2, 5, VAL_SOLID_SQUARE, 0xFF0000);
    // This line goes to another control, which is why the graph below counts two plots and not
    // three.
    PlotLine(p, MAIN_AXES, 40, 40, 70, 40, 0x000000);
    ui_ctrl* g = headless_ctrl(p, MAIN_GRAPH);
    ASSERT_EQ(g->plots.size(), 2u);
    EXPECT_EQ(g->plots[0].x, std::vector<double>({1, 2, 3}));
    EXPECT_EQ(g->plots[1].color, 0xFF0000);
    // Plot handle -1 deletes every plot of the one control named; the triad's line must survive
    // it.
    DeleteGraphPlot(p, MAIN_GRAPH, -1, 1);
    EXPECT_TRUE(g->plots.empty());
    EXPECT_EQ(headless_ctrl(p, MAIN_AXES)->plots.size(), 1u);
}

// Without keeping points (the batch command), a point set keeps only how many it has: the same
// handles, the same checks of its shading's counts, nothing of its points or shading held.
TEST_F(ui_layer, a_backend_that_keeps_no_points_keeps_only_their_count) {
    const int p = main_pnl();
    double x[3] = {1, 2, 3}, y[3] = {4, 5, 6}, depth[3] = {0, 0.5, 1};
    const int colors[3] = {1, 2, 3};
    const std::string names[3] = {"a", "b", "c"};
    for (const bool keep : {true, false}) {
        // Set before plotting, because it decides what is stored when the points arrive.
        headless_keep_plot_points(keep);
        // Removes the previous pass's plot, so that plots.at(0) below is the one made in this
        // pass.
        DeleteGraphPlot(p, MAIN_GRAPH, -1, 1);
        const int h = PlotXY(p, MAIN_GRAPH, x, y, 3, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
                             VAL_SOLID_SQUARE, VAL_SOLID, 1, 0x000000);
        ASSERT_GT(h, 0) << keep;
        EXPECT_EQ(SetPlotPointDepth(p, MAIN_GRAPH, h, depth, 3), 0) << keep;
        EXPECT_EQ(SetPlotPointColors(p, MAIN_GRAPH, h, colors, 3), 0) << keep;
        EXPECT_EQ(SetPlotPointNames(p, MAIN_GRAPH, h, names, 3), 0) << keep;
        // Two depths for three points are refused in both modes. Without the points there is no x
        // to measure, so the check has to use the stored count.
        EXPECT_EQ(SetPlotPointDepth(p, MAIN_GRAPH, h, depth, 2), UI_ERR_TYPE) << keep;
        const plot_rec& r = headless_ctrl(p, MAIN_GRAPH)->plots.at(0);
        EXPECT_EQ(r.points, 3) << keep;
        EXPECT_EQ(r.x, keep ? std::vector<double>(x, x + 3) : std::vector<double>()) << keep;
        EXPECT_EQ(r.y.size(), keep ? 3u : 0u) << keep;
        EXPECT_EQ(r.depth.size(), keep ? 3u : 0u) << keep;
        EXPECT_EQ(r.colors.size(), keep ? 3u : 0u) << keep;
        EXPECT_EQ(r.names.size(), keep ? 3u : 0u) << keep;
    }
    // The setting is put back because other tests read the points of the plots they make.
    headless_keep_plot_points(true);
    ui_reset_panels(); // the bad calls above were meant
    ASSERT_EQ(init_panels(), 1);
}

TEST_F(ui_layer, popups_and_file_dialogs_are_scripted_and_recorded) {
    MessagePopup("VELMORA: ERROR", "Cannot open selected file");
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text, "Cannot open selected file");
    // Answers are used up in order, one per dialog; an empty one stands for a cancelled dialog.
    headless_answer_files({"/tmp/a.SID_FEM", ""});
    std::string path;
    EXPECT_NE(FileSelectPopup("", "*.SID_FEM", "", "VELMORA", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              0);
    EXPECT_EQ(path, "/tmp/a.SID_FEM");
    EXPECT_EQ(FileSelectPopup("", "*.MPF", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path), 0);
    // No answer is left for this third dialog, and it counts as cancelled too instead of waiting
    // for input.
    EXPECT_EQ(FileSelectPopup("", "*.MPF", "", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path), 0);
    // Cancelled dialogs are recorded as well, so all three requests are there.
    ASSERT_EQ(headless_file_requests().size(), 3u);
    EXPECT_EQ(headless_file_requests()[0].file_spec, "*.SID_FEM");
    EXPECT_EQ(headless_file_requests()[1].button_label, VAL_SAVE_BUTTON);
}

int count_commit(int, int, int event, void*, int, int) {
    last_event = event;
    if (event == EVENT_COMMIT)
        commits++;
    return 0;
}

TEST_F(ui_layer, user_input_fires_callbacks_only_on_usable_controls) {
    // MAIN_LOAD is usable at start, MAIN_COMPUTE is dimmed until a model is loaded.
    EXPECT_EQ(user_can_act(main_pnl(), MAIN_LOAD), true);
    EXPECT_EQ(user_can_act(main_pnl(), MAIN_COMPUTE), false);
    EXPECT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), -1);
    // Dimming the panel makes MAIN_LOAD unusable although the control's own attribute is
    // untouched, and undimming the panel is enough to bring it back.
    SetPanelAttribute(main_pnl(), ATTR_DIMMED, 1);
    EXPECT_EQ(user_can_act(main_pnl(), MAIN_LOAD), false);
    SetPanelAttribute(main_pnl(), ATTR_DIMMED, 0);
    EXPECT_EQ(user_can_act(model.node_pnl, NODE_DONE), false); // hidden
    // a numeric entry is held inside the control's range, as a spin box holds it
    SetCtrlAttribute(main_pnl(), MAIN_SPEED, ATTR_DIMMED, 0);
    // Zero lies below the control's minimum, yet the entry is accepted and raised to the range
    // instead of being refused. SetCtrlVal, in contrast, can write such a value.
    EXPECT_EQ(user_set_value(main_pnl(), MAIN_SPEED, 0.0), 0);
    double v = 0;
    GetCtrlVal(main_pnl(), MAIN_SPEED, &v);
    EXPECT_GT(v, 0.0);
    (void)count_commit;
}

TEST_F(ui_layer, events_run_one_per_pass_and_delays_are_recorded) {
    int ran = 0;
    headless_post([&] { ran++; });
    headless_post([&] { ran += 10; });
    // One pass takes one posted action, the oldest. Had both run, ran would be 11 already.
    ProcessSystemEvents();
    EXPECT_EQ(ran, 1);
    Delay(0.02);
    EXPECT_EQ(headless_delays(), std::vector<double>({0.02}));
    // Queued behind the action that adds 10, so the loop has to run that one first; the final 11
    // shows that it did, and 7 is the status handed to QuitUserInterface.
    headless_post([&] { QuitUserInterface(7); });
    EXPECT_EQ(RunUserInterface(), 7);
    EXPECT_EQ(ran, 11);
}

TEST(ui_strings, find_pattern_and_string_length) {
    EXPECT_EQ(FindPattern("Node 12:abc", 0, -1, ":", 1, 0), 7);
    EXPECT_EQ(FindPattern("abc", 0, -1, "x", 1, 0), -1);
    // With the case flag at 0 a small x matches the capital one at index 1.
    EXPECT_EQ(FindPattern("aXa", 0, -1, "x", 0, 0), 1);
    // The last argument searches from the right: of the colons at 1 and 3 the later one is found.
    EXPECT_EQ(FindPattern("a:b:c", 0, -1, ":", 1, 1), 3);
    // A pattern longer than the text must give -1 and not read past the text's end.
    EXPECT_EQ(FindPattern("ab", 0, -1, "abc", 1, 0), -1);
    EXPECT_EQ(StringLength("VIEW 4"), 6);
}

TEST_F(ui_layer, exit_ends_the_process_at_once_with_its_status) {
    // The exit is run in a child process, so the test program itself goes on and can check the
    // status.
    EXPECT_EXIT(ExitProcess(1), ::testing::ExitedWithCode(1), "");
}

// The ui layer depends on no command: its sources include only its own headers and the chart
// painter that the Qt backend draws charts with (the application binds the commands).
TEST(ui_sources, include_no_command_module) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& e :
         fs::recursive_directory_iterator(source_dir() + "/src/ui")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc"))
            continue;
        files++;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            // Only quoted includes are looked at; system and library headers in angle brackets are
            // free.
            const size_t at = line.find("#include \"");
            if (at == std::string::npos)
                continue;
            // The searched text is 10 characters long, so the header's path starts right behind
            // the opening quote. Calling rfind with position 0 then tests whether the path begins
            // with an allowed directory.
            const std::string header = line.substr(at + 10);
            EXPECT_TRUE(header.rfind("ui/", 0) == 0 || header.rfind("chart/qt/", 0) == 0)
                << e.path().string() << ": " << line;
        }
    }
    // Guards against a scan that finds next to nothing and would pass without having checked
    // anything.
    EXPECT_GT(files, 20);
}

} // namespace
