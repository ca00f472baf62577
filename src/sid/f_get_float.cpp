// get_float: the value of an SID line, the decimal number after its first "=" with every
// upper-case "D" read as "E" (Fortran exponents such as 1.5D-03). Leading white space is
// skipped and the number ends at the first character that cannot continue it; no number
// gives 0.0. Only decimal numbers are read: "nan", "inf" and text that begins with neither a
// digit nor a point followed by a digit give 0.0, and "0x10" is the number 0 followed by other
// text. A decimal number is read exactly as C's strtod reads it in the "C" locale, whatever the
// process locale. Returns 0.0 after "Actual line has no equals symbol" when the line has no "=".
#include "sid/sid.h"
#include "ui/ui.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <system_error>

// A decimal number as written: sign, significant digits (the first 19 in `mantissa`), the
// power of ten that scales them, and where the number ends.
struct decimal_text {
    const char* digits_start; // behind the sign
    const char* end;
    const char* exponent_mark; // the "E", "e" or "D" that starts the exponent, or nullptr
    bool negative;
    unsigned long long mantissa;
    int digits;
    long scale;
};

static bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the decimal number at s ("E", "e" and "D" start an exponent). False when s holds no
// decimal number (no digit before its end). Works on locals: the text may alias d.
static bool scan_decimal(const char* s, decimal_text* d) {
    s += *s == ' '; // one blank or a sign is the common start: stepped over without a branch
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        s++;
    const bool negative = *s == '-';
    s += *s == '+' || *s == '-';
    const char* start = s;
    unsigned long long mantissa = 0;
    int digits = 0;
    long scale = 0;
    while (*s == '0')
        s++;
    for (; is_digit(*s) && digits < 19; s++, digits++)
        mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
    for (; is_digit(*s); s++, digits++)
        scale++; // a digit beyond the 19 kept only scales them
    bool any = s != start;
    if (*s == '.') {
        const char* fraction = ++s;
        if (digits == 0)
            while (*s == '0')
                s++;
        const char* kept = s;
        for (const char* last = s + (19 - digits); s < last && is_digit(*s); s++)
            mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
        digits += static_cast<int>(s - kept);
        scale -= static_cast<long>(s - fraction); // leading zeros and kept digits
        for (; is_digit(*s); s++)
            digits++; // dropped: they do not scale the kept ones
        any = any || s != fraction;
    }
    if (!any)
        return false;
    d->exponent_mark = nullptr;
    if (*s == 'E' || *s == 'e' || *s == 'D') {
        const char* e = s + 1;
        const bool e_negative = *e == '-';
        if (*e == '+' || *e == '-')
            e++;
        if (is_digit(*e)) {
            long exponent = 0;
            for (; is_digit(*e); e++)
                if (exponent < 100000)
                    exponent = exponent * 10 + (*e - '0');
            scale += e_negative ? -exponent : exponent;
            d->exponent_mark = s;
            s = e;
        }
    }
    d->digits_start = start;
    d->end = s;
    d->negative = negative;
    d->mantissa = mantissa;
    d->digits = digits;
    d->scale = scale;
    return true;
}

static locale_t c_numeric_locale() {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c_locale;
}

// The text [begin, end) with every "D" read as "E": in `local` when it fits, else in `heap`.
static const char*
e_text(const char* begin, const char* end, char* local, size_t size, std::string* heap) {
    size_t n = static_cast<size_t>(end - begin);
    char* out = local;
    if (n >= size) {
        heap->assign(n, '\0');
        out = &(*heap)[0];
    }
    for (size_t k = 0; k < n; k++)
        out[k] = begin[k] == 'D' ? 'E' : begin[k];
    out[n] = '\0';
    return out;
}

// The C library's own reading in the "C" locale of [begin, end) with "D" read as "E".
static double c_strtod(const char* begin, const char* end) {
    char local[SID_LINE_SIZE];
    std::string heap;
    const char* text = e_text(begin, end, local, sizeof local, &heap);
    if (locale_t c = c_numeric_locale())
        return strtod_l(text, nullptr, c);
    return std::strtod(text, nullptr);
}

// The decimal numbers that need more than one exact operation: correctly rounded by
// std::from_chars (as strtod rounds), beyond the range of a double as strtod has them.
static double long_decimal(const decimal_text& d) {
    char local[SID_LINE_SIZE];
    std::string heap;
    const char* text = local;
    size_t n = static_cast<size_t>(d.end - d.digits_start);
    if (n < sizeof local && d.exponent_mark) { // the usual case: only the mark to change
        std::memcpy(local, d.digits_start, n);
        local[d.exponent_mark - d.digits_start] = 'E';
    } else {
        text = e_text(d.digits_start, d.end, local, sizeof local, &heap);
    }
    double value = 0.0;
    std::from_chars_result r = std::from_chars(text, text + n, value, std::chars_format::general);
    if (r.ec != std::errc())
        return c_strtod(d.digits_start - (d.negative ? 1 : 0), d.end);
    return d.negative ? -value : value;
}

double get_float(const char* line) {
    const char* eq = std::strchr(line, '=');
    if (!eq) {
        MessagePopup("VELMORA: ERROR", "Actual line has no equals symbol");
        return 0.0;
    }
    decimal_text d;
    if (!scan_decimal(eq + 1, &d)) // inf, nan or no number at all
        return 0.0;
    // Up to 15 digits and a scale within 10^22 are both exact doubles: one multiplication or
    // division then rounds correctly, as strtod does.
    static const double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double sign = 1.0 - 2.0 * d.negative;
    if (d.mantissa == 0)
        return sign * 0.0;
    if (d.digits <= 15 && d.scale >= -22 && d.scale <= 22) {
        double m = static_cast<double>(d.mantissa);
        return sign * (d.scale < 0 ? m / powers[-d.scale] : m * powers[d.scale]);
    }
    return long_decimal(d);
}
