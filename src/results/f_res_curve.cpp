// set_res_curve_source and res_curve: where the results panel gets the truncation curve of
// the solution it shows (see results.h).
#include "results/results.h"

static res_curve_source& source() {
    static res_curve_source s;
    return s;
}

void set_res_curve_source(const res_curve_source& s) {
    source() = s;
}

const res_curve_source& res_curve() {
    return source();
}
