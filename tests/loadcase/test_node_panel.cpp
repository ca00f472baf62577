// The node list and the node panel as a user drives them: selecting a row marks the node, a
// right click opens the panel for the selected node over the dimmed main panel, done stores the
// held degrees of freedom and loads and rebuilds the row, cancel and reset change only what
// they should.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "test_support.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct test_node {
    const char* name;
    double x, y, z;
};

// The reader's row for a node: "Node <name>:" and the position part.
std::string reader_row(const char* name, double x, double y, double z) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "Node %s:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E",
                  name, x, y, z);
    return buf;
}

class node_panel : public ui_test {
  protected:
    // Nodes 0..3: "12" at (1, 2, 3), a name holding ':', a 20-character name, a plain one.
    void SetUp() override {
        ui_test::SetUp();
        load({{"12", 1, 2, 3},
              {"a:b", -4.5, 0, 1e-3},
              {"ABCDEFGHIJKLMNOPQRST", 0, 0, 0},
              {"7", 10, 20, 30}});
    }

    // A loaded model in memory, as the reader leaves it: tables, positions, graph coordinates,
    // the node rows, and the model-dependent controls usable.
    void load(const std::vector<test_node>& nodes) {
        model.nodes_a = static_cast<int>(nodes.size()) + 1;
        model.modes_a = 1;
        ASSERT_EQ(alloc_model_tables(), 1);
        for (size_t k = 0; k < nodes.size(); k++) {
            const test_node& n = nodes[k];
            model.pos_nodes[0][k] = n.x;
            model.pos_nodes[1][k] = n.y;
            model.pos_nodes[2][k] = n.z;
            model.plot_nodes[0][k] = 100.0 + 10.0 * k; // distinct graph places
            model.plot_nodes[1][k] = 50.0 + 5.0 * k;
            InsertListItem(main_pnl(), MAIN_NODE_LIST, -1,
                           reader_row(n.name, n.x, n.y, n.z).c_str(), static_cast<int>(k));
            model.name_nodes.push_back(n.name);
        }
        SetCtrlAttribute(main_pnl(), MAIN_NODE_LIST, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_NODE_FILTER, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_SET_ACC, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0); // as after a computation
    }

    std::string row(int k) {
        std::string label;
        GetLabelFromIndex(main_pnl(), MAIN_NODE_LIST, k, &label);
        return label;
    }

    // Selects row k and opens the panel, as the user's click and right click do.
    void open(int k) {
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, k), 0);
        ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
        ASSERT_TRUE(headless_panel(model.node_pnl)->visible);
    }

    int shown_int(int ctrl) {
        int v = -1;
        GetCtrlVal(model.node_pnl, ctrl, &v);
        return v;
    }
    double shown_double(int ctrl) {
        double v = -1;
        GetCtrlVal(model.node_pnl, ctrl, &v);
        return v;
    }
    std::string shown_name() {
        std::string s;
        GetCtrlVal(model.node_pnl, NODE_NAME, &s);
        return s;
    }

    // The main panel is usable and active again and the node panel hidden.
    void expect_closed() {
        EXPECT_FALSE(headless_panel(model.node_pnl)->visible);
        EXPECT_FALSE(headless_panel(main_pnl())->dimmed);
        EXPECT_EQ(headless_active_panel(), main_pnl());
    }
};

const std::string blanks11(11, ' '); // opens the load list

const int check_boxes[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};
const int numerics[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};

struct row_case {
    const char* what;
    int node;
    std::vector<int> held;                     // indices 0..5 (TX..RZ) ticked
    std::vector<std::pair<int, double>> loads; // (index 0..5, value), in entry order
    std::string expected_title;                // the row's text through its ':'
    std::string expected_tail;                 // after the position part
};

