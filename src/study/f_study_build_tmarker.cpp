// study_build_tmarker: the degree-of-freedom transformation m_tmarker of the loaded model,
// obtained and filled as the compute command does, for a study that solves its cases itself:
// the previous solution is released first, sol_flag covers the new arrays, v_sol stays empty
// until a case's solution is put there. Returns 1, or 0 when the rows cannot be held.
#include "solver/solver.h"
#include "study/study.h"

#include <new>
#include <stdexcept>

int study_build_tmarker() {
    free_sol();
    const int n_g = model.modes_a + 6;
    const double bytes = static_cast<double>(n_g) * 6.0 * (model.nodes_a - 1) * sizeof(double);
    if (!memory_fits(bytes))
        return 0;
    try {
        model.m_tmarker.assign(n_g, row_d(6 * static_cast<size_t>(model.nodes_a - 1), 0.0));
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
