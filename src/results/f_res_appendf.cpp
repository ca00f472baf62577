// res_appendf: appends printf-formatted text of any length to *out, with numbers printed in the
// "C" numeric conventions whatever the process locale (a decimal point, never a comma).
#include "results/results.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

void res_appendf(std::string* out, const char* format, ...) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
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
