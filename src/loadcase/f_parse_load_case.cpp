// parse_load_case: reads the text of a load-case file (JSON) into a load_case, checked against
// the loaded model: every key known and given once, every value of its type, nesting no deeper
// than STRICT_JSON_MAX_DEPTH, hold labels from TX..RZ, each node named once, by "node" (a name
// the model gives exactly one node), by "index" (0-based position in the file), or selected by
// its place: "near": [x, y, z] (the nearest node, the lower index of equal distances) or "box":
// [[xmin, ymin, zmin], [xmax, ymax, zmax]] (every node inside, bounds included; at least one).
// An entry that selects several nodes applies to each of them; no node may be selected twice.
// Returns 1, or 0 with `error` naming the entry that is wrong; `out` is written only on success.
#include "loadcase/loadcase.h"
#include "loadcase/strict_json.h"
#include "model/model.h"
#include "nodes/nodes.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A name's position is its slot in load_case::motion and follows the order store_motion takes its
// values in, so moving a name sends its value to another axis.
const char* const motion_keys[9] = {"ddX",     "ddY",    "ddZ",   "ddALPHA", "ddBETA",
                                    "ddGAMMA", "dALPHA", "dBETA", "dGAMMA"};
const char* const dof_labels[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
// Positions here index load[], as those in dof_labels index hold[]; both must keep the order
// store_node_case expects.
const char* const load_keys[6] = {"FX", "FY", "FZ", "LX", "LY", "LZ"};

// Thrown by the helpers below at the first wrong entry and caught in parse_load_case, which hands
// the text on as the error.
struct case_error {
    std::string text;
};

double number_of(const json& v, const std::string& where, const std::string& key) {
    if (!v.is_number())
        throw case_error{where + ": \"" + key + "\" must be a number"};
    double d = v.get<double>();
    if (!std::isfinite(d))
        throw case_error{where + ": \"" + key + "\" is out of range"};
    return d;
}

void parse_motion(const json& m, load_case& lc) {
    if (!m.is_object())
        throw case_error{"\"motion\" must be an object"};
    for (auto it = m.begin(); it != m.end(); ++it) {
        int i = 0;
        // The scan ends at the matching slot, "dBETA" at 7 for example, or at 9 when no name
        // matches.
        while (i < 9 && it.key() != motion_keys[i])
            i++;
        if (i == 9)
            throw case_error{"motion: unknown key " + json_quoted(it.key())};
        lc.motion[i] = number_of(it.value(), "motion", it.key());
    }
}

// A label that is not one of TX..RZ as the message shows it: a text or a number as written, a
// list or an object by its kind (never written out: it may be nested deeply).
std::string label_text(const json& label) {
    if (label.is_array())
        return "(a list)";
    if (label.is_object())
        return "(an object)";
    return label.dump();
}

// A point [x, y, z] of finite numbers.
void point_of(const json& v, const std::string& where, const std::string& what, double p[3]) {
    if (!v.is_array() || v.size() != 3)
        throw case_error{where + ": " + what};
    for (int a = 0; a < 3; a++) {
        if (!v[a].is_number())
            throw case_error{where + ": " + what};
        p[a] = v[a].get<double>();
        if (!std::isfinite(p[a]))
            throw case_error{where + ": " + what};
    }
}

// The nodes that "near" or "box" selects, in index order.
std::vector<int> nodes_by_place(const json& e, const std::string& where) {
    if (e.contains("near")) {
        double p[3];
        point_of(e["near"], where, "\"near\" must be a point [x, y, z] of three numbers", p);
        const int k = nearest_file_node(model, p);
        if (k < 0)
            throw case_error{where + ": no node is near " + e["near"].dump()};
        return {k};
    }
    const json& b = e["box"];
    const std::string what =
        "\"box\" must be two points [[xmin, ymin, zmin], [xmax, ymax, zmax]] of three numbers";
    if (!b.is_array() || b.size() != 2)
        throw case_error{where + ": " + what};
    double lo[3], hi[3];
    point_of(b[0], where, what, lo);
    point_of(b[1], where, what, hi);
    std::vector<int> in = file_nodes_in_box(model, lo, hi);
    if (in.empty())
        throw case_error{where + ": the box " + b.dump() + " holds no node"};
    return in;
}

int resolve_node(const json& e, const std::string& where, const std::vector<std::string>& names) {
    const bool by_name = e.contains("node"), by_index = e.contains("index");
    // Equal flags mean that both keys are given or neither is, and both cases are refused.
    if (by_name == by_index)
        throw case_error{where + ": give exactly one of \"node\" and \"index\""};
    const int count = static_cast<int>(names.size());
    if (by_index) {
        const json& v = e["index"];
        // A number written with a fraction part is refused even when it is whole, such as 2.0.
        if (!v.is_number_integer())
            throw case_error{where + ": \"index\" must be a whole number"};
        // The range is checked on the wide type before narrowing: as a 32-bit int, 4294967296
        // would turn into 0 and pick the first node.
        long long k = v.get<long long>();
        if (k < 0 || k >= count)
            throw case_error{where + ": index " + std::to_string(k) + " is out of range (0 to " +
                             std::to_string(count - 1) + ")"};
        return static_cast<int>(k);
    }
    const json& v = e["node"];
    if (!v.is_string())
        throw case_error{where + ": \"node\" must be a string"};
    const std::string name = v.get<std::string>();
    int found = -1;
    // The search goes on after a match to detect duplicates: with names A, B, A, the name "A" sets
    // found to 0 and is then refused at k = 2.
    for (int k = 0; k < count; k++)
        if (names[k] == name) {
            if (found >= 0)
                throw case_error{where + ": several nodes are named " + json_quoted(name) +
                                 "; name it by \"index\""};
            found = k;
        }
    if (found < 0)
        throw case_error{where + ": no node is named " + json_quoted(name)};
    return found;
}

// The nodes an entry names or selects: by "node" or "index" as before, or by "near" or "box";
// exactly one of the four.
std::vector<int>
resolve_nodes(const json& e, const std::string& where, const std::vector<std::string>& names) {
    const bool by_place = e.contains("near") || e.contains("box");
    if (!by_place)
        return {resolve_node(e, where, names)};
    const int given =
        e.contains("node") + e.contains("index") + e.contains("near") + e.contains("box");
    if (given != 1)
        throw case_error{where + ": give exactly one of \"node\", \"index\", \"near\" and \"box\""};
    return nodes_by_place(e, where);
}

// The entry's holds and loads (its node left -1), and the nodes it applies to.
case_node_entry parse_node(const json& e,
                           const std::string& where,
                           const std::vector<std::string>& names,
                           std::vector<int>* nodes) {
    if (!e.is_object())
        throw case_error{where + ": must be an object"};
    case_node_entry n{};
    n.node = -1;
    *nodes = resolve_nodes(e, where, names);
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& key = it.key();
        if (key == "node" || key == "index" || key == "near" || key == "box")
            continue;
        if (key == "hold") {
            if (!it.value().is_array())
                throw case_error{where + ": \"hold\" must be a list of labels"};
            for (const json& label : it.value()) {
                int j = 0;
                while (j < 6 && !(label.is_string() && label.get<std::string>() == dof_labels[j]))
                    j++;
                if (j == 6)
                    throw case_error{where + ": unknown label " + label_text(label) +
                                     " in \"hold\" (use TX, TY, TZ, RX, RY, RZ)"};
                if (n.hold[j])
                    throw case_error{where + ": " + label_text(label) +
                                     " is given twice in \"hold\""};
                n.hold[j] = 1;
            }
            continue;
        }
        int j = 0;
        while (j < 6 && key != load_keys[j])
            j++;
        if (j == 6)
            throw case_error{where + ": unknown key " + json_quoted(key)};
        n.load[j] = number_of(it.value(), where, key);
    }
    return n;
}

} // namespace

