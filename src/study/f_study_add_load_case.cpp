// study_add_load_case: takes a load case given as a load-case file holds it (the one a solution
// was computed with, say) into a study, whatever the panels hold now: the model's v_constr,
// v_force and v_acc are exchanged for that case's for the time of study_add_case and then
// given back. v_acc is formed as the acceleration panel forms it: the products of the signed
// angular velocities, then their squares.
#include "study/study.h"

#include <utility>

int study_add_load_case(study_state* s, const std::string& name, const load_case& lc) {
    const size_t n = static_cast<size_t>(model.nodes_a);
    node_rows_c constr;
    node_rows_d force;
    constr.reset(n);
    force.reset(n);
    for (const case_node_entry& e : lc.nodes)
        if (e.node >= 0 && e.node + 1 < model.nodes_a)
            for (int j = 0; j < 6; j++) {
                constr[e.node][j] = e.hold[j] ? 1 : 0;
                force[e.node][j] = e.load[j] != 0.0 ? e.load[j] : 0.0;
            }
    double acc[12];
    for (int i = 0; i < 9; i++)
        acc[i] = lc.motion[i];
    acc[9] = acc[6] * acc[7];
    acc[10] = acc[7] * acc[8];
    acc[11] = acc[8] * acc[6];
    for (int i = 6; i < 9; i++)
        acc[i] = acc[i] * acc[i];

    double saved_acc[12];
    for (int i = 0; i < 12; i++) {
        saved_acc[i] = model.v_acc[i];
        model.v_acc[i] = acc[i];
    }
    model.v_constr.swap(constr);
    model.v_force.swap(force);
    const int ok = study_add_case(s, name);
    model.v_constr.swap(constr);
    model.v_force.swap(force);
    for (int i = 0; i < 12; i++)
        model.v_acc[i] = saved_acc[i];
    return ok;
}
