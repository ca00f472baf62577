// Panel operations: LoadPanel builds a panel from the panel table (its controls with their
// first values, labels and dimmed states) and hands it to the backend; the others show, hide,
// activate, focus and dim whole panels.
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <cstring>

// Creates panels from the static tables and changes their state afterwards, in each case updating
// the ui layer's own record first and then notifying the backend. A handle is the panel's position
// in the panels vector plus one, which is how ui_panel_of finds it again, so entries must not be
// removed singly or reordered. Loading the same resource twice gives two independent panels. The
// other calls refuse a handle that was not loaded and return 0 on success.
int LoadPanel(int /*parent*/, const char* /*file*/, int resource) {
    const panel_def* pd = find_panel_def(resource);
    if (!pd)
        return ui_bad_call("LoadPanel", 0, 0, "no such panel resource", UI_ERR_RESOURCE);
    ui_globals& g = ui_state();
    auto p = std::make_unique<ui_panel>();
    p->handle = static_cast<int>(g.panels.size()) + 1;
    p->resource = resource;
    p->def = pd;
    int count = 0;
    const ctrl_def* defs = ctrl_table(&count);
    // The table holds the controls of all panels; those of this resource are taken in table order.
    for (int i = 0; i < count; i++) {
        if (defs[i].panel != resource)
            continue;
        ui_ctrl c;
        c.def = &defs[i];
        c.label = defs[i].caption ? defs[i].caption : "";
        c.dimmed = defs[i].dimmed_at_start;
        // The table keeps first values as double; for an int control the fraction is cut off, so
        // 2.7 would become 2. Other types get no first value here.
        if (defs[i].type == VT_DOUBLE)
            c.dval = defs[i].initial;
        else if (defs[i].type == VT_INT)
            c.ival = static_cast<int>(defs[i].initial);
        if (defs[i].kind == KIND_GRAPH) {
            c.plot_w = defs[i].width;
            c.plot_h = defs[i].height;
        }
        p->ctrls.push_back(std::move(c));
    }
    // The panel is stored before the backend hears of it, so that its handle can already be looked
    // up from panel_created.
    g.panels.push_back(std::move(p));
    ui_panel& made = *g.panels.back();
    ui_backend_now().panel_created(made);
    return made.handle;
}

// op is the name of the public call, so that a bad handle is reported under the name the caller
// used. Hiding the active panel does not change active_panel.
static int set_visible(const char* op, int panel, int visible) {
    ui_panel* p = ui_panel_of(panel);
    if (!p)
        return ui_bad_call(op, panel, 0, "not a loaded panel", UI_ERR_PANEL);
    p->visible = visible;
    ui_backend_now().panel_changed(*p, CH_VISIBLE);
    return 0;
}

int DisplayPanel(int panel) {
    return set_visible("DisplayPanel", panel, 1);
}

int HidePanel(int panel) {
    return set_visible("HidePanel", panel, 0);
}

int SetActivePanel(int panel) {
    ui_panel* p = ui_panel_of(panel);
    if (!p)
        return ui_bad_call("SetActivePanel", panel, 0, "not a loaded panel", UI_ERR_PANEL);
    ui_state().active_panel = panel;
    ui_backend_now().panel_changed(*p, CH_ACTIVE);
    return 0;
}

// Records the focus on the panel only; it does not make that panel the active one.
int SetActiveCtrl(int panel, int control) {
    ui_panel* p = nullptr;
    if (!ui_ctrl_of("SetActiveCtrl", panel, control, &p))
        return ui_last_error();
    p->focus = control;
    ui_backend_now().panel_changed(*p, CH_FOCUS);
    return 0;
}

int SetPanelAttribute(int panel, int attribute, int value) {
    ui_panel* p = ui_panel_of(panel);
    if (!p)
        return ui_bad_call("SetPanelAttribute", panel, 0, "not a loaded panel", UI_ERR_PANEL);
    // Dimming a panel leaves the dimmed flags of its controls alone, so undimming it brings back
    // their individual states. Any nonzero value counts as 1.
    if (attribute == ATTR_DIMMED) {
        p->dimmed = value ? 1 : 0;
        ui_backend_now().panel_changed(*p, CH_DIMMED);
        return 0;
    }
    if (attribute == ATTR_VISIBLE)
        return set_visible("SetPanelAttribute", panel, value ? 1 : 0);
    return ui_bad_call("SetPanelAttribute", panel, 0, "attribute not supported", UI_ERR_TYPE);
}
