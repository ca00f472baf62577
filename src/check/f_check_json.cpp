// check_json: the model check as the "velmora-check" JSON document (version 1): the model, the
// seven checks, the frequency table, the effective mass and inertia shares and the MAC pairs
// above 0.9. Numbers are the shortest text that reads back to the same double; a value that
// is not finite is null; text that is not valid UTF-8 has its invalid bytes replaced by
// U+FFFD. Keys stand in the order of the document's definition.
#include "check/check.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

json number(double v) {
    return std::isfinite(v) ? json(v) : json(nullptr);
}

const char* status_name(check_status s) {
    return s == CHECK_WARNING ? "warning" : s == CHECK_NOTE ? "note" : "pass";
}

json percent(const double v[3]) {
    json o = json::object();
    o["x"] = number(v[0]);
    o["y"] = number(v[1]);
    o["z"] = number(v[2]);
    return o;
}

} // namespace

std::string check_json(const model_check& c) {
    json doc;
    doc["format"] = "velmora-check";
    doc["version"] = 1;
    doc["model"] = {
        {"file", c.file}, {"nodes", c.nodes}, {"modes", c.modes}, {"mass", number(c.mass)}};
    json checks = json::array();
    for (const check_item& i : c.checks)
        checks.push_back({{"name", i.name}, {"status", status_name(i.status)}, {"text", i.text}});
    doc["checks"] = checks;
    json freq = json::array();
    for (const check_frequency& f : c.frequencies)
        freq.push_back({{"mode", f.mode > 0 ? json(f.mode) : json(nullptr)},
                        {"hz", number(f.hz)},
                        {"label_hz", number(f.label_hz)}});
    doc["frequencies"] = freq;
    doc["effective_mass_percent"] = percent(c.effective_mass_percent);
    doc["effective_inertia_percent"] = percent(c.effective_inertia_percent);
    json pairs = json::array();
    for (const mac_pair& p : c.mac_pairs)
        pairs.push_back({{"a", p.a}, {"b", p.b}, {"mac", number(p.mac)}});
    doc["mac_pairs"] = pairs;
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
