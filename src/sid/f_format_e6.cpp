// format_e6: a double as "%1.6E" prints it in the "C" locale, without going through printf:
// the sign, one digit, the point, six digits, "E", the exponent's sign and at least two of its
// digits ("-1.234568E-05", "1.000000E+300"); "INF", "NAN" with a "-" when the sign bit is set.
// std::to_chars rounds the exact value to seven digits half to even, as glibc's printf does in
// the default rounding mode, so the digits are the same for every double. Writes at most
// SID_E6_LENGTH bytes at `out`, no NUL; returns the end of what it wrote.
#include "sid/sid.h"

#include <charconv>
#include <cmath>
#include <cstring>

char* format_e6(char* out, double v) {
    if (!std::isfinite(v)) {
        if (std::signbit(v))
            *out++ = '-';
        std::memcpy(out, std::isnan(v) ? "NAN" : "INF", 3);
        return out + 3;
    }
    char* const end =
        std::to_chars(out, out + SID_E6_LENGTH, v, std::chars_format::scientific, 6).ptr;
    // "d.dddddde+XX" behind the sign: the exponent letter is the ninth byte
    out[(out[0] == '-') + 8] = 'E';
    return end;
}
