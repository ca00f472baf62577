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
#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

using decimal_text = sid_decimal;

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

#if defined(__SIZEOF_INT128__)
using u128 = unsigned __int128;

enum { MOST_SCALE = SID_FIVE_POWERS };

static constexpr sid_five_powers make_five_powers() {
    sid_five_powers t{};
    for (int q = -MOST_SCALE; q <= MOST_SCALE; q++) {
        u128 five = 1;
        for (int i = 0; i < (q < 0 ? -q : q); i++)
            five *= 5;
        u128 r = 0;
        int k = 0;
        if (q >= 0) {
            for (r = five; !(r >> 127); r <<= 1)
                k++;
        } else { // one bit of 2^k / 5^-q per step; `rest` < 5^-q, so 2 * rest - 5^-q fits
            u128 rest = 1;
            while (!(r >> 127)) {
                const bool carry = (rest >> 127) != 0;
                rest <<= 1;
                r <<= 1;
                k++;
                if (carry || rest >= five) {
                    rest -= five;
                    r |= 1;
                }
            }
        }
        t.hi[q + MOST_SCALE] = static_cast<unsigned long long>(r >> 64);
        t.lo[q + MOST_SCALE] = static_cast<unsigned long long>(r);
        t.shift[q + MOST_SCALE] = k;
    }
    return t;
}

constexpr sid_five_powers sid_powers_of_five = make_five_powers();
static constexpr const sid_five_powers& powers_of_five = sid_powers_of_five;
#endif

// m * 10^scale for an exact mantissa m (at most 19 digits) and |scale| up to 55, in integers:
// with w = m shifted to 64 bits, m * 10^scale = w * 5^scale * 2^(scale - shift of m), and
// w * r(scale) / 2^64 lies in [t, t + 2) for its integer part t (r is exact or short by less
// than 1, w < 2^64), of 127 or 128 bits; t is then shifted to 128 bits (the value in
// [t, t + 4)). Its top 53 bits rounded by the 75 below them give the double, unless those lie
// within 4 of the halfway point, where the error could decide: false then, and the number is
// read the long way.
static bool binary_decimal(unsigned long long m, long scale, double* out) {
#if defined(__SIZEOF_INT128__)
    if (m == 0 || scale < -MOST_SCALE || scale > MOST_SCALE)
        return false;
    const int at = static_cast<int>(scale) + MOST_SCALE;
    const int lz = __builtin_clzll(m);
    const unsigned long long w = m << lz;
    const u128 high = static_cast<u128>(w) * powers_of_five.hi[at];
    const u128 low = static_cast<u128>(w) * powers_of_five.lo[at];
    u128 t = high + (low >> 64); // below 2^128: high <= (2^64 - 1)^2
    const int top = static_cast<int>(t >> 127);
    t <<= 1 - top;
    const unsigned long long kept = static_cast<unsigned long long>(t >> 64);
    const unsigned long long below = static_cast<unsigned long long>(t);
    const unsigned rest = static_cast<unsigned>(kept & 0x7FF); // with `below`: the 75 bits
    if ((rest == 0x400 && below == 0) || (rest == 0x3FF && below >= ~0ULL - 2))
        return false; // from 3 below the halfway point (0x400 : 0) to it
    unsigned long long mantissa = (kept >> 11) + ((kept >> 10) & 1);
    long exponent = 190 + top + scale - lz - powers_of_five.shift[at];
    if (mantissa >> 53) { // rounded up to 2^53
        mantissa >>= 1;
        exponent++;
    }
    if (exponent < -1022 || exponent > 1023)
        return false;
    const unsigned long long bits =
        static_cast<unsigned long long>(exponent + 1023) << 52 | (mantissa & ((1ULL << 52) - 1));
    std::memcpy(out, &bits, sizeof bits);
    return true;
#else
    (void)m;
    (void)scale;
    (void)out;
    return false;
#endif
}

