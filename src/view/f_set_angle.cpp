// set_angle: on a commit (event 1) shows the next fixed view. The number behind "VIEW" in
// MAIN_VIEW's label names the view shown now; the view is reset, the next label set, the
// three angle controls written and each applied through rotate_view (alpha, beta, gamma in
// this order), then the drawing is centred. A label naming no view 1 to 4 gives the message
// "Cannot set fixed view" after the reset. Returns 0.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <cstdlib>
#include <string>

namespace {

struct fixed_view {
    const char* label;         // the label after the press
    double alpha, beta, gamma; // degrees
};

// Row n-1 follows a press while the label reads "VIEW n".
const fixed_view next_view[4] = {
    {"VIEW 2", -90.0, 0.0, 90.0},
    {"VIEW 3", -90.0, -180.0, 0.0},
    {"VIEW 4", 0.0, 0.0, 0.0},
    {"VIEW 1", -66.0, 0.0, -36.7},
};

// The label's number as atoi reads it from the fifth character on (0 when there is none);
// a number too large for an int names no view.
long view_number(const std::string& label) {
    if (label.size() <= 4)
        return 0;
    return std::strtol(label.c_str() + 4, nullptr, 10);
}

} // namespace

int set_angle(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    std::string label;
    GetCtrlAttribute(model.main_pnl, MAIN_VIEW, ATTR_LABEL_TEXT, &label);
    long n = view_number(label);
    reset_view(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    if (n < 1 || n > 4) {
        MessagePopup("VELMORA: ERROR", "Cannot set fixed view");
        return 0;
    }
    const fixed_view& v = next_view[n - 1];
    SetCtrlAttribute(model.main_pnl, MAIN_VIEW, ATTR_LABEL_TEXT, v.label);
    SetCtrlVal(model.main_pnl, MAIN_ALPHA, v.alpha);
    rotate_view(panel, MAIN_ALPHA, EVENT_VAL_CHANGED, nullptr, 0, 0);
    SetCtrlVal(model.main_pnl, MAIN_BETA, v.beta);
    rotate_view(panel, MAIN_BETA, EVENT_VAL_CHANGED, nullptr, 0, 0);
    SetCtrlVal(model.main_pnl, MAIN_GAMMA, v.gamma);
    rotate_view(panel, MAIN_GAMMA, EVENT_VAL_CHANGED, nullptr, 0, 0);
    center_zoom(0);
    return 0;
}
