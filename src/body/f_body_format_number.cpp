// body_format_number: a number as an SID file writes it, in a block's number style: scientific
// form with `digits` digits after the point, the style's exponent letter and at least two
// exponent digits ("-1.43130180164D-17"). Locale-independent (std::to_chars).
#include "body/body.h"

#include <charconv>
#include <cmath>

std::string body_format_number(double value, const body_number_style& style) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, style.digits);
    std::string out(buf, r.ptr);
    const size_t e = out.find('e');
    if (e != std::string::npos)
        out[e] = style.exponent;
    return out;
}
