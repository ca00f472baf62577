// show_deflection and deflection_shown: the mode (and amplitude) whose deflection the drawing
// colours its nodes by while the animation plays it; none (m < 0) otherwise.
#include "view/view.h"

static int shown_mode = -1;
static double shown_amplitude = 0.0;

void show_deflection(int m, double amplitude) {
    shown_mode = m < 0 ? -1 : m;
    shown_amplitude = amplitude;
}

bool deflection_shown(int* m, double* amplitude) {
    *m = shown_mode;
    *amplitude = shown_amplitude;
    return shown_mode >= 0;
}
