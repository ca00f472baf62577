// swap_session: exchanges a session with the global state, that is the model state and the ui
// layer's panels and active panel. The backend, the count of bad calls and everything the
// headless backend records (popups, dialog answers) stay global.
#include "session/session.h"

#include <utility>

void swap_session(session* s) {
    std::swap(model, s->model);
    ui_globals& g = ui_state();
    g.panels.swap(s->panels);
    std::swap(g.active_panel, s->active_panel);
}
