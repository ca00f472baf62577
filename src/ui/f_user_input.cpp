// User input as the runtime delivers it: the value is stored as the user left it (a numeric
// entry held inside its range, as a spin box would), then the control's callback runs with the
// event codes of that action. Dimmed or hidden panels and dimmed controls take no input.
#include "ui/ui.h"
#include "ui/ui_input.h"
#include "ui/ui_state.h"

#include <algorithm>
#include <cmath>

bool user_can_act(int panel, int control) {
    ui_panel* p = ui_panel_of(panel);
    if (!p || !p->visible || p->dimmed)
        return false;
    ui_ctrl* c = p->find(control);
    return c && !c->dimmed && c->visible;
}

static ui_ctrl* input_ctrl(int panel, int control, ui_panel** p) {
    if (!user_can_act(panel, control))
        return nullptr;
    *p = ui_panel_of(panel);
    return (*p)->find(control);
}

static void fire(ui_ctrl* c, int panel, int control, int event) {
    if (!c->def->callback)
        return;
    ui_callback_scope running;
    c->def->callback(panel, control, event, nullptr, 0, 0);
}

int user_commit(int panel, int control) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c)
        return -1;
    fire(c, panel, control, EVENT_COMMIT);
    return 0;
}

static double held_in_range(const ctrl_def* d, double v) {
    if (d->min < d->max) {
        if (v < d->min)
            v = d->min;
        if (v > d->max)
            v = d->max;
    }
    return v;
}

int user_set_value(int panel, int control, double value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->kind != KIND_NUMERIC || !std::isfinite(value))
        return -1;
    if (c->def->type == VT_DOUBLE)
        c->dval = held_in_range(c->def, value);
    else if (c->def->type == VT_INT)
        c->ival = static_cast<int>(held_in_range(c->def, std::round(value)));
    else
        return -1;
    ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
    fire(c, panel, control, EVENT_VAL_CHANGED);
    fire(c, panel, control, EVENT_COMMIT);
    return 0;
}

int user_set_value(int panel, int control, int value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c)
        return -1;
    if (c->def->kind == KIND_CHECKBOX) {
        c->ival = value != 0;
        ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
        fire(c, panel, control, EVENT_VAL_CHANGED);
        fire(c, panel, control, EVENT_COMMIT);
        return 0;
    }
    return user_set_value(panel, control, static_cast<double>(value));
}

int user_set_text(int panel, int control, const std::string& value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->type != VT_STRING)
        return -1;
    c->sval = value;
    ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
    fire(c, panel, control, EVENT_VAL_CHANGED);
    fire(c, panel, control, EVENT_COMMIT);
    return 0;
}

// A list row the user can see: in the list, and shown by its filter if it has one.
static bool row_shown(const ui_ctrl* c, int index) {
    if (c->def->kind != KIND_LIST || index < 0 || index >= ui_row_count(*c))
        return false;
    return !c->filtered || std::binary_search(c->shown.begin(), c->shown.end(), index);
}

int user_select_row(int panel, int control, int index) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || !row_shown(c, index))
        return -1;
    c->current = index;
    ui_backend_now().ctrl_changed(*p, *c, CH_CURRENT);
    fire(c, panel, control, EVENT_VAL_CHANGED);
    return 0;
}

int user_double_click_row(int panel, int control, int index) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || !row_shown(c, index))
        return -1;
    if (c->current != index && user_select_row(panel, control, index) != 0)
        return -1;
    // The row's own callback may have closed or dimmed the panel meanwhile.
    if (!user_can_act(panel, control))
        return 0;
    fire(c, panel, control, EVENT_DOUBLE_CLICK);
    return 0;
}

int user_choose_file(int panel, int control, const std::string& path) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->kind != KIND_COMMAND || path.empty())
        return -1;
    ui_globals& g = ui_state();
    g.chosen_file = path;
    g.file_chosen = true;
    fire(c, panel, control, EVENT_COMMIT);
    g.file_chosen = false; // a command that asked for no file leaves no answer behind
    g.chosen_file.clear();
    return 0;
}

int user_graph_mouse(int panel, int control, const graph_mouse& m) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->kind != KIND_GRAPH || !c->def->callback)
        return -1;
    ui_callback_scope running;
    c->def->callback(panel, control, EVENT_GRAPH_MOUSE, const_cast<graph_mouse*>(&m), 0, 0);
    return 0;
}

int user_right_click(int panel, int control) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->kind != KIND_LIST)
        return -1;
    // A right click acts on the current row: not while the list's filter hides it.
    if (c->filtered && !row_shown(c, c->current))
        return -1;
    fire(c, panel, control, EVENT_RIGHT_CLICK);
    return 0;
}

int user_click_chart(int panel, int control, int position) {
    ui_panel* p = nullptr;
    ui_ctrl* c = input_ctrl(panel, control, &p);
    if (!c || c->def->kind != KIND_CHART || position < 1 ||
        position > static_cast<int>(c->chart.bars.size()))
        return -1;
    if (c->def->callback)
        c->def->callback(panel, control, EVENT_COMMIT, nullptr, position, 0);
    return 0;
}
