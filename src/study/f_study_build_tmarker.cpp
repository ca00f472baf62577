// study_build_tmarker: makes the loaded model ready for a study that solves its cases itself,
// as the compute command makes it ready for one solution: the previous solution is released,
// sol_flag covers the new one, v_sol stays empty until a case's solution is put there. The
// degree-of-freedom transformation itself is never held (its frame rows follow from the node
// positions, its mode rows are the mode shapes). Returns 1.
#include "solver/solver.h"
#include "study/study.h"

int study_build_tmarker() {
    free_sol();
    model.v_sol.clear();
    model.sol_flag = 1;
    return 1;
}