TEST_F(node_panel, done_rebuilds_the_row_from_title_position_holds_and_loads) {
    const std::vector<row_case> cases = {
        {"nothing held, no load", 0, {}, {}, "Node 12:", ""},
        {"loads only", 3, {}, {{0, 1.5}, {4, -2.0}}, "Node 7:", blanks11 + "  FX=1.5  LY=-2.0"},
        {"holds only", 3, {1, 3}, {}, "Node 7:", "\033p480l  TY  RX"},
        {"holds and a load",
         0,
         {0, 2},
         {{1, -250.0}},
         "Node 12:",
         "\033p480l  TX  TZ" + blanks11 + "  FY=-250.0"},
        {"a small load prints as -0.0", 0, {}, {{0, -0.04}}, "Node 12:", blanks11 + "  FX=-0.0"},
        {"a large load is not cut",
         0,
         {},
         {{2, 1e12}},
         "Node 12:",
         blanks11 + "  FZ=1000000000000.0"},
        {"loads listed FX..LZ whatever the entry order",
         3,
         {5, 0},
         {{5, 6.0}, {3, 4.0}, {0, 1.0}, {2, 3.0}, {1, 2.0}, {4, 5.0}},
         "Node 7:",
         "\033p480l  TX  RZ" + blanks11 + "  FX=1.0  FY=2.0  FZ=3.0  LX=4.0  LY=5.0  LZ=6.0"},
        {"a name holding ':' is cut at it", 1, {}, {{0, 1.0}}, "Node a:", blanks11 + "  FX=1.0"},
        {"a long title stays whole in the row",
         2,
         {2},
         {},
         "Node ABCDEFGHIJKLMNOPQRST:",
         "\033p480l  TZ"},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.node);
        user_commit(model.node_pnl, NODE_RESET);
        for (int j : c.held)
            ASSERT_EQ(user_set_value(model.node_pnl, check_boxes[j], 1), 0);
        for (const auto& load : c.loads)
            ASSERT_EQ(user_set_value(model.node_pnl, numerics[load.first], load.second), 0);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        const int k = c.node;
        char pos[200];
        std::snprintf(pos, sizeof pos, "\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E",
                      model.pos_nodes[0][k], model.pos_nodes[1][k], model.pos_nodes[2][k]);
        EXPECT_EQ(row(k), c.expected_title + pos + c.expected_tail);
        for (int j = 0; j < 6; j++) {
            bool held = false;
            for (int h : c.held)
                held = held || h == j;
            EXPECT_EQ(model.v_constr[k][j], held ? 1 : 0) << j;
            double load = 0.0;
            for (const auto& l : c.loads)
                if (l.first == j)
                    load = l.second;
            EXPECT_EQ(model.v_force[k][j], load) << j; // stored as entered, -0.04 included
        }
        expect_closed();
    }
    int n = 0;
    GetNumListItems(main_pnl(), MAIN_NODE_LIST, &n);
    EXPECT_EQ(n, 4);
}

TEST_F(node_panel, node_12_held_in_tx_and_tz_with_fy_minus_250_gets_the_documented_row) {
    open(0);
    user_set_value(model.node_pnl, NODE_TX, 1);
    user_set_value(model.node_pnl, NODE_TZ, 1);
    user_set_value(model.node_pnl, NODE_FY, -250.0);
    user_commit(model.node_pnl, NODE_DONE);
    EXPECT_EQ(row(0), "Node 12:\033p150lx: 1.000000E+00\033p260ly: 2.000000E+00\033p370lz: "
                      "3.000000E+00\033p480l  TX  TZ             FY=-250.0");
}

TEST_F(node_panel, an_unchanged_node_gets_back_exactly_the_row_the_reader_wrote) {
    for (int k = 0; k < 4; k++) {
        if (k == 1)
            continue; // its name holds ':', so its row is cut there
        const std::string before = row(k);
        const int none[6] = {0, 0, 0, 0, 0, 0};
        const double zero[6] = {0, 0, 0, 0, 0, 0};
        EXPECT_EQ(node_row_text(before, model.pos_nodes[0][k], model.pos_nodes[1][k],
                                model.pos_nodes[2][k], none, zero),
                  before);
        open(k);
        user_commit(model.node_pnl, NODE_DONE);
        EXPECT_EQ(row(k), before);
    }
}

