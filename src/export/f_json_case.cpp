// json_case: appends a load case as the "case" value of the results document: the object that
// SAVE CASE writes for it (format_load_case: the same keys, entries and node names), laid out
// with the motion on one line and one line per node entry, numbers as json_number writes them.
#include "export/export.h"
#include "loadcase/loadcase.h"

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

// One value on one line: ", " between elements, ": " after keys.
static void one_line(std::string* out, const ordered_json& v) {
    if (v.is_object()) {
        out->push_back('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            out->append(first ? "" : ", ");
            first = false;
            json_string(out, it.key());
            out->append(": ");
            one_line(out, it.value());
        }
        out->push_back('}');
    } else if (v.is_array()) {
        out->push_back('[');
        for (size_t i = 0; i < v.size(); i++) {
            out->append(i ? ", " : "");
            one_line(out, v[i]);
        }
        out->push_back(']');
    } else if (v.is_number_float()) {
        json_number(out, v.get<double>());
    } else if (v.is_string()) {
        json_string(out, v.get<std::string>());
    } else {
        out->append(v.dump()); // integers, booleans, null
    }
}

void json_case(std::string* out,
               const load_case& lc,
               const std::vector<std::string>& names,
               const std::string& indent) {
    const ordered_json doc = ordered_json::parse(format_load_case(lc, names));
    const std::string inner = indent + "  ";
    out->append("{\n" + inner + "\"motion\": ");
    one_line(out, doc["motion"]);
    out->append(",\n" + inner + "\"nodes\": ");
    const ordered_json& nodes = doc["nodes"];
    if (nodes.empty()) {
        out->append("[]");
    } else {
        out->append("[\n");
        for (size_t i = 0; i < nodes.size(); i++) {
            out->append(inner + "  ");
            one_line(out, nodes[i]);
            out->append(i + 1 < nodes.size() ? ",\n" : "\n");
        }
        out->append(inner + "]");
    }
    out->append("\n" + indent + "}");
}
