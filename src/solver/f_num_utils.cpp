// lin_solve: solves m_amat * v_sol = v_hmat of size n in place by Gaussian elimination with
// partial pivoting. Warns once for every pivot below 1e-10 and reports a zero pivot itself. A
// solution with an entry that is not finite (an infinite value in the model, or a load or a
// motion whose terms overflow) cannot be used: it is reported as an error and v_sol is left
// all zeros, as a failed elimination leaves it.
// The small-pivot warnings and the singular error carry, as their details, what in the held
// degrees of freedom causes them (constraint_diagnosis), found once per solve when first needed.
// go_on (may be empty) hears the elimination's progress and may stop it (gauss_solve).
// Returns 1 with v_sol written, 0 after the error message, or -1, without a message and with
// v_sol untouched, when go_on stopped it.
#include "diagnose/diagnose.h"
#include "solver/solver.h"
#include "ui/ui.h"

#include <cmath>
#include <new>

namespace {

// The diagnosis of the current solve: made at its first small pivot or at its failure.
struct solve_diagnosis {
    bool made = false;
    std::string text;
};
solve_diagnosis& diagnosis() {
    static solve_diagnosis d;
    return d;
}

const char* diagnosis_details() {
    solve_diagnosis& d = diagnosis();
    if (!d.made) {
        d.made = true;
        try {
            d.text = diagnosis_text(constraint_diagnosis(model, held_columns(model)), "");
        } catch (const std::bad_alloc&) {
            d.text.clear(); // the messages go on without their details
        }
    }
    return d.text.c_str();
}

} // namespace

static void warn_small_pivot() {
    MessagePopupDetails("VELMORA: WARNING",
                        "Pivot element is very small, matrix is ill-conditioned.\n"
                        "Computed results may not be very accurate. Try to change\n"
                        "the constraints or their number or the loads.",
                        diagnosis_details());
}

static bool all_finite(const row_d& x, int n) {
    for (int i = 0; i < n; i++)
        if (!std::isfinite(x[i]))
            return false;
    return true;
}

int lin_solve(int n, const std::function<bool(double)>& go_on) {
    diagnosis() = solve_diagnosis();
    const int solved =
        gauss_solve(model.m_amat, model.v_hmat, model.v_sol, n, warn_small_pivot, go_on);
    if (solved < 0)
        return -1;
    if (solved != 1) {
        MessagePopupDetails("VELMORA: ERROR",
                            "Matrix singular, cannot solve linear equations system.\n"
                            "Please modify the constraints or change their number.",
                            diagnosis_details());
        return 0;
    }
    if (!all_finite(model.v_sol, n)) {
        for (int i = 0; i < n; i++)
            model.v_sol[i] = 0.0;
        MessagePopup("VELMORA: ERROR", "Solution not finite, cannot use linear equations system.\n"
                                       "Please check the values of the model file, the loads\n"
                                       "and the motion of the reference frame.");
        return 0;
    }
    return 1;
}