#if defined(__SIZEOF_INT128__)
// binary_decimal's value with the product of the high half of r(scale) alone (one
// multiplication), for m not 0 and |scale| up to 55, giving the double's bits: w * r / 2^64 then
// lies in [t, t + 2^64 + 1), and after the shift to 128 bits in [t, t + 2^65 + 2), which moves
// the 75 bits below the double's by less than 3 units of their top 11. Those settle the rounding
// unless they lie from 0x3FD to 0x400 (with the rest 0): *sure is false there, about one number
// in 500 (binary_decimal then decides). With |scale| up to 55 and m below 2^64 the value is a
// normal double. No branch: the numbers of a run are converted one behind the other.
static inline unsigned long long binary_high(unsigned long long m, long scale, bool* sure) {
    const int at = static_cast<int>(scale) + MOST_SCALE;
    const int lz = __builtin_clzll(m);
    const u128 t = static_cast<u128>(m << lz) * powers_of_five.hi[at];
    const unsigned long long high = static_cast<unsigned long long>(t >> 64);
    const unsigned long long low = static_cast<unsigned long long>(t);
    const unsigned long long top = high >> 63, shift = top ^ 1;
    const unsigned long long kept = (high << shift) | ((low >> 63) & shift);
    const unsigned long long below = low << shift;
    const unsigned rest = static_cast<unsigned>(kept & 0x7FF);
    *sure = !((rest - 0x3FDu <= 2u) | ((rest == 0x400u) & (below == 0)));
    unsigned long long mantissa = (kept >> 11) + ((kept >> 10) & 1);
    const unsigned long long carry = mantissa >> 53; // rounded up to 2^53
    mantissa >>= carry;
    const long exponent =
        190 + static_cast<long>(top + carry) + scale - lz - powers_of_five.shift[at];
    return static_cast<unsigned long long>(exponent + 1023) << 52 |
           (mantissa & ((1ULL << 52) - 1));
}
#endif

double get_float(const char* line) {
    const char* eq = std::strchr(line, '=');
    if (!eq) {
        MessagePopup("VELMORA: ERROR", "Actual line has no equals symbol");
        return 0.0;
    }
    return get_float_after(eq);
}

// Up to 15 digits and a scale within 10^22 are both exact doubles: one multiplication or
// division then rounds correctly, as strtod does. For scale s = -22 .. 22 (at s + 22): 10^s and
// 1 for s >= 0, 1 and 10^-s below, so that m * up / down is that one operation whatever s.
struct scale_powers {
    double up[45], down[45];
};
static constexpr scale_powers make_scale_powers() {
    scale_powers t{};
    for (int s = -22; s <= 22; s++) {
        double p = 1.0;
        for (int k = 0; k < (s < 0 ? -s : s); k++)
            p *= 10.0; // exact up to 10^22
        t.up[s + 22] = s >= 0 ? p : 1.0;
        t.down[s + 22] = s < 0 ? p : 1.0;
    }
    return t;
}
static constexpr scale_powers scale_table = make_scale_powers();
static constexpr const double* scale_up = scale_table.up;
static constexpr const double* scale_down = scale_table.down;

// The double of a decimal number read by scan_decimal or scan_fortran.
static double decimal_value(const decimal_text& d) {
    const double sign = 1.0 - 2.0 * d.negative;
    if (d.mantissa == 0)
        return sign * 0.0;
    if (d.digits <= 15 && d.scale >= -22 && d.scale <= 22) {
        const double m = static_cast<double>(d.mantissa);
        return sign * (m * scale_up[d.scale + 22] / scale_down[d.scale + 22]);
    }
    double value;
    if (d.digits <= 19 && binary_decimal(d.mantissa, d.scale, &value))
        return sign * value;
    return long_decimal(d);
}

double get_float_after(const char* eq) {
    decimal_text d;
    if (!scan_decimal(eq + 1, &d)) // inf, nan or no number at all
        return 0.0;
    return decimal_value(d);
}

// Bit 7 of byte k set where byte k of w is not a digit (no carry crosses a byte).
static unsigned long long not_digits(unsigned long long w) {
    const unsigned long long x = w ^ 0x3030303030303030ULL; // digits to 0..9
    const unsigned long long high = x & 0x8080808080808080ULL;
    const unsigned long long low = x & 0x7F7F7F7F7F7F7F7FULL;
    return (high | (low + 0x7676767676767676ULL)) & 0x8080808080808080ULL; // 10.. set bit 7
}