TEST_F(node_panel, loads_of_any_size_are_printed_whole) {
    // 1e300 cannot be typed into the panel's numeric, but a program can set it there.
    open(0);
    SetCtrlVal(model.node_pnl, NODE_LZ, -1e300);
    user_commit(model.node_pnl, NODE_DONE);
    const std::string r = row(0);
    const size_t at = r.find("  LZ=");
    ASSERT_NE(at, std::string::npos) << r;
    const std::string value = r.substr(at + 5);
    EXPECT_EQ(value.size(), 1 + 301 + 2u); // sign, 301 digits, ".0"
    EXPECT_EQ(value.substr(value.size() - 2), ".0");
    EXPECT_EQ(std::strtod(value.c_str(), nullptr), -1e300);
    EXPECT_EQ(model.v_force[0][5], -1e300);
}

TEST_F(node_panel, rows_are_printed_in_the_c_locale_whatever_the_process_locale) {
    const std::string locale_name = comma_locale();
    if (locale_name.empty() || !std::setlocale(LC_NUMERIC, locale_name.c_str()))
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef de_DE failed)";
    const int none[6] = {0, 0, 0, 0, 0, 0};
    const double force[6] = {2.5, 0, 0, 0, 0, 0};
    const std::string text = node_row_text("Node 1:", 0.5, 0, 0, none, force);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(text.find("x: 5.000000E-01"), std::string::npos) << text;
    EXPECT_NE(text.find("FX=2.5"), std::string::npos) << text;
}

// The nodes whose graph places a point set of `style` marks (the structure's plots of
// display_view; the legend's single points are not node marks).
std::vector<int> marked_nodes(const std::vector<plot_rec>& plots, int style) {
    std::vector<int> nodes;
    for (const plot_rec& p : plots)
        if (p.kind == PLOT_XY && p.point_style == style)
            for (size_t i = 0; i < p.x.size(); i++)
                for (int k = 0; k < model.nodes_a - 1; k++)
                    if (model.plot_nodes[0][k] == p.x[i] && model.plot_nodes[1][k] == p.y[i])
                        nodes.push_back(k);
    return nodes;
}

TEST_F(node_panel, selecting_a_row_redraws_with_the_new_node_red_and_larger) {
    ui_ctrl* graph = headless_ctrl(main_pnl(), MAIN_GRAPH);
    graph->plots.clear();
    ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 2), 0);
    EXPECT_EQ(model.selected_node, 2);
    // Every node black, the selection red in the larger marker, the origin hollow white.
    ASSERT_EQ(graph->plots.size(), 3u);
    EXPECT_EQ(graph->plots[0].x, model.plot_nodes[0]);
    EXPECT_EQ(graph->plots[0].color, 0x000000);
    EXPECT_EQ(graph->plots[0].point_style, VAL_SOLID_SQUARE);
    const plot_rec& red = graph->plots[1];
    EXPECT_EQ(red.point_style, VAL_BIG_SOLID_SQUARE);
    EXPECT_EQ(red.color, 0xFF0000);
    EXPECT_EQ(red.x, std::vector<double>({120.0}));
    EXPECT_EQ(red.y, std::vector<double>({60.0}));
    EXPECT_EQ(marked_nodes(graph->plots, VAL_BIG_SOLID_SQUARE), std::vector<int>({2}));

    // Done redraws once more, with the node still selected.
    user_right_click(main_pnl(), MAIN_NODE_LIST);
    user_commit(model.node_pnl, NODE_DONE);
    ASSERT_EQ(graph->plots.size(), 3u) << "no plot piles up";
    EXPECT_EQ(marked_nodes(graph->plots, VAL_BIG_SOLID_SQUARE), std::vector<int>({2}));
    EXPECT_EQ(model.selected_node, 2);
}

