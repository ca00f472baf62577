// get_index_line: reads an index line of the usual shape, "   m0( 2, 5) = 1.5D-03", in one
// pass: the "m0", both indices and the "=" found on the way, then the value as get_float
// reads it. Any line of another shape is left to the general routines (false), so every
// line gives the same indices and value either way.
#include "sid/sid.h"

static bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digit run after *at, skipping other characters; false at an "=" or the line's end
// before a digit, or beyond 9 digits (an int for certain).
static bool index_at(const char** at, int* value) {
    const char* s = *at;
    while (!is_digit(*s)) {
        if (*s == '=' || *s == '\0')
            return false;
        s++;
    }
    int v = 0, n = 0;
    for (; is_digit(*s); s++, n++)
        if (n < 9) // nine digits always fit an int
            v = v * 10 + (*s - '0');
    if (n > 9)
        return false;
    *value = v;
    *at = s;
    return true;
}

bool get_index_line(const char* line, int* i, int* j, double* value) {
    const char* s = line;
    while (*s == ' ')
        s++;
    // "m0" first after at least one blank: the line's first "m0", and not at its start.
    if (s == line || s[0] != 'm' || s[1] != '0')
        return false;
    s += 2;
    int a = 0, b = 0;
    if (!index_at(&s, &a) || !index_at(&s, &b))
        return false;
    while (*s != '=') // no "=" came before: this is the line's first
        if (*s++ == '\0')
            return false;
    *i = a;
    *j = b;
    *value = get_float_after(s);
    return true;
}
