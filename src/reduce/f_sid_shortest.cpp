// sid_shortest: a computed value as an SID file writes it: the shortest scientific text that
// reads back to the same double (std::to_chars), its exponent letter D.
#include "reduce/reduce.h"

#include <charconv>

std::string sid_shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    if (e != std::string::npos)
        s[e] = 'D';
    return s;
}
