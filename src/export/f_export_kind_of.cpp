// export_kind_of: the kind of results file that a chosen name asks for: the CSV mode table for
// a name ending in ".csv" in any case, the JSON document for every other name.
#include "export/export.h"

export_kind export_kind_of(const std::string& path) {
    const size_t n = path.size();
    if (n >= 4 && path[n - 4] == '.') {
        std::string ext = path.substr(n - 3);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext == "csv")
            return EXPORT_CSV;
    }
    return EXPORT_JSON;
}
