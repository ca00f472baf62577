// solution_curve: the truncation curve of the solution in the model state, made by a study of
// its one load case: the load case it was computed with (its holds and loads, which the panels
// cannot change without dimming the results, and its motion, which the motion panel may have
// changed since). The study solves that case again with the same elimination; a curve is given
// only when that solution is the model's to the bit.
#include "loadcase/loadcase.h"
#include "results/results.h"

#include <cstring>
#include <new>

static bool same_nodes(const load_case& a, const load_case& b) {
    if (a.nodes.size() != b.nodes.size())
        return false;
    for (size_t i = 0; i < a.nodes.size(); i++) {
        const case_node_entry &x = a.nodes[i], &y = b.nodes[i];
        if (x.node != y.node)
            return false;
        for (int j = 0; j < 6; j++)
            if ((x.hold[j] != 0) != (y.hold[j] != 0) || x.load[j] != y.load[j])
                return false;
    }
    return true;
}

bool solution_curve(double tolerance, std::vector<truncation_point>* curve) {
    curve->clear();
    if (!solution_usable(model) || !same_nodes(current_load_case(), model.sol_case))
        return false;
    double saved[12];
    std::memcpy(saved, model.v_acc, sizeof saved);
    try {
        study_state s;
        bool added = false;
        if (study_begin(&s)) {
            // The motion of the solution, held as the motion panel holds it.
            motion_products(model.sol_case.motion, model.v_acc);
            added = study_add_case(&s, "") == 1;
        }
        std::memcpy(model.v_acc, saved, sizeof saved);
        if (!added)
            return false;
        std::vector<case_result> r;
        study_run(s, tolerance, &r);
        if (r.size() != 1 || r[0].status != CASE_SOLVED || r[0].v_sol != model.v_sol)
            return false;
        curve->swap(r[0].curve);
        return true;
    } catch (const std::bad_alloc&) {
        std::memcpy(model.v_acc, saved, sizeof saved);
        curve->clear();
        return false;
    }
}
