// format_load_case: a load case as the text of a load-case file: the signed motion, and one
// entry per node of the case in its order, named by its name where that is unique, else by
// index, with the held degrees of freedom and the loads that differ from 0.0. Numbers are
// written so that they read back to the same bits. Without arguments: the current load case
// with the names of the main node list.
#include "loadcase/loadcase.h"
#include "model/model.h"

#include <map>
#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

// A name that is not valid UTF-8 cannot stand in a JSON file as it is; such a node is named by
// its index instead.
static bool fits_json(const std::string& name) {
    try {
        (void)ordered_json(name).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::string format_load_case(const load_case& lc, const std::vector<std::string>& names) {
    static const char* const motion_keys[9] = {"ddX",     "ddY",    "ddZ",   "ddALPHA", "ddBETA",
                                               "ddGAMMA", "dALPHA", "dBETA", "dGAMMA"};
    static const char* const dof_labels[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    static const char* const load_keys[6] = {"FX", "FY", "FZ", "LX", "LY", "LZ"};

    ordered_json doc = ordered_json::object();
    ordered_json motion = ordered_json::object();
    for (int i = 0; i < 9; i++)
        motion[motion_keys[i]] = lc.motion[i];
    doc["motion"] = motion;

    ordered_json nodes = ordered_json::array();
    // How often each name of the case's nodes occurs among all names (only theirs are counted,
    // so that a case of a few nodes of a million-node body holds no map of every name).
    std::map<std::string, int> uses;
    for (const case_node_entry& c : lc.nodes)
        if (c.node >= 0 && c.node < static_cast<int>(names.size()))
            uses.emplace(names[c.node], 0);
    if (!uses.empty())
        for (const std::string& n : names) {
            auto it = uses.find(n);
            if (it != uses.end())
                it->second++;
        }
    for (const case_node_entry& c : lc.nodes) {
        const int k = c.node;
        if (k < 0 || k >= static_cast<int>(names.size()))
            continue;
        ordered_json e = ordered_json::object();
        ordered_json hold = ordered_json::array();
        for (int j = 0; j < 6; j++)
            if (c.hold[j] == 1)
                hold.push_back(dof_labels[j]);
        bool loaded = false;
        for (int j = 0; j < 6; j++)
            loaded = loaded || c.load[j] != 0.0;
        if (hold.empty() && !loaded)
            continue;
        if (uses[names[k]] == 1 && fits_json(names[k]))
            e["node"] = names[k];
        else
            e["index"] = k;
        if (!hold.empty())
            e["hold"] = hold;
        for (int j = 0; j < 6; j++)
            if (c.load[j] != 0.0)
                e[load_keys[j]] = c.load[j];
        nodes.push_back(e);
    }
    doc["nodes"] = nodes;
    return doc.dump(2) + "\n";
}

std::string format_load_case() {
    return format_load_case(current_load_case(), node_names());
}