// DONE redraws the case's markers: a triangle at each node that holds a degree of freedom, a
// circle at each loaded one, and a legend while there is either; RESET then DONE takes a
// node's away.
TEST_F(node_panel, done_draws_a_marker_at_each_held_and_each_loaded_node) {
    struct step {
        int node;
        int hold;   // NODE_TX.. control to tick, or 0
        int load;   // NODE_FX.. control to set, or 0
        bool reset; // RESET first
        std::vector<int> held, loaded;
    };
    const step steps[] = {
        {1, NODE_TX, 0, false, {1}, {}},
        {3, 0, NODE_FZ, false, {1}, {3}},
        {1, NODE_RZ, NODE_LX, false, {1}, {1, 3}},
        {0, NODE_TY, NODE_FY, false, {0, 1}, {0, 1, 3}},
        {1, 0, 0, true, {0}, {0, 3}},
        {0, 0, 0, true, {}, {3}},
        {3, 0, 0, true, {}, {}},
    };
    const ui_ctrl* graph = headless_ctrl(main_pnl(), MAIN_GRAPH);
    for (const step& s : steps) {
        SCOPED_TRACE("node " + std::to_string(s.node));
        open(s.node);
        if (s.reset) {
            ASSERT_EQ(user_commit(model.node_pnl, NODE_RESET), 0);
        }
        if (s.hold) {
            ASSERT_EQ(user_set_value(model.node_pnl, s.hold, 1), 0);
        }
        if (s.load) {
            ASSERT_EQ(user_set_value(model.node_pnl, s.load, -5.0), 0);
        }
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        EXPECT_EQ(marked_nodes(graph->plots, VAL_EMPTY_TRIANGLE), s.held);
        EXPECT_EQ(marked_nodes(graph->plots, VAL_EMPTY_CIRCLE), s.loaded);
        EXPECT_EQ(marked_nodes(graph->plots, VAL_BIG_SOLID_SQUARE), std::vector<int>({s.node}));
        int legend = 0;
        for (const plot_rec& p : graph->plots)
            legend += p.kind == PLOT_TEXT && (p.text == "held" || p.text == "loaded");
        EXPECT_EQ(legend, s.held.empty() && s.loaded.empty() ? 0 : 2);
    }
}

// The names that a filter text finds: anywhere in the name, ASCII letters without their case,
// every other byte as it is.
TEST(node_filter, finds_names_that_contain_the_text_whatever_the_case_of_its_letters) {
    const std::vector<std::string> names = {
        "12", "a:b", "ABCDEFGHIJKLMNOPQRST", "7", "Grid_12b", "\xC9tai 3", "\xE9tai 4"};
    struct row {
        const char* text;
        std::vector<int> found;
    };
    for (const row& r :
         {row{"", {0, 1, 2, 3, 4, 5, 6}}, row{"1", {0, 4}}, row{"12B", {4}}, row{"abc", {2}},
          row{"rSt", {2}}, row{":", {1}}, row{"B", {1, 2, 4}}, row{"zz", {}}, row{"\xE9", {6}},
          row{"tai ", {5, 6}}, row{"ABCDEFGHIJKLMNOPQRSTU", {}}})
        EXPECT_EQ(node_filter_rows(names, r.text), r.found) << r.text;
}

