// Independent checks of the load case input: every callback acts on its own events only (a
// button's callback ignores everything but a commit, the node list everything but a selection
// and a right click), leaving the panels and the model exactly as they were.
#include "loadcase/loadcase.h"
#include "test_support.h"

#include <cstdio>
#include <string>

namespace {

class loadcase_audit : public ui_test {
  protected:
    // Two file nodes with rows, the node panel open with entries typed in, and the
    // acceleration panel holding entries too (as if reset had not been pressed).
    void SetUp() override {
        ui_test::SetUp();
        model.nodes_a = 3;
        model.modes_a = 1;
        ASSERT_EQ(alloc_model_tables(), 1);
        for (int k = 0; k < 2; k++) {
            model.pos_nodes[0][k] = 1.0 + k;
            model.plot_nodes[0][k] = 10.0 * k;
            std::string row = "Node " + std::to_string(k + 1) + ":";
            InsertListItem(main_pnl(), MAIN_NODE_LIST, -1, row.c_str(), k);
        }
        SetCtrlAttribute(main_pnl(), MAIN_NODE_LIST, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_SET_ACC, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
        model.v_acc[6] = 4.0;
        model.v_force[0][1] = 3.0;
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 0), 0);
        ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
        SetCtrlVal(model.node_pnl, NODE_FZ, -7.5);
        SetCtrlVal(model.node_pnl, NODE_RY, 1);
        SetCtrlVal(model.acc_pnl, ACC_DD_Y, 2.5);
        SetCtrlVal(model.acc_pnl, ACC_D_GAMMA, -1.5);
    }

    // Everything a callback could change, as text: the four panels with every control, the
    // active panel, the popups, and the load case in the model.
    std::string snapshot() {
        std::string s;
        char buf[128];
        for (int handle : {model.main_pnl, model.node_pnl, model.acc_pnl, model.res_pnl}) {
            const ui_panel* p = headless_panel(handle);
            std::snprintf(buf, sizeof buf, "panel %d v%d d%d f%d\n", handle, p->visible, p->dimmed,
                          p->focus);
            s += buf;
            for (const ui_ctrl& c : p->ctrls) {
                std::snprintf(buf, sizeof buf, " %a %d d%d v%d cur%d plots%zu |", c.dval, c.ival,
                              c.dimmed, c.visible, c.current, c.plots.size());
                s += buf + c.sval + "|" + c.label + "\n";
                for (size_t k = 0; k < c.rows.size(); k++)
                    s += "  " + std::string(c.rows.label(k)) + " " +
                         std::to_string(c.rows.value(k)) + "\n";
            }
        }
        s += "active " + std::to_string(headless_active_panel()) + "\n";
        s += "popups " + std::to_string(headless_popups().size()) + "\n";
        s += "selected " + std::to_string(model.selected_node) + "\n";
        for (double v : model.v_acc) {
            std::snprintf(buf, sizeof buf, "%a ", v);
            s += buf;
        }
        for (int k = 0; k < model.nodes_a; k++)
            for (int j = 0; j < 6; j++) {
                std::snprintf(buf, sizeof buf, "%d:%a ", static_cast<int>(model.v_constr[k][j]),
                              static_cast<double>(model.v_force[k][j]));
                s += buf;
            }
        return s;
    }
};

using callback = int (*)(int, int, int, void*, int, int);

TEST_F(loadcase_audit, callbacks_ignore_every_event_but_their_own) {
    struct cb_case {
        const char* name;
        callback fn;
        int panel, control;
        bool list; // the node list: acts on 2, 4 and 5; the buttons: on 1
    };
    const cb_case cases[] = {
        {"click_node_list", click_node_list, model.main_pnl, MAIN_NODE_LIST, true},
        {"node_done", node_done, model.node_pnl, NODE_DONE, false},
        {"node_cancel", node_cancel, model.node_pnl, NODE_CANCEL, false},
        {"node_reset", node_reset, model.node_pnl, NODE_RESET, false},
        {"set_acc", set_acc, model.main_pnl, MAIN_SET_ACC, false},
        {"acc_done", acc_done, model.acc_pnl, ACC_DONE, false},
        {"acc_reset", acc_reset, model.acc_pnl, ACC_RESET, false},
        {"acc_cancel", acc_cancel, model.acc_pnl, ACC_CANCEL, false},
    };
    const std::string before = snapshot();
    for (const cb_case& c : cases)
        for (int event = 0; event <= 12; event++) {
            const bool own = c.list ? (event == 2 || event == 4 || event == 5) : event == 1;
            if (own)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", event " + std::to_string(event));
            EXPECT_EQ(c.fn(c.panel, c.control, event, nullptr, 0, 0), 0);
            ASSERT_EQ(snapshot(), before);
        }
    // The same callbacks on their own events do change something, so the snapshot sees it.
    node_reset(model.node_pnl, NODE_RESET, 1, nullptr, 0, 0);
    EXPECT_NE(snapshot(), before);
}

} // namespace
