// json_string: appends `s` as a JSON string: quoted, with '"' and '\' escaped, control
// characters as \b \f \n \r \t or \u00xx, other characters as they are (UTF-8), and every
// ill-formed UTF-8 part replaced by U+FFFD (see valid_utf8).
#include "export/export.h"

void json_string(std::string* out, const std::string& s) {
    static const char hex[] = "0123456789abcdef";
    const std::string text = valid_utf8(s);
    out->push_back('"');
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out->append("\\\"");
                break;
            case '\\':
                out->append("\\\\");
                break;
            case '\b':
                out->append("\\b");
                break;
            case '\f':
                out->append("\\f");
                break;
            case '\n':
                out->append("\\n");
                break;
            case '\r':
                out->append("\\r");
                break;
            case '\t':
                out->append("\\t");
                break;
            default:
                if (c < 0x20) {
                    out->append("\\u00");
                    out->push_back(hex[c >> 4]);
                    out->push_back(hex[c & 15]);
                } else {
                    out->push_back(ch);
                }
        }
    }
    out->push_back('"');
}