// Typing in the filter field narrows the node list to the names that hold the text; the rows,
// their indices and the selection stay; a click, a double click and DONE on a shown row act on
// its own node and the row stays shown; a hidden row cannot be chosen; an empty field shows
// every node again, and so does a new model.
TEST_F(node_panel, the_filter_field_lists_the_nodes_whose_names_hold_the_text) {
    const int m = main_pnl();
    const ui_ctrl* list = headless_ctrl(m, MAIN_NODE_LIST);
    const list_rows rows_before = list->rows;
    ASSERT_EQ(user_set_text(m, MAIN_NODE_FILTER, "B"), 0);
    EXPECT_TRUE(list->filtered);
    EXPECT_EQ(list->shown, std::vector<int>({1, 2}));
    ASSERT_EQ(list->rows.size(), rows_before.size());
    for (size_t k = 0; k < rows_before.size(); k++)
        EXPECT_EQ(list->rows[k].label, rows_before[k].label) << "rows stay as they are";
    EXPECT_EQ(user_select_row(m, MAIN_NODE_LIST, 3), -1) << "node 3 is not shown";
    ASSERT_EQ(user_select_row(m, MAIN_NODE_LIST, 2), 0);
    EXPECT_EQ(model.selected_node, 2);

    // A double click on the other shown row opens that node's panel.
    ASSERT_EQ(user_double_click_row(m, MAIN_NODE_LIST, 1), 0);
    EXPECT_EQ(model.selected_node, 1);
    ASSERT_TRUE(headless_panel(model.node_pnl)->visible);
    std::string title;
    GetCtrlVal(model.node_pnl, NODE_NAME, &title);
    EXPECT_EQ(title, node_title(row(1))) << "the panel names node 1";
    ASSERT_EQ(user_set_value(model.node_pnl, NODE_TZ, 1), 0);
    ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
    EXPECT_EQ(model.v_constr[1][2], 1);
    EXPECT_EQ(list->shown, std::vector<int>({1, 2})) << "the node changed stays shown";
    EXPECT_NE(row(1).find("TZ"), std::string::npos) << row(1);
    EXPECT_EQ(user_double_click_row(m, MAIN_NODE_LIST, 0), -1) << "node 0 is not shown";
    EXPECT_FALSE(headless_panel(model.node_pnl)->visible);

    ASSERT_EQ(user_set_text(m, MAIN_NODE_FILTER, "zz"), 0);
    EXPECT_TRUE(list->shown.empty());
    EXPECT_EQ(model.selected_node, 1) << "the selection stays while its row is hidden";
    EXPECT_EQ(user_right_click(m, MAIN_NODE_LIST), -1) << "no panel for a node not shown";
    EXPECT_FALSE(headless_panel(model.node_pnl)->visible);
    ASSERT_EQ(user_set_text(m, MAIN_NODE_FILTER, ""), 0);
    EXPECT_FALSE(list->filtered);

    // A new model empties the field and lists every node.
    ASSERT_EQ(user_set_text(m, MAIN_NODE_FILTER, "7"), 0);
    dim_res_ctrls(2);
    std::string field = "x";
    GetCtrlVal(m, MAIN_NODE_FILTER, &field);
    EXPECT_EQ(field, "");
    EXPECT_FALSE(list->filtered);
}

TEST_F(node_panel, right_click_opens_the_selected_node_as_a_modal_dialog) {
    model.v_force[0][1] = -250.0;
    model.v_force[0][3] = 0.5;
    model.v_constr[0][0] = 1;
    model.v_constr[0][5] = 1;
    // Before any selection the panel opens for node 0.
    ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
    EXPECT_TRUE(headless_panel(model.node_pnl)->visible);
    EXPECT_EQ(shown_name(), "Node 12");
    const double forces[6] = {0, -250.0, 0, 0.5, 0, 0};
    const int holds[6] = {1, 0, 0, 0, 0, 1};
    for (int j = 0; j < 6; j++) {
        EXPECT_EQ(shown_double(numerics[j]), forces[j]) << j;
        EXPECT_EQ(shown_int(check_boxes[j]), holds[j]) << j;
    }
    EXPECT_TRUE(headless_panel(main_pnl())->dimmed);
    EXPECT_EQ(headless_panel(model.node_pnl)->focus, NODE_FOCUS);
    EXPECT_EQ(headless_active_panel(), model.node_pnl);
    int dimmed = 0;
    GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    // The dimmed main panel takes no input while the dialog is open.
    EXPECT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 3), -1);
    EXPECT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), -1);
    EXPECT_EQ(model.selected_node, 0);
    ASSERT_EQ(user_commit(model.node_pnl, NODE_CANCEL), 0);
    expect_closed();
    GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1); // results stay out of reach until the next computation
    EXPECT_TRUE(user_can_act(main_pnl(), MAIN_NODE_LIST));
}

