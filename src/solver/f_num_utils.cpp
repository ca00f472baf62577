// lin_solve: solves m_amat * v_sol = v_hmat of size n in place by Gaussian elimination with
// partial pivoting. Warns once for every pivot below 1e-10 and reports a zero pivot itself.
// Returns 1 with v_sol written, or 0 after the error message (v_sol untouched).
#include "solver/solver.h"
#include "ui/ui.h"

static void warn_small_pivot() {
    MessagePopup("VELMORA: WARNING", "Pivot element is very small, matrix is ill-conditioned.\n"
                                     "Computed results may not be very accurate. Try to change\n"
                                     "the constraints or their number or the loads.");
}

int lin_solve(int n) {
    if (gauss_solve(model.m_amat, model.v_hmat, model.v_sol, n, warn_small_pivot) == 1)
        return 1;
    MessagePopup("VELMORA: ERROR", "Matrix singular, cannot solve linear equations system.\n"
                                   "Please modify the constraints or change their number.");
    return 0;
}
