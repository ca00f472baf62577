// get_float: the value of an SID line, the decimal number after its first "=" with every
// upper-case "D" read as "E" (Fortran exponents such as 1.5D-03). Leading white space is
// skipped and the number ends at the first character that cannot continue it; no number
// gives 0.0. Only decimal numbers are read: "nan", "inf" and text that begins with neither a
// digit nor a point followed by a digit give 0.0, and "0x10" is the number 0 followed by other
// text. A decimal number is read exactly as C's strtod reads it in the "C" locale, whatever the
// process locale. Returns 0.0 after "Actual line has no equals symbol" when the line has no "=".
// get_float_after reads the number behind a given "=".
#include "sid/sid.h"
#include "ui/ui.h"

#include <algorithm>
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

// v followed by the k decimal digits at p (all digits): eight at a time in one word.
static unsigned long long digits_value(unsigned long long v, const char* p, int k) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; k >= 8; k -= 8, p += 8) {
        unsigned long long w;
        std::memcpy(&w, p, 8); // little-endian: the first digit in the lowest byte
        w -= 0x3030303030303030ULL;
        w = (w * 10) + (w >> 8); // pairs of digits
        w = (((w & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
             (((w >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
            32;
        v = v * 100000000ULL + (w & 0xFFFFFFFFULL);
    }
#endif
    for (; k > 0; k--, p++)
        v = v * 10 + static_cast<unsigned>(*p - '0');
    return v;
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
    const char* run = s;
    while (is_digit(*s))
        s++;
    int r = static_cast<int>(s - run), k = r < 19 ? r : 19;
    mantissa = digits_value(mantissa, run, k);
    digits += r;
    scale += r - k; // a digit beyond the 19 kept only scales them
    bool any = s != start;
    if (*s == '.') {
        const char* fraction = ++s;
        if (digits == 0)
            while (*s == '0')
                s++;
        const char* kept = s;
        while (is_digit(*s))
            s++;
        r = static_cast<int>(s - kept);
        k = std::max(0, std::min(r, 19 - digits));
        mantissa = digits_value(mantissa, kept, k);
        digits += r;                                     // those beyond k are dropped:
        scale -= static_cast<long>(kept - fraction) + k; // they do not scale the kept ones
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

// m * 10^scale for an exact mantissa m (at most 19 digits) and |scale| up to 54, in the 64-bit
// precision of long double: m exactly, 10^scale as 5^scale (exact up to 5^27, so at most two
// roundings) and 2^scale (exact), then rounded to double. That rounding is correct unless the
// long double lies within the error of the steps (3 of its units) from a point halfway between
// two doubles, or the double would be subnormal or overflow: false then, and the number is read
// the long way.
static bool extended_decimal(unsigned long long m, long scale, double* out) {
#if defined(__x86_64__) || defined(__i386__)
    static_assert(sizeof(long double) >= 10, "x87 extended precision");
    if (scale < -54 || scale > 54)
        return false;
    static const long double five[28] = {
        1.0L,
        5.0L,
        25.0L,
        125.0L,
        625.0L,
        3125.0L,
        15625.0L,
        78125.0L,
        390625.0L,
        1953125.0L,
        9765625.0L,
        48828125.0L,
        244140625.0L,
        1220703125.0L,
        6103515625.0L,
        30517578125.0L,
        152587890625.0L,
        762939453125.0L,
        3814697265625.0L,
        19073486328125.0L,
        95367431640625.0L,
        476837158203125.0L,
        2384185791015625.0L,
        11920928955078125.0L,
        59604644775390625.0L,
        298023223876953125.0L,
        1490116119384765625.0L,
        7450580596923828125.0L,
    };
    const long a = scale < 0 ? -scale : scale;
    long double t = static_cast<long double>(m);
    const long first = a < 27 ? a : 27;
    t = scale < 0 ? t / five[first] : t * five[first];
    if (a > 27)
        t = scale < 0 ? t / five[a - 27] : t * five[a - 27];
    const long double two = static_cast<long double>(1ULL << a); // 2^|scale|, exact
    t = scale < 0 ? t / two : t * two;
    if (!(t >= 0x1p-1022L && t < 0x1p1023L))
        return false;
    unsigned long long significand;
    std::memcpy(&significand, &t, sizeof significand); // the low 64 bits: the significand
    const unsigned low = static_cast<unsigned>(significand & 0x7FF);
    if (low >= 0x400 - 3 && low <= 0x400 + 3)
        return false;
    *out = static_cast<double>(t);
    return true;
#else
    (void)m;
    (void)scale;
    (void)out;
    return false;
#endif
}

double get_float(const char* line) {
    const char* eq = std::strchr(line, '=');
    if (!eq) {
        MessagePopup("VELMORA: ERROR", "Actual line has no equals symbol");
        return 0.0;
    }
    return get_float_after(eq);
}

double get_float_after(const char* eq) {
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
    double value;
    if (d.digits <= 19 && extended_decimal(d.mantissa, d.scale, &value))
        return sign * value;
    return long_decimal(d);
}