TEST_F(node_panel, the_panel_opens_for_the_selected_node_whichever_row_was_clicked) {
    user_select_row(main_pnl(), MAIN_NODE_LIST, 3);
    // The highlight moves without a selection event (as a right click may move it).
    SetCtrlIndex(main_pnl(), MAIN_NODE_LIST, 1);
    user_right_click(main_pnl(), MAIN_NODE_LIST);
    EXPECT_EQ(shown_name(), "Node 7");
}

TEST_F(node_panel, titles_are_cut_at_the_first_colon_and_at_twenty_characters) {
    open(1);
    EXPECT_EQ(shown_name(), "Node a");
    user_commit(model.node_pnl, NODE_CANCEL);
    open(2);
    EXPECT_EQ(shown_name(), "Node ABCDEFGHIJKLMNO");
    user_commit(model.node_pnl, NODE_CANCEL);
    EXPECT_EQ(node_title("no colon at all"), "no colon at all");
    EXPECT_EQ(node_title(""), "");
}

TEST_F(node_panel, done_replaces_the_row_in_place_and_keeps_it_current) {
    open(1);
    user_set_value(model.node_pnl, NODE_TY, 1);
    user_commit(model.node_pnl, NODE_DONE);
    int n = 0, current = -1, value = -1;
    GetNumListItems(main_pnl(), MAIN_NODE_LIST, &n);
    GetCtrlIndex(main_pnl(), MAIN_NODE_LIST, &current);
    GetValueFromIndex(main_pnl(), MAIN_NODE_LIST, 1, &value);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(model.selected_node, 1);
    EXPECT_EQ(row(0).rfind("Node 12:", 0), 0u);
    EXPECT_EQ(row(2).rfind("Node ABCDEFGHIJKLMNOPQRST:", 0), 0u);
    for (int k = 0; k < 4; k++) {
        GetValueFromIndex(main_pnl(), MAIN_NODE_LIST, k, &value);
        EXPECT_EQ(value, k);
    }
}

TEST_F(node_panel, reset_changes_the_panel_only_until_done) {
    open(3);
    user_set_value(model.node_pnl, NODE_RX, 1);
    user_set_value(model.node_pnl, NODE_FZ, 12.5);
    user_commit(model.node_pnl, NODE_DONE);
    const std::string held_row = row(3);

    // Reset, then cancel: the node keeps its values and its row.
    open(3);
    EXPECT_EQ(shown_int(NODE_RX), 1);
    EXPECT_EQ(shown_double(NODE_FZ), 12.5);
    ASSERT_EQ(user_commit(model.node_pnl, NODE_RESET), 0);
    for (int j = 0; j < 6; j++) {
        EXPECT_EQ(shown_int(check_boxes[j]), 0);
        EXPECT_EQ(shown_double(numerics[j]), 0.0);
    }
    EXPECT_TRUE(headless_panel(model.node_pnl)->visible);
    EXPECT_EQ(model.v_constr[3][3], 1);
    EXPECT_EQ(model.v_force[3][2], 12.5);
    user_commit(model.node_pnl, NODE_CANCEL);
    EXPECT_EQ(model.v_constr[3][3], 1);
    EXPECT_EQ(model.v_force[3][2], 12.5);
    EXPECT_EQ(row(3), held_row);
    expect_closed();

    // Reset, then done: nothing held, no load, the reader's row again.
    open(3);
    user_commit(model.node_pnl, NODE_RESET);
    user_commit(model.node_pnl, NODE_DONE);
    for (int j = 0; j < 6; j++) {
        EXPECT_EQ(model.v_constr[3][j], 0);
        EXPECT_EQ(model.v_force[3][j], 0.0);
    }
    EXPECT_EQ(row(3), reader_row("7", 10, 20, 30));
    expect_closed();
}

