// The event loop and time: the loop, one pass over pending events, a delay, and the end of
// the process. ExitProcess ends at once, without returning into a callback or an animation
// loop that could still read released tables.
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <cstdio>
#include <cstdlib>

int RunUserInterface() {
    return ui_backend_now().run_loop();
}

int QuitUserInterface(int result) {
    ui_backend_now().quit_loop(result);
    return 0;
}

int ProcessSystemEvents() {
    ui_backend_now().process_events();
    return 0;
}

void Delay(double seconds) {
    ui_backend_now().delay(seconds);
}

void ExitProcess(int status) {
    ui_backend_now().before_exit();
    std::fflush(nullptr);
    std::_Exit(status);
}
