// format_e6: a double as "%1.6E" prints it in the "C" locale, without going through printf:
// the sign, one digit, the point, six digits, "E", the exponent's sign and at least two of its
// digits ("-1.234568E-05", "1.000000E+300"); "INF", "NAN" with a "-" when the sign bit is set.
// The seven digits are the exact value rounded half to even, as glibc's printf rounds in the
// default rounding mode. Most doubles are rounded in integers, with a 128-bit product of the
// double's mantissa and a power of ten (exact, or short by less than one unit of 128 bits): that
// settles the rounding except within two units of a halfway point (exact ties among them),
// where std::to_chars, which rounds the exact value, gives the digits, as it does for zeros,
// subnormals and exponents beyond the products' powers. Writes at most SID_E6_LENGTH bytes at
// `out`, no NUL; returns the end of what it wrote.
#include "sid/sid.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SIZEOF_INT128__)
// The digits of v rounded to seven, written at out, or nullptr where they are left to to_chars.
static char* e6_in_integers(char* out, double v) {
    using u128 = unsigned __int128;
    unsigned long long bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0)
        return nullptr; // zero or subnormal
    // v = m * 2^e2 with m of 53 bits; 10^e <= |v| < 10^(e + 1) for e = floor(log10 2^(e2 + 52))
    // or the one above (78913 / 2^18 is log10 2 to 6 digits: off by at most one here)
    const unsigned long long m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int e2 = biased - 1075;
    int e = ((e2 + 52) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; attempt++) {
        // |v| * 10^k with k = 6 - e, to be rounded to the integer n of seven digits: with
        // r = 5^k * 2^shift, |v| * 10^k = (m * 2^11) * r * 2^(e2 - 11 + k - shift), which is
        // t * 2^-f for t, the top 128 bits of the product, and f fraction bits, to within 2
        // units of t
        const int k = 6 - e;
        if (k < -SID_FIVE_POWERS || k > SID_FIVE_POWERS)
            return nullptr;
        const int at = k + SID_FIVE_POWERS;
        const unsigned long long w = m << 11;
        const u128 high = static_cast<u128>(w) * sid_powers_of_five.hi[at];
        const u128 low = static_cast<u128>(w) * sid_powers_of_five.lo[at];
        const u128 t = high + (low >> 64); // the value lies in [t, t + 2) units
        const int f = -(53 + e2 + k - sid_powers_of_five.shift[at]);
        if (f <= 64 || f >= 128)
            return nullptr;
        const unsigned long long whole = static_cast<unsigned long long>(t >> f);
        if (whole >= 10000000) {
            e++;
            continue;
        }
        if (whole < 1000000) {
            e--;
            continue;
        }
        const u128 fraction = t & ((static_cast<u128>(1) << f) - 1);
        const u128 half = static_cast<u128>(1) << (f - 1);
        unsigned long long n = whole;
        if (fraction > half)
            n++;
        else if (fraction + 2 > half)
            return nullptr; // a tie, or too near one to tell
        if (n == 10000000) { // rounded up to the next power of ten
            n = 1000000;
            e++;
        }
        char* s = out;
        if (bits >> 63)
            *s++ = '-';
        s[0] = static_cast<char>('0' + n / 1000000);
        s[1] = '.';
        unsigned long long rest = n % 1000000;
        for (int d = 7; d >= 2; d--) {
            s[d] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        s[8] = 'E';
        s[9] = e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e; // at most 61 here
        s[10] = static_cast<char>('0' + a / 10);
        s[11] = static_cast<char>('0' + a % 10);
        return s + 12;
    }
    return nullptr;
}
#endif

char* format_e6(char* out, double v) {
    if (!std::isfinite(v)) {
        if (std::signbit(v))
            *out++ = '-';
        std::memcpy(out, std::isnan(v) ? "NAN" : "INF", 3);
        return out + 3;
    }
#if defined(__SIZEOF_INT128__)
    if (char* end = e6_in_integers(out, v))
        return end;
#endif
    char* const end =
        std::to_chars(out, out + SID_E6_LENGTH, v, std::chars_format::scientific, 6).ptr;
    // "d.dddddde+XX" behind the sign: the exponent letter is the ninth byte
    out[(out[0] == '-') + 8] = 'E';
    return end;
}
