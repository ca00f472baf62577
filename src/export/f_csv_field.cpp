// csv_field: appends one field of a CSV row, quoted as RFC 4180 asks when it holds a comma, a
// double quote, a carriage return or a line feed (each inner quote doubled); as it is otherwise.
#include "export/export.h"

void csv_field(std::string* out, const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) {
        out->append(s);
        return;
    }
    out->push_back('"');
    for (const char c : s) {
        if (c == '"')
            out->push_back('"');
        out->push_back(c);
    }
    out->push_back('"');
}
