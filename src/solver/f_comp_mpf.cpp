// comp_mpf: commit callback of MAIN_COMPUTE. For the loaded body and the current load case it
// obtains the solution arrays, assembles m_amat, m_coupl and v_hmat, solves with lin_solve into
// v_sol and reports the outcome; MAIN_SHOW_RES becomes usable on success only. A success is
// followed by a warning for loads that the modes can hardly carry (alignment). v_sol stays
// (until free_sol), with sol_case, the load case it was computed with; m_amat, v_hmat and
// m_coupl are released. The solution there was before stays until the new one is done; the work
// reports its progress under "COMPUTE", and CANCEL puts the old solution (or none), its load
// case and MAIN_SHOW_RES back as they were. The degree-of-freedom transformation is read where it
// is used (its frame rows from the node positions, its mode rows from the mode shapes), never held.
// Returns 0.
#include "diagnose/diagnose.h"
#include "loadcase/loadcase.h"
#include "solver/solver.h"
#include "ui/ui.h"

#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

// What the book-keeping of one separately obtained row costs besides its entries.
static const double row_cost = 32.0;

template <typename T> static void release(T& v) {
    T().swap(v);
}

static void release_run_arrays() {
    release(model.m_amat);
    release(model.v_hmat);
    release(model.m_coupl);
}

// The arrays of a run that cannot be completed are of no use; v_sol is left to
// free_sol once sol_flag covers them.
static void no_space() {
    release_run_arrays();
    MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
}

// The row tables and the vectors; 1, or 0 when they cannot be held.
static int obtain_tables(int n_g, long long n) {
    if (n > INT_MAX)
        return 0;
    const double bytes = (1.0 * n_g + n) * sizeof(row_d) + 2.0 * n * sizeof(double);
    if (!memory_fits(bytes))
        return 0;
    try {
        model.m_coupl.resize(n_g);
        model.m_amat.resize(n);
        model.v_hmat.assign(n, 0.0);
        model.v_sol.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

// The rows of m_amat, then those of m_coupl; 1, or 0 when they cannot be held. The
// whole is checked first so that a system too large for this machine is refused before any of it is
// touched.
static int obtain_rows(int n_g, int n) {
    const double bytes = static_cast<double>(n) * (n * sizeof(double) + row_cost) +
                         static_cast<double>(n_g) * (12.0 * sizeof(double) + row_cost);
    if (!memory_fits(bytes))
        return 0;
    try {
        for (int i = 0; i < n; i++)
            model.m_amat[i].assign(n, 0.0);
        for (int r = 0; r < n_g; r++)
            model.m_coupl[r].assign(12, 0.0);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

// The load case of this run, kept with the solution; 1, or 0 when it cannot be held.
static int take_case() {
    try {
        model.sol_case = current_load_case();
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

// The solution there was before this run, taken out of the model state (as if released) and
// kept until the new one is done, so that CANCEL can put it back as it was.
struct kept_solution {
    row_d v_sol;
    load_case sol_case;
    int sol_flag;
    kept_solution() : sol_case{}, sol_flag(model.sol_flag) {
        v_sol.swap(model.v_sol);
        std::swap(sol_case, model.sol_case);
        model.sol_flag = 0;
    }
    void put_back() {
        model.v_sol.swap(v_sol);
        std::swap(sol_case, model.sol_case);
        model.sol_flag = sol_flag;
        drop();
    }
    void drop() {
        release(v_sol);
        sol_case = load_case{};
    }
};

enum run_outcome { RUN_CANCELLED, RUN_NO_SPACE, RUN_FAILED, RUN_SOLVED };

// Obtains, assembles and solves; every outcome but CANCEL has shown its message.
static run_outcome run(long long held, const progress_scope& progress) {
    if (!progress(0.0))
        return RUN_CANCELLED;
    const int n_r = model.nodes_a - 1;
    const int n_g = model.modes_a + 6;
    const long long n_big = n_g + held;
    const long long n_c_big = 6LL * n_r;
    if (n_c_big > INT_MAX || !obtain_tables(n_g, n_big)) {
        // Not covered by sol_flag, so free_sol would never release what was obtained.
        release(model.v_sol);
        no_space();
        return RUN_NO_SPACE;
    }
    model.sol_flag = 1;
    const int n = static_cast<int>(n_big);
    if (!obtain_rows(n_g, n) || !take_case()) {
        no_space();
        return RUN_NO_SPACE;
    }

    fill_amat();
    fill_coupl();
    build_hmat();
    if (!progress(0.0))
        return RUN_CANCELLED;
    const int solved = lin_solve(n, progress.go_on());
    return solved < 0 ? RUN_CANCELLED : solved == 1 ? RUN_SOLVED : RUN_FAILED;
}

int comp_mpf(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || model.memory_flag != 1)
        return 0;
    int was_dimmed = 1;
    GetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, &was_dimmed);
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 1);

    const int n_r = model.nodes_a - 1;
    long long held = 0;
    for (int k = 0; k < n_r; k++)
        for (int j = 0; j < 6; j++)
            if (model.v_constr[k][j] == 1)
                held++;

    kept_solution old;
    run_outcome outcome;
    {
        const progress_scope progress("COMPUTE");
        outcome = run(held, progress);
    }
    if (outcome == RUN_CANCELLED) { // everything as before the command
        release_run_arrays();
        old.put_back();
        SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, was_dimmed);
        return_free_memory();
        return 0;
    }
    old.drop();
    if (outcome == RUN_NO_SPACE)
        return 0;
    if (outcome == RUN_SOLVED) {
        MessagePopup("VELMORA", "Computation of weighing coefficients successful");
        // Loads that the modes can hardly carry: the ranking then reflects rounding.
        for (const std::string& w : alignment_warnings(case_alignment(model, model.sol_case)))
            MessagePopup("VELMORA: WARNING", w.c_str());
        SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 0);
    } else {
        MessagePopup("VELMORA: ERROR", "Computation of weighing coefficients not successful");
    }
    release_run_arrays();
    return_free_memory(); // the rows of m_amat would otherwise stay resident
    return 0;
}
