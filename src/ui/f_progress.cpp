// ReportProgress: the one operation through which long work shows its progress and learns that
// the user cancelled it. The common layer checks the call (a name, a share from 0 to 1) and keeps
// the cancel of one piece of work until it ends (1.0), so that a backend is asked only while the
// work goes on; the backend shows it (or records it, headless).
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <string>

namespace {

struct progress_state {
    std::string command; // the work going on, "" when none
    bool cancelled = false;
};

progress_state& ps() {
    static progress_state s;
    return s;
}

} // namespace

int ReportProgress(const char* command, double fraction) {
    if (!command || !*command || !(fraction >= 0.0) || fraction > 1.0) {
        ui_bad_call("ReportProgress", 0, 0, "needs a command's name and a share from 0 to 1",
                    UI_ERR_TYPE);
        return 1;
    }
    progress_state& s = ps();
    if (s.command != command) {
        s.command = command;
        s.cancelled = false;
    }
    int go_on = s.cancelled ? 0 : 1;
    if (!s.cancelled || fraction == 1.0)
        go_on = ui_backend_now().progress(command, fraction) && go_on;
    if (!go_on)
        s.cancelled = true;
    if (fraction == 1.0)
        s = progress_state();
    return go_on;
}
