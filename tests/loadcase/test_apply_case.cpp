// Applying a load case without panels: a case applied by apply_load_case leaves the same rows,
// v_constr, v_force, v_acc, indicators and selection as the same case entered by hand through
// the node and motion panels, on the example body and the samples; neither panel is ever
// shown, and the structure is redrawn once, with the same markers of held and loaded nodes.
#include "loadcase/loadcase.h"
#include "test_support.h"

#include <tuple>
#include <vector>

namespace {

// Forwards to the headless backend and counts what a user would see: a panel shown, and the
// structure graph cleared for a new picture.
class counting_backend final : public forwarding_backend {
  public:
    int panels_shown = 0, graph_clears = 0;
    void panel_changed(ui_panel& p, change_kind w) override {
        if (w == CH_VISIBLE && p.visible)
            panels_shown++;
        forwarding_backend::panel_changed(p, w);
    }
    void ctrl_changed(ui_panel& p, ui_ctrl& c, change_kind w) override {
        if (w == CH_PLOTS && c.def->id == MAIN_GRAPH && c.plots.empty())
            graph_clears++;
        forwarding_backend::ctrl_changed(p, c, w);
    }
};

const int hold_ctrls[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};
const int load_ctrls[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};
const int acc_ctrls[9] = {ACC_DD_X,     ACC_DD_Y,    ACC_DD_Z,   ACC_DD_ALPHA, ACC_DD_BETA,
                          ACC_DD_GAMMA, ACC_D_ALPHA, ACC_D_BETA, ACC_D_GAMMA};
const int indicators[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,   MAIN_DD_ALPHA, MAIN_DD_BETA,
                           MAIN_DD_GAMMA, MAIN_D_ALPHA, MAIN_D_BETA, MAIN_D_GAMMA};

// What a user sees of a load case.
struct case_state {
    std::vector<std::string> rows;
    node_rows_c v_constr;
    node_rows_d v_force;
    std::vector<double> v_acc, shown;
    int selected_node = -1, current = -1;
};

case_state state_now() {
    case_state s;
    int n = 0;
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &n);
    for (int k = 0; k < n; k++) {
        std::string label;
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
        s.rows.push_back(label);
    }
    s.v_constr = model.v_constr;
    s.v_force = model.v_force;
    s.v_acc.assign(model.v_acc, model.v_acc + 12);
    for (int id : indicators) {
        double v = 0;
        GetCtrlVal(model.main_pnl, id, &v);
        s.shown.push_back(v);
    }
    s.selected_node = model.selected_node;
    GetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, &s.current);
    return s;
}

// The structure graph as drawn now: each plot's kind, style, colour, points and text.
using drawn_plot = std::tuple<int, int, int, std::vector<double>, std::vector<double>, std::string>;
std::vector<drawn_plot> drawing() {
    std::vector<drawn_plot> d;
    for (const plot_rec& p : headless_ctrl(model.main_pnl, MAIN_GRAPH)->plots)
        d.emplace_back(p.kind, p.point_style, p.color, p.x, p.y, p.text);
    return d;
}

// The graph x of the nodes that a point set of `style` marks, and of those that hold (held) or
// carry a load (!held) by the model's tables.
std::vector<double> marked_x(int style) {
    for (const plot_rec& p : headless_ctrl(model.main_pnl, MAIN_GRAPH)->plots)
        if (p.kind == PLOT_XY && p.point_style == style)
            return p.x;
    return {};
}
std::vector<double> case_x(bool held) {
    std::vector<double> x;
    for (int k = 0; k < model.nodes_a - 1; k++) {
        bool on = false;
        for (int j = 0; j < 6; j++)
            on = on || (held ? model.v_constr[k][j] == 1 : model.v_force[k][j] != 0.0);
        if (on)
            x.push_back(model.plot_nodes[0][k]);
    }
    return x;
}

// Node k as a user enters it: select its row, right click, set every box and field, done.
void enter_node(int k, const int hold[6], const double load[6]) {
    const int m = model.main_pnl, n = model.node_pnl;
    ASSERT_EQ(user_select_row(m, MAIN_NODE_LIST, k), 0);
    ASSERT_EQ(user_right_click(m, MAIN_NODE_LIST), 0);
    for (int j = 0; j < 6; j++) {
        ASSERT_EQ(user_set_value(n, hold_ctrls[j], hold[j]), 0);
        ASSERT_EQ(user_set_value(n, load_ctrls[j], load[j]), 0);
    }
    ASSERT_EQ(user_commit(n, NODE_DONE), 0);
}

class apply_case : public ui_test {
  protected:
    counting_backend counting;
    void TearDown() override {
        ui_set_backend(nullptr);
        ui_test::TearDown();
    }

