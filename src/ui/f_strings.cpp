// String and file helpers: FindPattern (zero-based position of a pattern, -1 if absent),
// StringLength, DeleteFile, and AppendPrintf, the formatter that every row and report text
// goes through so that numbers never follow a comma-decimal process locale.
#include "ui/ui.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

// Searches and measures C strings, deletes files and appends formatted text to a std::string.
// FindPattern turns its arguments into a window of the buffer and tries match_at at each position
// where the whole pattern still fits, so match_at needs no bounds check of its own. It compares
// through unsigned char because std::tolower is undefined for negative char values. AppendPrintf
// formats under a "C" numeric locale set for the calling thread alone and restores the previous
// one before it returns.
static bool match_at(const char* s, const char* pat, size_t len, bool case_sensitive) {
    for (size_t i = 0; i < len; i++) {
        unsigned char a = static_cast<unsigned char>(s[i]);
        unsigned char b = static_cast<unsigned char>(pat[i]);
        if (case_sensitive ? a != b : std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

// Searches buffer[start .. start+count) (count -1: to the end of the string).
int FindPattern(const char* buffer,
                int start,
                int count,
                const char* pattern,
                int case_sensitive,
                int from_right) {
    if (!buffer || !pattern || start < 0)
        return -1;
    size_t blen = std::strlen(buffer);
    if (static_cast<size_t>(start) > blen)
        return -1;
    // A match must lie wholly inside the window: in "abcabc" with start 1 and count 4, end is 5,
    // and "abc" at 3 is not found because it runs to 6.
    size_t end = count < 0 ? blen : std::min(blen, static_cast<size_t>(start) + count);
    size_t plen = std::strlen(pattern);
    if (plen > end - start)
        return -1;
    // The check above keeps last from falling below start. An empty pattern matches at start, or
    // at end when searching from the right.
    size_t last = end - plen;
    if (from_right) {
        // The index is unsigned, so it is compared before it is decremented; this lets the loop
        // reach position 0 and stop there.
        for (size_t i = last + 1; i-- > static_cast<size_t>(start);)
            if (match_at(buffer + i, pattern, plen, case_sensitive != 0))
                return static_cast<int>(i);
    } else {
        for (size_t i = start; i <= last; i++)
            if (match_at(buffer + i, pattern, plen, case_sensitive != 0))
                return static_cast<int>(i);
    }
    return -1;
}

int StringLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int DeleteFile(const char* path) {
    return path && std::remove(path) == 0 ? 0 : -1;
}

// No argument may point into *out: growing the string can move its text before the second
// formatting pass reads it.
void AppendPrintf(std::string* out, const char* format, ...) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    // n leaves out the terminating null: 255 characters fit in small, 256 do not. The string is
    // then grown by one extra for that null and trimmed again. A negative n, a formatting error,
    // appends nothing.
    if (n >= static_cast<int>(sizeof small)) {
        size_t at = out->size();
        out->resize(at + static_cast<size_t>(n) + 1);
        std::vsnprintf(&(*out)[at], static_cast<size_t>(n) + 1, format, again);
        out->resize(at + static_cast<size_t>(n));
    } else if (n > 0) {
        out->append(small, static_cast<size_t>(n));
    }
    va_end(again);
    va_end(args);
    if (previous)
        uselocale(previous);
}
