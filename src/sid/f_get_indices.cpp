// get_indices: the two indices of an SID index line such as "  m0( 2, 5) = 1.5D-03". After the
// line's first "m0", the first index is the first run of digits, the second index the next
// run after it. Output: i and j, 0 where the line holds no such run, INT_MAX where the digits
// exceed an int (out of every range, so such a line is ignored). No result.
#include "sid/sid.h"

#include <climits>

// Reads the digit run at *s (after skipping non-digits) and moves *s behind it.
static int next_index(const char** at) {
    const char* p = *at;
    while (*p && !(*p >= '0' && *p <= '9'))
        p++;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (value <= INT_MAX)
            value = value * 10 + (*p - '0');
    *at = p;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

void get_indices(const char* line, int* i, int* j, const char* m0) {
    *i = 0;
    *j = 0;
    const char* s = m0 ? m0 : find_key(line, "m0");
    if (!s)
        return;
    s += 2;
    *i = next_index(&s);
    *j = next_index(&s);
}
