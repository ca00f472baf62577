// parse_load_cases: reads a load-case file that holds one load case (the plain format, its
// name "") or several, {"cases": [{"name": ..., "motion": ..., "nodes": ...}, ...]}, read
// strictly (no key twice, no deep nesting). Every entry is checked as a whole load case by
// parse_load_case, and its name: 1 to 40 letters,
// digits, '_', '-' or '.', not "." or ".." (a name may become part of a file path), unique in
// the file. Beside "cases" the file may give "max_frequency_hz" (a number of at least 0).
// Returns 1 with every case, or 0 with `error` naming the case and the entry.
#include "loadcase/loadcase.h"
#include "loadcase/strict_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;

namespace {

bool good_name(const std::string& n) {
    if (n.empty() || n.size() > 40 || n == "." || n == "..")
        return false;
    for (char c : n) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int parse_load_cases(const std::string& text,
                     std::vector<named_case>* out,
                     std::string* error,
                     double* max_frequency_hz) {
    if (max_frequency_hz)
        *max_frequency_hz = -1.0;
    json doc;
    try {
        doc = strict_json_parse(text);
    } catch (...) {
        doc = json(); // not JSON, a key given twice, too deep: parse_load_case words it
    }
    if (!doc.is_object() || !doc.contains("cases")) {
        // One case: parse_load_case checks it and words every error as before.
        named_case one;
        if (!parse_load_case(text, &one.lc, error))
            return 0;
        out->assign(1, one);
        return 1;
    }
    double hz = -1.0;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() == "max_frequency_hz") {
            const json& v = it.value();
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0) {
                *error = "\"max_frequency_hz\" must be a number of at least 0 (in Hz)";
                return 0;
            }
            hz = v.get<double>();
        } else if (it.key() != "cases") {
            *error = "unknown key \"" + it.key() +
                     "\" beside \"cases\" (each case holds its own "
                     "\"motion\" and \"nodes\")";
            return 0;
        }
    const json& list = doc["cases"];
    if (!list.is_array() || list.empty()) {
        *error = "\"cases\" must be a list of at least one case";
        return 0;
    }
    std::vector<named_case> cases;
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); i++) {
        const std::string where = "cases[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object()) {
            *error = where + ": must be an object";
            return 0;
        }
        if (!e.contains("name") || !e["name"].is_string()) {
            *error = where + ": \"name\" must be given as a string";
            return 0;
        }
        named_case c;
        c.name = e["name"].get<std::string>();
        if (!good_name(c.name)) {
            *error = where + ": name " + e["name"].dump() +
                     " must be 1 to 40 letters, digits, '_', '-' or '.' (not \".\" or \"..\")";
            return 0;
        }
        if (!names.insert(c.name).second) {
            *error = where + ": the name \"" + c.name + "\" is already given to another case";
            return 0;
        }
        json body = e;
        body.erase("name");
        std::string why;
        if (!parse_load_case(body.dump(), &c.lc, &why)) {
            *error = "case \"" + c.name + "\" (" + where + "): " + why;
            return 0;
        }
        cases.push_back(c);
    }
    *out = cases;
    if (max_frequency_hz)
        *max_frequency_hz = hz;
    return 1;
}
