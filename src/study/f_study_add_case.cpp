// study_add_case: takes the loaded model's current load case into a study: its held degrees of
// freedom (v_constr equal to 1, file nodes ascending, TX..RZ), its non-zero loads and v_acc.
// The first case with a set of holds brings that set's system matrix, filled by the compute
// command's own assembly; later cases with the same holds share it.
#include "solver/solver.h"
#include "study/study.h"

#include <new>
#include <utility>

int study_add_case(study_state* s, const std::string& name) {
    case_input c;
    c.name = name;
    const int n_r = model.nodes_a - 1;
    for (int k = 0; k < n_r; k++)
        for (int j = 0; j < 6; j++) {
            if (model.v_constr[k][j] == 1)
                c.held.push_back(6 * k + j);
            if (model.v_force[k][j] != 0.0)
                c.loads.emplace_back(6 * k + j, model.v_force[k][j]);
        }
    for (int i = 0; i < 12; i++)
        c.acc[i] = model.v_acc[i];
    for (size_t g = 0; g < s->groups.size(); g++)
        if (s->groups[g].held == c.held)
            c.group = static_cast<int>(g);
    if (c.group < 0) {
        const size_t n = s->n_g + c.held.size();
        if (!memory_fits(static_cast<double>(n) * n * sizeof(double)))
            return 0;
        hold_group g;
        g.held = c.held;
        try {
            table_d saved;
            saved.swap(model.m_amat);
            model.m_amat.assign(n, row_d(n, 0.0));
            fill_amat();
            g.a.swap(model.m_amat);
            model.m_amat.swap(saved);
        } catch (const std::bad_alloc&) {
            table_d().swap(model.m_amat);
            return 0;
        }
        c.group = static_cast<int>(s->groups.size());
        s->groups.push_back(std::move(g));
    }
    s->cases.push_back(std::move(c));
    return 1;
}
