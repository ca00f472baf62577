// json_model: appends the "model" value of a results or study document, on one line:
// {"file": MAIN_SID_FILE's text, "nodes": file nodes, "modes": modes_a, "mass": body_mass}.
#include "export/export.h"

void json_model(std::string* out, const results_info& info, const model_state& m) {
    out->append("{\"file\": ");
    json_string(out, info.sid_file);
    out->append(", \"nodes\": " + std::to_string(m.nodes_a - 1) +
                ", \"modes\": " + std::to_string(m.modes_a) + ", \"mass\": ");
    json_number(out, m.body_mass);
    out->push_back('}');
}
