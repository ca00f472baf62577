// res_append_3d and res_append_5_1f: the report's "%3d" and "%5.1f" fields, appended digit for
// digit as printf writes them, without printf's cost per call (a large report has millions of
// them); values outside the quick range go through printf itself.
#include "results/results.h"

#include <cfloat>
#include <cmath>

// "%3d" for 0..999, printf otherwise.
void res_append_3d(std::string* s, int v) {
    if (v < 0 || v > 999) {
        res_appendf(s, "%3d", v);
        return;
    }
    char b[3] = {' ', ' ', static_cast<char>('0' + v % 10)};
    if (v >= 10)
        b[1] = static_cast<char>('0' + v / 10 % 10);
    if (v >= 100)
        b[0] = static_cast<char>('0' + v / 100);
    s->append(b, 3);
}

// "%5.1f" for 0 <= p < 1e15. p * 10 is exact in a long double with at least 57 mantissa bits,
// so the rounding to one decimal below is the exact round-half-even that printf does.
void res_append_5_1f(std::string* s, double p) {
    if (LDBL_MANT_DIG < 57 || !(p >= 0.0 && p < 1e15) || std::signbit(p)) {
        res_appendf(s, "%5.1f", p);
        return;
    }
    long double t = static_cast<long double>(p) * 10.0L;
    long long n = static_cast<long long>(t);
    long double frac = t - static_cast<long double>(n);
    if (frac > 0.5L || (frac == 0.5L && (n & 1)))
        n++;
    char b[24];
    int len = 0;
    b[len++] = static_cast<char>('0' + n % 10);
    b[len++] = '.';
    long long whole = n / 10;
    do {
        b[len++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (len < 5)
        b[len++] = ' ';
    for (int i = len - 1; i >= 0; i--)
        s->push_back(b[i]);
}
