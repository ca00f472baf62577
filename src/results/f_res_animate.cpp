// res_animate: the results panel's ANIMATE runs the animation of the mode chosen in the main
// panel's mode list (a click on a bar chooses it) in the main graph, through the main panel's
// own animation command, while the main panel stays dimmed behind the results panel; STOP, or
// closing the results panel, ends it. A second ANIMATE while one runs changes nothing. The
// panel's AMPLITUDE stands for the main panel's, which the dimmed main panel cannot take.
#include "results/results.h"
#include "ui/ui.h"
#include "view/view.h"

static bool running = false;

void res_stop_animation() {
    if (running)
        model.mode_flag = 0;
}

int res_animate(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    if (control == RES_STOP) {
        res_stop_animation();
        return 0;
    }
    if (running || model.mode_flag == 1 || model.memory_flag != 1)
        return 0;
    running = true;
    run_mode(model.main_pnl, MAIN_RUN_MODE, EVENT_COMMIT, nullptr, 0, 0);
    running = false;
    return 0;
}

int res_amplitude(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    double a = 1.0;
    GetCtrlVal(model.res_pnl, RES_AMPLITUDE, &a);
    SetCtrlVal(model.main_pnl, MAIN_AMPLITUDE, a);
    return 0;
}
