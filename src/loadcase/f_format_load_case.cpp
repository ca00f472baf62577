// format_load_case: the current load case as the text of a load-case file: the signed motion
// as the main panel's indicators show it, and one entry per node that holds a degree of
// freedom or carries a non-zero load, named by its name where that is unique, else by index.
// Numbers are written so that they read back to the same bits.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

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

std::string format_load_case() {
    static const char* const motion_keys[9] = {"ddX",     "ddY",    "ddZ",   "ddALPHA", "ddBETA",
                                               "ddGAMMA", "dALPHA", "dBETA", "dGAMMA"};
    static const int indicators[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                      MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                      MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};
    static const char* const dof_labels[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    static const char* const load_keys[6] = {"FX", "FY", "FZ", "LX", "LY", "LZ"};

    ordered_json doc = ordered_json::object();
    ordered_json motion = ordered_json::object();
    for (int i = 0; i < 9; i++) {
        double v = 0.0;
        GetCtrlVal(model.main_pnl, indicators[i], &v);
        motion[motion_keys[i]] = v;
    }
    doc["motion"] = motion;

    ordered_json nodes = ordered_json::array();
    if (model.memory_flag == 1) {
        const std::vector<std::string> names = node_names();
        std::map<std::string, int> uses;
        for (const std::string& n : names)
            uses[n]++;
        for (int k = 0; k + 1 < model.nodes_a && k < static_cast<int>(names.size()); k++) {
            ordered_json e = ordered_json::object();
            ordered_json hold = ordered_json::array();
            for (int j = 0; j < 6; j++)
                if (model.v_constr[k][j] == 1)
                    hold.push_back(dof_labels[j]);
            bool loaded = false;
            for (int j = 0; j < 6; j++)
                loaded = loaded || model.v_force[k][j] != 0.0;
            if (hold.empty() && !loaded)
                continue;
            if (uses[names[k]] == 1 && fits_json(names[k]))
                e["node"] = names[k];
            else
                e["index"] = k;
            if (!hold.empty())
                e["hold"] = hold;
            for (int j = 0; j < 6; j++)
                if (model.v_force[k][j] != 0.0)
                    e[load_keys[j]] = model.v_force[k][j];
            nodes.push_back(e);
        }
    }
    doc["nodes"] = nodes;
    return doc.dump(2) + "\n";
}