    void load(const std::string& path) {
        headless_answer_files({path});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1) << path;
    }

    // Entries that the body holds before the case is opened: some cleared by the case, one
    // overwritten; and a selected node.
    void earlier_entries() {
        const int files = model.nodes_a - 1;
        const int hold[6] = {1, 0, 1, 0, 0, 0};
        const double load[6] = {0, 7.5, 0, 0, 0, -1.25};
        for (int k : {files - 1, files / 3, 1 % files})
            enter_node(k, hold, load);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), 0);
        ASSERT_EQ(user_set_value(model.acc_pnl, ACC_D_GAMMA, -4.0), 0);
        ASSERT_EQ(user_commit(model.acc_pnl, ACC_DONE), 0);
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, files / 2), 0);
    }

    // Every seventh node, with holds and loads that vary, signed angular velocities.
    load_case a_case() {
        load_case lc{};
        const double motion[9] = {0.5, -1.0, -9.81, 0.125, 0.0, 3.0, 2.0, -3.0, 0.75};
        for (int i = 0; i < 9; i++)
            lc.motion[i] = motion[i];
        const int files = model.nodes_a - 1;
        for (int k = 0; k < files; k += 7) {
            case_node_entry e{};
            e.node = k;
            for (int j = 0; j < 6; j++) {
                e.hold[j] = (k + j) % 3 == 0;
                e.load[j] = (k + 2 * j) % 4 == 0 ? 0.0 : (k % 11 - 5) * 12.5 + j;
            }
            lc.nodes.push_back(e);
        }
        if (files > 1)
            lc.nodes.push_back({files / 3, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}});
        return lc;
    }

    // The case as a user enters it by hand: every node it names or that holds something, in
    // the order of the list, then the motion, then the selected row again.
    void enter_by_hand(const load_case& lc) {
        const int files = model.nodes_a - 1;
        std::vector<const case_node_entry*> entry(files, nullptr);
        for (const case_node_entry& e : lc.nodes)
            entry[e.node] = &e;
        const int selected = model.selected_node;
        static const int no_hold[6] = {};
        static const double no_load[6] = {};
        for (int k = 0; k < files; k++) {
            bool held = false;
            for (int j = 0; j < 6; j++)
                held = held || model.v_constr[k][j] == 1 || model.v_force[k][j] != 0.0;
            if (entry[k] || held)
                enter_node(k, entry[k] ? entry[k]->hold : no_hold,
                           entry[k] ? entry[k]->load : no_load);
        }
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SET_ACC), 0);
        for (int i = 0; i < 9; i++)
            ASSERT_EQ(user_set_value(model.acc_pnl, acc_ctrls[i], lc.motion[i]), 0);
        ASSERT_EQ(user_commit(model.acc_pnl, ACC_DONE), 0);
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, selected), 0);
    }

    void check_body(const std::string& path) {
        SCOPED_TRACE(path);
        load(path);
        earlier_entries();
        const load_case lc = a_case();
        enter_by_hand(lc);
        const case_state by_hand = state_now();
        const std::vector<drawn_plot> drawn_by_hand = drawing();

        load(path);
        EXPECT_TRUE(marked_x(VAL_EMPTY_TRIANGLE).empty()) << "a new model holds nothing";
        EXPECT_TRUE(marked_x(VAL_EMPTY_CIRCLE).empty()) << "a new model carries nothing";
        earlier_entries();
        counting.panels_shown = counting.graph_clears = 0;
        ui_set_backend(&counting);
        apply_load_case(lc);
        ui_set_backend(nullptr);
        const case_state applied = state_now();

        EXPECT_EQ(applied.rows, by_hand.rows);
        EXPECT_EQ(applied.v_constr, by_hand.v_constr);
        EXPECT_EQ(applied.v_force, by_hand.v_force);
        EXPECT_EQ(applied.v_acc, by_hand.v_acc);
        EXPECT_EQ(applied.shown, by_hand.shown);
        EXPECT_EQ(applied.selected_node, by_hand.selected_node);
        EXPECT_EQ(applied.current, by_hand.current);
        EXPECT_EQ(counting.panels_shown, 0) << "a panel was shown while the case was applied";
        EXPECT_EQ(counting.graph_clears, 1) << "the structure is drawn once";
        // The same picture, with a marker at every held and every loaded node.
        EXPECT_TRUE(drawing() == drawn_by_hand);
        ASSERT_FALSE(case_x(true).empty());
        EXPECT_EQ(marked_x(VAL_EMPTY_TRIANGLE), case_x(true));
        EXPECT_EQ(marked_x(VAL_EMPTY_CIRCLE), case_x(false));
        EXPECT_FALSE(headless_panel(main_pnl())->dimmed);
        int dimmed = 0;
        GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 1);
    }
};

TEST_F(apply_case, the_example_body_gets_what_the_panels_would_give_without_a_panel_shown) {
    check_body(source_dir() + "/examples/lattice_boom.SID_FEM");
}

TEST_F(apply_case, sample_bodies_get_what_the_panels_would_give_without_a_panel_shown) {
    if (samples_dir().empty())
        GTEST_SKIP() << "no samples folder";
    for (const char* name :
         {"balken1m.SID_FEM", "cartopPragV32.SID_FEM", "beam.SID_FEM", "Beam_3m.SID_FEM"})
        check_body(samples_dir() + "/" + name);
}

} // namespace