TEST_F(node_panel, a_zero_load_is_stored_as_zero_and_not_listed) {
    model.v_force[0][0] = 3.0;
    open(0);
    user_set_value(model.node_pnl, NODE_FX, 0.0);
    user_set_value(model.node_pnl, NODE_FY, -0.0);
    user_commit(model.node_pnl, NODE_DONE);
    EXPECT_EQ(model.v_force[0][0], 0.0);
    EXPECT_FALSE(std::signbit(model.v_force[0][1]));
    EXPECT_EQ(row(0), reader_row("12", 1, 2, 3));
}

TEST_F(node_panel, with_no_model_the_list_events_do_nothing) {
    // After a load with no model (list emptied), the list's events do nothing.
    free_memory();
    ClearListCtrl(main_pnl(), MAIN_NODE_LIST);
    click_node_list(main_pnl(), MAIN_NODE_LIST, EVENT_VAL_CHANGED, nullptr, 0, 0);
    click_node_list(main_pnl(), MAIN_NODE_LIST, EVENT_RIGHT_CLICK, nullptr, 0, 0);
    EXPECT_FALSE(headless_panel(model.node_pnl)->visible);
    EXPECT_FALSE(headless_panel(main_pnl())->dimmed);
    EXPECT_TRUE(headless_ctrl(main_pnl(), MAIN_GRAPH)->plots.empty());
    EXPECT_EQ(model.selected_node, 0);
}

} // namespace

namespace {

// A body loaded as the user loads it: the rows the reader wrote come back unchanged from done
// with nothing entered, and grow by exactly the held degree of freedom and the load.
void check_loaded_body(const std::string& path) {
    SCOPED_TRACE(path);
    headless_answer_files({path});
    ASSERT_EQ(user_commit(model.main_pnl, MAIN_LOAD), 0);
    ASSERT_EQ(model.memory_flag, 1);
    int rows = 0;
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &rows);
    ASSERT_EQ(rows, model.nodes_a - 1);
    for (int k : {0, rows / 2, rows - 1}) {
        std::string before;
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &before);
        ASSERT_EQ(user_select_row(model.main_pnl, MAIN_NODE_LIST, k), 0);
        ASSERT_EQ(user_right_click(model.main_pnl, MAIN_NODE_LIST), 0);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        std::string after;
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &after);
        // A name holding ':' is cut there; every other row comes back as it was.
        const bool plain_name = before.find(':') == before.rfind(':', before.find("\033p150l"));
        if (plain_name) {
            EXPECT_EQ(after, before) << k;
        }
        ASSERT_EQ(user_right_click(model.main_pnl, MAIN_NODE_LIST), 0);
        user_set_value(model.node_pnl, NODE_TX, 1);
        user_set_value(model.node_pnl, NODE_FZ, -9.81);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &after);
        EXPECT_EQ(after, before + "\033p480l  TX" + blanks11 + "  FZ=-9.8") << k;
        EXPECT_EQ(model.v_constr[k][0], 1);
        EXPECT_EQ(model.v_force[k][2], -9.81);
    }
}

class loaded_body : public ui_test {};

TEST_F(loaded_body, rows_of_a_loaded_example_body_are_rebuilt_exactly) {
    check_loaded_body(source_dir() + "/examples/lattice_boom.SID_FEM");
}

TEST_F(loaded_body, rows_of_sample_bodies_from_other_tools_are_rebuilt_exactly) {
    if (samples_dir().empty())
        GTEST_SKIP() << "no samples folder";
    for (const char* name : {"balken1m.SID_FEM", "cartopPragV32.SID_FEM"})
        check_loaded_body(samples_dir() + "/" + name);
}

} // namespace
