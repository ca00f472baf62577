// get_header: the counts of an SID file's header line. The node count is the line's first
// run of digits; the mode count is read from the character right after it: optional white
// space, an optional sign and digits, else 0. Output: both counts (saturated to LLONG_MAX, or
// -LLONG_MAX, beyond the range of an int) and their decimal texts as the count fields show
// them. No result.
#include "sid/sid.h"

#include <climits>

// The decimal count of a digit run, saturated to LLONG_MAX when it exceeds an int; `text`
// gets the digits without leading zeros ("%d" of the true value, however large).
static long long read_count(const char** s, std::string* text) {
    long long value = 0;
    text->clear();
    for (; **s >= '0' && **s <= '9'; (*s)++) {
        if (value <= INT_MAX)
            value = value * 10 + (**s - '0');
        if (!text->empty() || **s != '0')
            text->push_back(**s);
    }
    if (text->empty())
        text->push_back('0');
    return value > INT_MAX ? LLONG_MAX : value;
}

void get_header(const char* line,
                long long* nodes,
                long long* modes,
                std::string* nodes_text,
                std::string* modes_text) {
    const char* s = line;
    while (*s && !(*s >= '0' && *s <= '9'))
        s++;
    *nodes = read_count(&s, nodes_text);
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        s++;
    bool negative = *s == '-';
    if (*s == '+' || *s == '-')
        s++;
    long long m = read_count(&s, modes_text);
    *modes = negative ? -m : m;
}
