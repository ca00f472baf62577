// check_number: a number as the check's texts show it, "%.6g" with a decimal point whatever
// the process locale ("inf", "-inf" and "nan" for values that are not finite).
#include "check/check.h"
#include "ui/ui.h"

#include <cmath>

std::string check_number(double v) {
    std::string s;
    if (std::isnan(v))
        return "nan";
    AppendPrintf(&s, "%.6g", v == 0.0 ? 0.0 : v); // no "-0"
    return s;
}
