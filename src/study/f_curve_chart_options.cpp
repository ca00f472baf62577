// curve_chart_options: what a chart needs of a truncation curve: 100 e_k in percent per k
// (none where the truncated system has no error), the tolerance line and k* for it.
#include "results/results.h"
#include "study/study.h"

#include <limits>

chart_options curve_chart_options(const std::vector<truncation_point>& curve, double tolerance) {
    chart_options o;
    o.tolerance = tolerance;
    for (const truncation_point& p : curve)
        o.error.push_back(p.has_error ? p.error : std::numeric_limits<double>::quiet_NaN());
    case_result r;
    study_keep(curve, tolerance, &r);
    o.keep = r.keep;
    return o;
}
