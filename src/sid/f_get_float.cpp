// get_float: the value of an SID line, the decimal number after its first "=" with every
// upper-case "D" read as "E" (Fortran exponents such as 1.5D-03). Leading white space is
// skipped and the number ends at the first character that cannot continue it; no number
// gives 0.0. Read as C's strtod reads in the "C" locale, whatever the process locale.
// Returns 0.0 after "Actual line has no equals symbol" when the line has no "=".
#include "sid/sid.h"
#include "ui/ui.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <system_error>

// The C library's reading in the "C" locale: hexadecimal numbers, inf and nan, and numbers
// beyond the range of a double (which saturate or underflow as strtod has them).
static double c_strtod(const char* text) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale)
        return strtod_l(text, nullptr, c_locale);
    return std::strtod(text, nullptr);
}

// strtod's reading of a number in the "C" locale, the common decimal case done without the
// locale (std::from_chars gives the same correctly rounded double).
static double c_number(const char* text, size_t length) {
    const char* s = text;
    const char* end = text + length;
    while (s < end && (*s == ' ' || (*s >= '\t' && *s <= '\r')))
        s++;
    const char* p = s;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        p++;
    }
    if (p == end)
        return 0.0;
    bool decimal =
        (*p >= '0' && *p <= '9') || (*p == '.' && p + 1 < end && p[1] >= '0' && p[1] <= '9');
    if (!decimal || (p[0] == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X')))
        return c_strtod(s);
    double value = 0.0;
    std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        return c_strtod(s);
    if (r.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

double get_float(const char* line) {
    const char* eq = std::strchr(line, '=');
    if (!eq) {
        MessagePopup("VELMORA: ERROR", "Actual line has no equals symbol");
        return 0.0;
    }
    char text[SID_LINE_SIZE];
    size_t n = 0;
    for (const char* s = eq + 1; *s && n < sizeof text - 1; s++)
        text[n++] = *s == 'D' ? 'E' : *s;
    text[n] = '\0';
    return c_number(text, n);
}
