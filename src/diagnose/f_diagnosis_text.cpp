// diagnosis_text: the lines of a diagnosis as one text, each line prefixed, joined by "\n".
#include "diagnose/diagnose.h"

std::string diagnosis_text(const std::vector<std::string>& lines, const std::string& prefix) {
    std::string s;
    for (size_t i = 0; i < lines.size(); i++)
        s += (i ? "\n" : "") + prefix + lines[i];
    return s;
}
