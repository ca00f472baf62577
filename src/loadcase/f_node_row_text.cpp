// node_row_text: the text of a node list row. Starts from `label`'s text up to and including its
// first ':' (the "Node <name>:" title; the whole label when it has no ':'), appends the position
// part with x, y, z, then "\033p480l" and "  <label>" for each held degree of freedom (constr[j]
// non-zero) and 11 blanks and "  <load label><value %.1f>" for each load that differs from 0.0.
// Numbers are printed in the "C" locale whatever the process locale is; the text is never cut.
#include "loadcase/loadcase.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

// Appends printf-formatted text to `out` with the "C" numeric conventions, at any length.
static void append_c(std::string& out, const char* format, ...)
{
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[128];
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n >= static_cast<int>(sizeof small)) {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&big[0], big.size(), format, again);
        out.append(big.data(), static_cast<size_t>(n));
    } else if (n > 0) {
        out.append(small, static_cast<size_t>(n));
    }
    va_end(again);
    va_end(args);
    if (previous)
        uselocale(previous);
}

std::string node_row_text(const std::string& label,
                          double x,
                          double y,
                          double z,
                          const int constr[6],
                          const double force[6])
{
    static const char* const dof_labels[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    static const char* const load_labels[6] = {"FX=", "FY=", "FZ=", "LX=", "LY=", "LZ="};
    size_t colon = label.find(':');
    std::string row = colon == std::string::npos ? label : label.substr(0, colon + 1);
    append_c(row, "\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", x, y, z);
    bool first = true;
    for (int j = 0; j < 6; j++) {
        if (!constr[j])
            continue;
        if (first)
            row += "\033p480l";
        first = false;
        row += "  ";
        row += dof_labels[j];
    }
    first = true;
    for (int j = 0; j < 6; j++) {
        if (force[j] == 0.0)
            continue;
        if (first)
            row += "           ";
        first = false;
        row += "  ";
        row += load_labels[j];
        append_c(row, "%.1f", force[j]);
    }
    return row;
}
