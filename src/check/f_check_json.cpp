// check_json: the model check as the "velmora-check" JSON document (version 1), written as the
// results document is: one object with the keys "format", "version", "model", "checks",
// "frequencies", "effective_mass_percent", "effective_inertia_percent", "mac_pairs", "modes" in
// this order, each on a line of its own (a check with relations, the consistency check, also
// holds "relations": [{"name", "residual" or null}]), every element of the arrays on one line, two
// blanks a level. Numbers and text are those of the results document (json_number, json_string):
// the shortest text that reads back to the same double, null for a value that is not finite,
// invalid UTF-8 replaced by U+FFFD. Ends with a line end.
#include "check/check.h"
#include "export/export.h"

#include <cmath>

namespace {

const char* status_name(check_status s) {
    return s == CHECK_WARNING ? "warning" : s == CHECK_NOTE ? "note" : "pass";
}

void percent(std::string* s, const double v[3]) {
    const char* keys[3] = {"{\"x\": ", ", \"y\": ", ", \"z\": "};
    for (int d = 0; d < 3; d++) {
        *s += keys[d];
        json_number(s, v[d]);
    }
    *s += "}";
}

// `items` as a JSON array at the second level, one element a line.
template <class T, class F> void array(std::string* s, const std::vector<T>& items, F element) {
    if (items.empty()) {
        *s += "[]";
        return;
    }
    *s += "[\n";
    for (size_t k = 0; k < items.size(); k++) {
        *s += "    ";
        element(items[k]);
        *s += k + 1 < items.size() ? ",\n" : "\n";
    }
    *s += "  ]";
}

} // namespace

std::string check_json(const model_check& c) {
    std::string s = "{\n  \"format\": \"velmora-check\",\n  \"version\": 1,\n  \"model\": ";
    s += "{\"file\": ";
    json_string(&s, c.file);
    s += ", \"nodes\": " + std::to_string(c.nodes) + ", \"modes\": " + std::to_string(c.modes) +
         ", \"mass\": ";
    json_number(&s, c.mass);
    s += "},\n  \"checks\": ";
    array(&s, c.checks, [&](const check_item& i) {
        s += "{\"name\": ";
        json_string(&s, i.name);
        s += std::string(", \"status\": \"") + status_name(i.status) + "\", \"text\": ";
        json_string(&s, i.text);
        if (!i.relations.empty()) {
            s += ", \"relations\": [";
            for (size_t k = 0; k < i.relations.size(); k++) {
                s += k ? ", {\"name\": " : "{\"name\": ";
                json_string(&s, i.relations[k].name);
                s += ", \"residual\": ";
                json_number(&s, i.relations[k].residual);
                s += "}";
            }
            s += "]";
        }
        s += "}";
    });
    s += ",\n  \"frequencies\": ";
    array(&s, c.frequencies, [&](const check_frequency& f) {
        s += "{\"mode\": " + (f.mode > 0 ? std::to_string(f.mode) : std::string("null")) +
             ", \"hz\": ";
        json_number(&s, f.hz);
        s += ", \"label_hz\": ";
        json_number(&s, f.label_hz);
        s += "}";
    });
    s += ",\n  \"effective_mass_percent\": ";
    percent(&s, c.effective_mass_percent);
    s += ",\n  \"effective_inertia_percent\": ";
    percent(&s, c.effective_inertia_percent);
    s += ",\n  \"mac_pairs\": ";
    array(&s, c.mac_pairs, [&](const mac_pair& p) {
        s += "{\"a\": " + std::to_string(p.a) + ", \"b\": " + std::to_string(p.b) + ", \"mac\": ";
        json_number(&s, p.mac);
        s += "}";
    });
    s += ",\n  \"modes\": ";
    array(&s, c.mode_table, [&](const check_mode_row& r) {
        s += "{\"mode\": " + std::to_string(r.mode) + ", \"hz\": ";
        json_number(&s, r.hz);
        s += ", \"mass_percent\": ";
        percent(&s, r.mass_percent);
        s += ", \"inertia_percent\": ";
        percent(&s, r.inertia_percent);
        s += ", \"cumulative_mass_percent\": ";
        percent(&s, r.cumulative_mass_percent);
        s += "}";
    });
    s += "\n}\n";
    return s;
}
