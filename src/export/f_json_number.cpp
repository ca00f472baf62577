// json_number: appends a double as the shortest text that reads back to the same double
// (std::to_chars without a format: the shorter of fixed and scientific notation). Negative zero
// is written "-0.0", since a JSON reader takes "-0" for the integer 0 and loses the sign; a
// value that is not finite is written null.
#include "export/export.h"

#include <charconv>
#include <cmath>

void json_number(std::string* out, double v) {
    if (!std::isfinite(v)) {
        out->append("null");
        return;
    }
    if (v == 0.0 && std::signbit(v)) {
        out->append("-0.0");
        return;
    }
    char buf[32];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out->append(buf, r.ptr);
}