// 10^k for k = 0 .. 15.
static const unsigned long long ten_to[16] = {1ULL,
                                              10ULL,
                                              100ULL,
                                              1000ULL,
                                              10000ULL,
                                              100000ULL,
                                              1000000ULL,
                                              10000000ULL,
                                              100000000ULL,
                                              1000000000ULL,
                                              10000000000ULL,
                                              100000000000ULL,
                                              1000000000000ULL,
                                              10000000000000ULL,
                                              100000000000000ULL,
                                              1000000000000000ULL};

// The value of the digits in the first n bytes of w (n = 1 .. 8, little-endian: the first in
// the lowest byte); what follows them in w is shifted out.
static unsigned long long word_digits(unsigned long long w, int n) {
    w -= 0x3030303030303030ULL; // a borrow from a byte behind the digits only moves up
    w <<= 8 * (8 - n);          // leading zero digits in place of those behind
    w = (w * 10) + (w >> 8);    // pairs of digits
    w = (((w & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((w >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return w & 0xFFFFFFFFULL;
}

// The number as Fortran writes it, "-1.23456789012D-03": at most one blank or a sign, one
// digit 1 to 9, a point, 1 to 15 digits, and an exponent of 1 to 3 digits after "D", "E" or
// "e" (with or without its sign) or none. Gives the fields that scan_decimal gives for it;
// false for any other text (scan_decimal reads it). Reads up to 24 bytes at s, also behind
// the text's NUL.
static bool scan_fortran(const char* s, decimal_text* d) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const bool negative = *s == '-';
    s += *s == ' ' || *s == '-' || *s == '+';
    if (!(s[0] >= '1' && s[0] <= '9') || s[1] != '.')
        return false;
    const char* fraction = s + 2;
    unsigned long long w[2];
    std::memcpy(w, fraction, sizeof w);
    const unsigned long long stop0 = not_digits(w[0]);
    unsigned long long value;
    int n;
    if (stop0) {
        n = __builtin_ctzll(stop0) >> 3;
        if (n == 0)
            return false;
        value = word_digits(w[0], n);
    } else {
        const unsigned long long stop1 = not_digits(w[1]);
        if (!stop1)
            return false; // 16 or more fraction digits
        const int more = __builtin_ctzll(stop1) >> 3;
        n = 8 + more;
        value = word_digits(w[0], 8);
        if (more > 0)
            value = value * ten_to[more] + word_digits(w[1], more);
    }
    const char* at = fraction + n;
    long scale = -n;
    d->exponent_mark = nullptr;
    if (*at == 'D' || *at == 'E' || *at == 'e') {
        const char* e = at + 1;
        const bool e_negative = *e == '-';
        e += *e == '+' || *e == '-';
        if (!is_digit(e[0]))
            return false;
        int exponent = e[0] - '0', k = 1;
        if (is_digit(e[1])) {
            exponent = exponent * 10 + (e[1] - '0');
            k = 2;
            if (is_digit(e[2])) {
                exponent = exponent * 10 + (e[2] - '0');
                k = 3;
                if (is_digit(e[3]))
                    return false;
            }
        }
        scale += e_negative ? -exponent : exponent;
        d->exponent_mark = at;
        at = e + k;
    }
    d->digits_start = s;
    d->end = at;
    d->negative = negative;
    d->mantissa = static_cast<unsigned long long>(s[0] - '0') * ten_to[n] + value;
    d->digits = 1 + n;
    d->scale = scale;
    return true;
#else
    (void)s;
    (void)d;
    return false;
#endif
}

double get_float_padded(const char* eq) {
    decimal_text d;
    if (scan_fortran(eq + 1, &d))
        return decimal_value(d);
    return get_float_after(eq);
}

// Bit k set where byte k of the 32 at s is a digit.
static unsigned digit_bits32(const char* s) {
#if defined(__SSE2__)
    const __m128i shift = _mm_set1_epi8(0x50), top = _mm_set1_epi8(-118); // '0'..'9' below -118
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(a, shift), top))) |
           static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(b, shift), top)))
               << 16;
#else
    unsigned bits = 0;
    for (int k = 0; k < 32; k++)
        bits |= static_cast<unsigned>(is_digit(s[k])) << k;
    return bits;
#endif
}