int parse_load_case(const std::string& text, load_case* out, std::string* error) {
    try {
        json doc = strict_json_parse(text);
        if (!doc.is_object())
            throw case_error{"the file must hold one JSON object"};
        load_case lc{};
        const std::vector<std::string>& names = node_names();
        std::map<int, std::string> named; // node index -> entry that named it
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "motion") {
                parse_motion(it.value(), lc);
            } else if (it.key() == "nodes") {
                if (!it.value().is_array())
                    throw case_error{"\"nodes\" must be a list"};
                size_t i = 0;
                for (const json& e : it.value()) {
                    std::string where = "nodes[" + std::to_string(i++) + "]";
                    std::vector<int> nodes;
                    case_node_entry n = parse_node(e, where, names, &nodes);
                    for (int k : nodes) {
                        auto seen = named.find(k);
                        if (seen != named.end())
                            throw case_error{where + ": node " + json_quoted(names[k]) +
                                             " (index " + std::to_string(k) +
                                             ") is already given by " + seen->second};
                        named[k] = where;
                        n.node = k;
                        lc.nodes.push_back(n);
                    }
                }
            } else {
                throw case_error{"unknown key " + json_quoted(it.key()) +
                                 " (use \"motion\" and \"nodes\")"};
            }
        }
        *out = lc;
        return 1;
    } catch (const case_error& e) {
        *error = e.text;
    } catch (const strict_json_refusal& e) {
        *error = e.text;
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        size_t p = what.find("parse error");
        *error = "not a valid JSON file: " + (p == std::string::npos ? what : what.substr(p));
    } catch (const json::exception& e) {
        *error = std::string("cannot be read: ") + e.what();
    } catch (const std::bad_alloc&) {
        *error = "too large to be read";
    }
    return 0;
}
