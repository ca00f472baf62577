// alignment_warnings: the warning that an alignment calls for: when the load case has a load
// (nodal loads or motion) and every load it has is below alignment_floor, the modes can hardly
// represent its static response, so the weighing coefficients are of the order of the rounding
// and so is their ranking. The alignment shown is the larger of the two given. A load case of
// which one part is well aligned is ranked by that part, and gets no warning.
#include "diagnose/diagnose.h"
#include "ui/ui.h"

#include <cmath>

const char alignment_warning_head[] = "The modes hardly respond to this load";

std::vector<std::string> alignment_warnings(const load_alignment& a) {
    std::vector<std::string> out;
    bool any = false;
    double r = 0.0;
    for (const alignment_value* v : {&a.loads, &a.motion})
        if (v->given) {
            if (!(v->r < alignment_floor))
                return out; // this part is carried (or not a number: nothing to say)
            any = true;
            r = std::fmax(r, v->r);
        }
    if (!any)
        return out;
    std::string text = alignment_warning_head;
    AppendPrintf(&text,
                 " (alignment %.1e): its static response is not represented by the body's "
                 "modes, and the ranking below reflects rounding.",
                 r);
    out.push_back(text);
    return out;
}
