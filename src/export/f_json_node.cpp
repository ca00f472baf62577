// json_node: appends the element of "nodes" for file node k, named `name`, on one line:
// {"node", "index", "displacement": the elastic deflection TX..RZ (modal_displacement of the
// solution's q), "percent": for each of TX..RZ every mode's 100 * c_i / C (dof_percent: c_i the
// weights of dof_weights, C their sum, 0 for every mode where C is not above 0)}.
#include "export/export.h"
#include "results/results.h"

void json_node(
    std::string* out, const model_state& m, int k, const std::string& name, double* weights) {
    out->append("{\"node\": ");
    json_string(out, name);
    out->append(", \"index\": " + std::to_string(k) + ", \"displacement\": [");
    double u[6];
    modal_displacement(m, m.v_sol.data() + 6, k, u);
    for (int d = 0; d < 6; d++) {
        if (d)
            out->append(", ");
        json_number(out, u[d]);
    }
    out->append("], \"percent\": [");
    for (int d = 0; d < 6; d++) {
        out->append(d ? ", [" : "[");
        dof_percent(m, k, d, weights);
        for (int i = 0; i < m.modes_a; i++) {
            if (i)
                out->append(", ");
            json_number(out, weights[i]);
        }
        out->push_back(']');
    }
    out->append("]}");
}
