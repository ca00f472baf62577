// label_hz: the frequency that a mode label states, the decimal number written right before
// "Hz" (blanks between them allowed), as in "Eigen Mode 1 : 9.089 Hz" or "2.6696 Hz, 1st
// bending". The first "Hz" with a number before it counts. Read in the C conventions
// whatever the process locale. Returns false when the label states none.
#include "check/check.h"

#include <charconv>
#include <cstring>

bool label_hz(const std::string& label, double* hz) {
    const char* text = label.c_str();
    for (size_t at = label.find("Hz"); at != std::string::npos; at = label.find("Hz", at + 1)) {
        size_t end = at;
        while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            end--;
        size_t begin = end;
        while (begin > 0 && std::strchr("0123456789.+-eE", text[begin - 1]) && text[begin - 1])
            begin--;
        // The longest tail of that run that reads as a whole number, so "Mode-2.5Hz" gives
        // -2.5 and "de1.5 Hz" gives 1.5.
        for (size_t s = begin; s < end; s++) {
            const char* first = text + s + (text[s] == '+');
            double v = 0.0;
            std::from_chars_result r =
                std::from_chars(first, text + end, v, std::chars_format::general);
            if (r.ec == std::errc() && r.ptr == text + end) {
                *hz = v;
                return true;
            }
        }
    }
    return false;
}