// The fields of the number behind `eq`, known to be written as `shape` says.
// E, when not 0, is the number of the exponent's digits (the shape's, known to the caller).
template <int E>
static inline void place_decimal(const char* eq, const sid_number_shape& shape, sid_decimal* d) {
    const char* p = eq + 1;
    const int n = shape.fraction;
    // the digits and the other bytes where scan_fortran would find them (n <= 15, 1 to 3
    // exponent digits)
    unsigned long long w[2];
    std::memcpy(w, p + 3, sizeof w);
    unsigned long long value = n <= 8 ? word_digits(w[0], n) : word_digits(w[0], 8);
    if (n > 8)
        value = value * ten_to[n - 8] + word_digits(w[1], n - 8);
    int exponent = 0;
    const char* e = p + 4 + n + shape.exponent_sign;
    if (E == 0)
        for (; e < p + shape.end; e++)
            exponent = exponent * 10 + (*e - '0');
    else
        for (int k = 0; k < E; k++)
            exponent = exponent * 10 + (e[k] - '0');
    d->negative = p[0] == '-';
    d->digits_start = p + 1;
    d->end = p + shape.end;
    d->exponent_mark = p + 3 + n;
    d->mantissa = static_cast<unsigned long long>(p[1] - '0') * ten_to[n] + value;
    d->digits = 1 + n;
    // the exponent's sign without a branch: it changes from number to number at random
    const long minus = -static_cast<long>(p[4 + n] == '-');
    d->scale = -n + ((static_cast<long>(exponent) ^ minus) - minus);
}

bool get_decimal_known(const char* eq, const sid_number_shape& shape, sid_decimal* d) {
    const char* p = eq + 1;
    const int n = shape.fraction;
    if (!(shape.known && (digit_bits32(p) & shape.digit_mask) == shape.digit_bits &&
          (p[0] == ' ' || p[0] == '-' || p[0] == '+') && p[1] != '0' && p[2] == '.' &&
          (p[3 + n] == 'D' || p[3 + n] == 'E' || p[3 + n] == 'e') &&
          (!shape.exponent_sign || p[4 + n] == '-' || p[4 + n] == '+')))
        return false;
    place_decimal<0>(eq, shape, d);
    return true;
}

double sid_decimal_value(const sid_decimal& d) {
    return decimal_value(d);
}

// The fields that decimal_value converts of numbers written as a shape of N fraction digits, an
// exponent sign and two exponent digits (the Fortran "D-03") says: as place_decimal gives them,
// with every place known when compiled. The digits count 1 + N.
template <int N>
static void place_fields(const char* const* eq,
                         int count,
                         unsigned long long* mantissa,
                         long* scale,
                         bool* negative) {
    for (int k = 0; k < count; k++) {
        const char* p = eq[k] + 1;
        unsigned long long w[2];
        std::memcpy(w, p + 3, sizeof w);
        unsigned long long value;
        if (N <= 8)
            value = word_digits(w[0], N);
        else
            value = word_digits(w[0], 8) * ten_to[N > 8 ? N - 8 : 0] +
                    word_digits(w[1], N > 8 ? N - 8 : 1);
        const char* e = p + 5 + N;
        const int exponent = (e[0] - '0') * 10 + (e[1] - '0');
        negative[k] = p[0] == '-';
        mantissa[k] = static_cast<unsigned long long>(p[1] - '0') * ten_to[N] + value;
        // the exponent's sign without a branch: it changes from number to number at random
        const long minus = -static_cast<long>(p[4 + N] == '-');
        scale[k] = -N + ((static_cast<long>(exponent) ^ minus) - minus);
    }
}

#if defined(__SSE2__) && defined(__GNUC__) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SID_SSSE3 1
// place_fields with SSSE3's byte products, for 1 to 14 fraction digits: the 16 bytes behind the
// sign, "d.ddd...", less "0" (the point and what is below "0" to 0), are summed in pairs with
// the weights of `fraction_weights` into groups of up to two digits, then in pairs again into
// four groups of up to four, which give the mantissa with their powers of ten. The bytes behind
// the digits have the weight 0.
struct fraction_weights {
    alignas(16) signed char pairs[16];
    alignas(16) short quads[8];
    unsigned long long scale[3]; // of the first three groups of four
};

