// study_build_tmarker: the frame rows m_tmarker of the degree-of-freedom transformation of the
// loaded model (its mode rows are the mode shapes), obtained and filled as the compute command
// does, for a study that solves its cases itself:
// the previous solution is released first, sol_flag covers the new arrays, v_sol stays empty
// until a case's solution is put there. Returns 1, or 0 when the rows cannot be held.
#include "solver/solver.h"
#include "study/study.h"

#include <new>
#include <stdexcept>

int study_build_tmarker() {
    free_sol();
    const double bytes = 6.0 * 6.0 * (model.nodes_a - 1) * sizeof(double);
    if (!memory_fits(bytes))
        return 0;
    try {
        model.m_tmarker.assign(6, row_d(6 * static_cast<size_t>(model.nodes_a - 1), 0.0));
        model.v_sol.clear();
    } catch (const std::bad_alloc&) {
        table_d().swap(model.m_tmarker);
        return 0;
    } catch (const std::length_error&) {
        table_d().swap(model.m_tmarker);
        return 0;
    }
    model.sol_flag = 1;
    fill_tmarker();
    return 1;
}
