// The ui layer's own state: the loaded panels, the active panel, the installed backend, and
// the reporting of bad calls (a wrong handle, control or value type), which are printed and
// counted so that tests can insist on none.
#include "ui/headless/headless.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <cstdio>

ui_globals& ui_state() {
    static ui_globals g;
    return g;
}

ui_backend& ui_backend_now() {
    ui_globals& g = ui_state();
    if (!g.backend)
        g.backend = headless_backend();
    return *g.backend;
}

void ui_set_backend(ui_backend* backend) {
    ui_state().backend = backend ? backend : headless_backend();
}

void ui_reset_panels() {
    ui_globals& g = ui_state();
    g.panels.clear();
    g.active_panel = 0;
    g.bad_calls = 0;
    g.question_answers.clear();
}

ui_ctrl* ui_panel::find(int id) {
    for (ui_ctrl& c : ctrls)
        if (c.def->id == id)
            return &c;
    return nullptr;
}

ui_panel* ui_panel_of(int handle) {
    ui_globals& g = ui_state();
    if (handle < 1 || handle > static_cast<int>(g.panels.size()))
        return nullptr;
    return g.panels[handle - 1].get();
}

int ui_bad_call(const char* op, int panel, int control, const char* what, int code) {
    ui_state().bad_calls++;
    ui_state().last_error = code;
    const ctrl_def* d = find_ctrl_def(control);
    std::fprintf(stderr, "ui: %s: panel %d, control %s: %s\n", op, panel,
                 d ? d->name : std::to_string(control).c_str(), what);
    return code;
}

ui_ctrl* ui_ctrl_of(const char* op, int panel, int control, ui_panel** panel_out) {
    ui_panel* p = ui_panel_of(panel);
    if (!p) {
        ui_bad_call(op, panel, control, "not a loaded panel", UI_ERR_PANEL);
        return nullptr;
    }
    ui_ctrl* c = p->find(control);
    if (!c) {
        ui_bad_call(op, panel, control, "no such control on this panel", UI_ERR_CONTROL);
        return nullptr;
    }
    if (panel_out)
        *panel_out = p;
    return c;
}

int ui_last_error() {
    return ui_state().last_error;
}