static fraction_weights make_fraction_weights(int n) {
    fraction_weights w{};
    int digits[8] = {1}; // of the 16-bit groups: "d" and the point, then two bytes each
    w.pairs[0] = 1;
    for (int k = 1; k < 8; k++) { // bytes 2k, 2k + 1: fraction digits 2k - 1 and 2k
        const int first = 2 * k - 1;
        if (first + 1 <= n) {
            w.pairs[2 * k] = 10;
            w.pairs[2 * k + 1] = 1;
            digits[k] = 2;
        } else if (first <= n) {
            w.pairs[2 * k] = 1;
            digits[k] = 1;
        }
    }
    int quad[4];
    for (int q = 0; q < 4; q++) {
        int ten = 1;
        for (int d = 0; d < digits[2 * q + 1]; d++)
            ten *= 10;
        w.quads[2 * q] = static_cast<short>(ten);
        w.quads[2 * q + 1] = 1;
        quad[q] = digits[2 * q] + digits[2 * q + 1];
    }
    for (int q = 0; q < 3; q++) {
        unsigned long long ten = 1;
        for (int r = q + 1; r < 4; r++)
            for (int d = 0; d < quad[r]; d++)
                ten *= 10;
        w.scale[q] = ten;
    }
    return w;
}

__attribute__((target("ssse3"))) static void place_fields_ssse3(const char* const* eq,
                                                                 int count,
                                                                 int n,
                                                                 unsigned long long* mantissa,
                                                                 long* scale,
                                                                 bool* negative) {
    static const struct weights_table {
        fraction_weights of[15];
        weights_table() {
            for (int k = 1; k < 15; k++)
                of[k] = make_fraction_weights(k);
        }
    } table;
    const fraction_weights& w = table.of[n];
    const __m128i pairs = _mm_load_si128(reinterpret_cast<const __m128i*>(w.pairs));
    const __m128i quads = _mm_load_si128(reinterpret_cast<const __m128i*>(w.quads));
    const __m128i zero = _mm_set1_epi8('0');
    const unsigned long long s0 = w.scale[0], s1 = w.scale[1], s2 = w.scale[2];
    for (int k = 0; k < count; k++) {
        const char* p = eq[k] + 1;
        const __m128i bytes =
            _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), zero);
        const __m128i groups = _mm_madd_epi16(_mm_maddubs_epi16(bytes, pairs), quads);
        const unsigned long long low = static_cast<unsigned long long>(_mm_cvtsi128_si64(groups));
        const unsigned long long high = static_cast<unsigned long long>(
            _mm_cvtsi128_si64(_mm_unpackhi_epi64(groups, groups)));
        mantissa[k] = (low & 0xFFFFFFFFULL) * s0 + (low >> 32) * s1 + (high & 0xFFFFFFFFULL) * s2 +
                      (high >> 32);
        const char* e = p + 5 + n;
        const int exponent = (e[0] - '0') * 10 + (e[1] - '0');
        negative[k] = p[0] == '-';
        const long minus = -static_cast<long>(p[4 + n] == '-');
        scale[k] = -n + ((static_cast<long>(exponent) ^ minus) - minus);
    }
}
#endif

static bool simd_numbers = true;

void sid_test_simd(bool on) {
    simd_numbers = on;
}

