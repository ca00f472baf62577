// valid_utf8: the text `s` with every maximal part of an ill-formed UTF-8 sequence replaced by
// U+FFFD, as Unicode recommends and Python's "replace" decoding does: a lead byte and the
// continuation bytes that may follow it count as one part; a byte that can begin nothing is a
// part of its own.
#include "export/export.h"

// The length of the well-formed sequence at s[i], or the length of the maximal part of an
// ill-formed one, negated.
static long sequence_at(const std::string& s, size_t i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return 1;
    int need;
    unsigned char lo = 0x80, hi = 0xBF; // range of the first continuation byte
    if (b >= 0xC2 && b <= 0xDF)
        need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0)
            lo = 0x90;
        if (b == 0xF4)
            hi = 0x8F;
    } else {
        return -1;
    }
    for (int n = 1; n <= need; n++) {
        if (i + n >= s.size())
            return -n;
        const unsigned char c = static_cast<unsigned char>(s[i + n]);
        if (n == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
            return -n;
    }
    return need + 1;
}

std::string valid_utf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const long n = sequence_at(s, i);
        if (n > 0) {
            out.append(s, i, static_cast<size_t>(n));
            i += static_cast<size_t>(n);
        } else {
            out.append("\xEF\xBF\xBD");
            i += static_cast<size_t>(-n);
        }
    }
    return out;
}