void get_values_placed(const char* const* eq,
                       int count,
                       const sid_number_shape& shape,
                       double* value) {
    // all the fields first, then all the values: each loop is short, so that the processor
    // works on several numbers at once
    unsigned long long mantissa[SID_RUN];
    long scale[SID_RUN];
    bool negative[SID_RUN];
    count = count < SID_RUN ? count : SID_RUN;
    const int digits = 1 + shape.fraction;
    if (shape.exponent_sign && shape.end - 4 - shape.fraction - shape.exponent_sign == 2) {
        // the usual exponent
        using placer = void (*)(const char* const*, int, unsigned long long*, long*, bool*);
        static const placer by_fraction[16] = {
            nullptr,         place_fields<1>,  place_fields<2>,  place_fields<3>,
            place_fields<4>, place_fields<5>,  place_fields<6>,  place_fields<7>,
            place_fields<8>, place_fields<9>,  place_fields<10>, place_fields<11>,
            place_fields<12>, place_fields<13>, place_fields<14>, place_fields<15>};
#if defined(SID_SSSE3)
        static const bool ssse3 = __builtin_cpu_supports("ssse3");
        if (ssse3 && simd_numbers && shape.fraction <= 14)
            place_fields_ssse3(eq, count, shape.fraction, mantissa, scale, negative);
        else
#endif
            by_fraction[shape.fraction](eq, count, mantissa, scale, negative);
    } else {
        for (int k = 0; k < count; k++) {
            sid_decimal d;
            place_decimal<0>(eq[k], shape, &d);
            mantissa[k] = d.mantissa;
            scale[k] = d.scale;
            negative[k] = d.negative;
        }
    }
    // The numbers that one exact operation gives (most of them) are converted without a
    // branch on their scale, which changes from number to number at random; the others are
    // noted as they go and converted afterwards. The same operations as decimal_value's, so
    // the same values.
    int others[SID_RUN];
    int n_others = 0;
    for (int k = 0; k < count; k++) {
        const bool one = digits <= 15 && scale[k] >= -22 && scale[k] <= 22;
        const long at = std::min(std::max(scale[k], -22L), 22L) + 22;
        // (converted as signed, which needs no branch: a mantissa of that size is not `one`)
        const double m = static_cast<double>(static_cast<long long>(mantissa[k] & ~(1ULL << 63)));
        value[k] = (1.0 - 2.0 * negative[k]) * (m * scale_up[at] / scale_down[at]);
        others[n_others] = k;
        n_others += !one;
    }
#if defined(__SIZEOF_INT128__)
    // Those of at most 19 digits and a scale within 10^55 (mostly scales below 10^-22) in
    // integers, with one product (binary_high); those it does not settle, and any others, by
    // decimal_value afterwards.
    int unsettled[SID_RUN];
    int n_unsettled = 0;
    for (int i = 0; i < n_others; i++) {
        const int k = others[i];
        const long within = std::min(std::max(scale[k], -long{MOST_SCALE}), long{MOST_SCALE});
        bool sure = false;
        const unsigned long long bits =
            binary_high(mantissa[k] | (mantissa[k] == 0), within, &sure) |
            static_cast<unsigned long long>(negative[k]) << 63;
        std::memcpy(&value[k], &bits, sizeof bits);
        unsettled[n_unsettled] = k;
        n_unsettled +=
            !(sure & (mantissa[k] != 0) & (digits <= 19) & (within == scale[k]));
    }
#else
    const int* unsettled = others;
    const int n_unsettled = n_others;
#endif
    for (int i = 0; i < n_unsettled; i++) { // the long way, from all the fields
        const int k = unsettled[i];
        sid_decimal d;
        place_decimal<0>(eq[k], shape, &d);
        value[k] = decimal_value(d);
    }
}

static bool get_float_known(const char* eq, const sid_number_shape& shape, double* out) {
    decimal_text d;
    if (!get_decimal_known(eq, shape, &d))
        return false;
    *out = decimal_value(d);
    return true;
}

double get_float_shaped(const char* eq, sid_number_shape* shape) {
    const char* p = eq + 1;
    double known = 0.0;
    if (get_float_known(eq, *shape, &known))
        return known;
    decimal_text d;
    shape->known = false;
    if (!scan_fortran(p, &d))
        return get_float_after(eq);
    // learned when it starts with a blank or sign, has an exponent and fits the 32 bytes
    const int fraction = d.digits - 1, end = static_cast<int>(d.end - p);
    if (d.digits_start == p + 1 && d.exponent_mark && end < 32) {
        const int sign = p[4 + fraction] == '-' || p[4 + fraction] == '+';
        auto bits = [](int from, int to) { return (2u << to) - (1u << from); }; // [from, to]
        shape->known = true;
        shape->learned++;
        shape->fraction = fraction;
        shape->exponent_sign = sign;
        shape->end = end;
        shape->digit_mask = bits(1, end);
        shape->digit_bits = bits(1, 1) | bits(3, 2 + fraction) | bits(4 + fraction + sign, end - 1);
    }
    return decimal_value(d);
}
