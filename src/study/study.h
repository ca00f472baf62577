// Mode selection across load cases: the full solution of several cases of one body, one
// elimination for every set of cases with the same held degrees of freedom, the truncation
// error of keeping only the k most participating modes, and the smallest mode set that meets a
// tolerance in every case.
#pragma once

#include "diagnose/diagnose.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "results/results.h"

#include <functional>
#include <string>
#include <vector>

// ---- Elimination kept for reuse -------------------------------------------------------------

// A matrix eliminated by gauss_solve's rule (partial pivoting by rows, uppermost of equal
// magnitudes, a row with an exact 0 in the pivot column skipped), kept so that any number of
// right-hand sides can be solved with the same row operations.
struct lu_factors {
    int n = 0;
    table_d a;                                    // upper triangle U; below it the factors
    std::vector<std::vector<unsigned char>> used; // used[j][i]: row j took part in step i
    std::vector<int> pivot_row;                   // row exchanged with row i at step i
    std::vector<int> small_steps;                 // steps whose pivot was below 1e-10
    int failed_step = -1;                         // step with a zero or NaN pivot, or -1
};

// Eliminates a copy of a (its first n rows, each of at least n entries) exactly as gauss_solve
// does, entry by entry and operation by operation (a large one by gauss_solve itself, on the
// machine's threads). Returns 1, or 0 at the first zero or NaN pivot (failed_step says which;
// the small pivots met before it are listed).
int lu_factor(const table_d& a, int n, lu_factors* f);
// The same on the matrix already in f->a (its first n rows and columns; rows may be longer),
// reusing f's storage: for many small systems in a row.
int lu_factor_in_place(lu_factors* f, int n);
// Solves with the kept elimination: b (n entries) is transformed in place, x receives what
// gauss_solve would give for the same matrix and b, to the bit. Needs lu_factor to have
// returned 1.
void lu_apply(const lu_factors& f, row_d& b, row_d& x);
// Solves the system in a's first n rows and columns (rows may be longer; a and b are
// overwritten) with the same bits as lu_factor_in_place and lu_apply: x (at least n entries)
// as lu_apply gives it, *small_pivots the count of small_steps, 1 or 0 at a zero or NaN pivot
// (x then untouched), and -1 when go_on (may be empty; told the share of this system's work
// done) stopped it. On up to `threads` threads; 1 inside a parallel_for task.
int lu_solve(table_d& a,
             row_d& b,
             row_d& x,
             int n,
             int* small_pivots,
             const std::function<bool(double)>& go_on,
             int threads);

// ---- One load case as the system sees it ----------------------------------------------------

struct case_input {
    std::string name;                          // "" for the single case of a plain file
    std::vector<int> held;                     // held columns 6k + j, ascending
    std::vector<std::pair<int, double>> loads; // non-zero v_force entries, column ascending
    double acc[12] = {};                       // v_acc
    int group = -1;                            // index of its holds in study_state::groups
};

// ---- The study --------------------------------------------------------------------------

enum case_status { CASE_SOLVED, CASE_NOT_SOLVED, CASE_TRIVIAL };

// One truncated system: S_k (mode numbers, 1-based, ascending), whether it was solved, and
// e_k when it exists (solved and ||u_M|| > 0).
struct truncation_point {
    int k = 0;
    std::vector<int> modes;
    int solved = 0;
    int has_error = 0;
    double error = 0.0;
    int small_pivots = 0; // pivots below 1e-10 met (each one a warning)
    // 1 when the nested solution of the whole curve did not apply to this system, so that it
    // was solved by its own elimination
    int by_elimination = 0;
};

struct case_result {
    int status = CASE_NOT_SOLVED;
    row_d v_sol;                  // the full solution (N entries) when solved
    std::vector<int> small_steps; // small pivots of the full system
    int failed_step = -1;
    int not_finite = 0;                  // solved, but with an entry that is not finite: not solved
    std::vector<int> order;              // 0-based modes by |q| descending, equal |q| lower first
    std::vector<truncation_point> curve; // k = 1 .. modes_a (empty unless solved, not trivial)
    int keep = 0;                        // k*, 0 when no k meets the tolerance
    std::vector<int> keep_modes;         // S_{k*}, 1-based, ascending
    load_alignment alignment;            // of the case's loads and motion with the modes
    // What makes the full system singular or ill-conditioned (constraint_diagnosis), when it
    // could not be solved or met small pivots; empty otherwise.
    std::vector<std::string> diagnosis;
};

// One set of held degrees of freedom and its system matrix as the compute command assembles it.
struct hold_group {
    std::vector<int> held;
    table_d a; // N x N, before elimination
};

// What a study keeps between its cases: the body's share made once (m_coupl, the triangular
// factor R of the translational mode shapes, so that ||Phi d|| = ||R d||), every distinct set
// of holds with its matrix, and the cases in the order given.
struct study_state {
    int n_g = 0;            // modes_a + 6
    int tmarker_finite = 1; // every transformation entry finite (zero loads may be skipped)
    table_d coupl;          // m_coupl
    // ||r d|| = ||Phi d|| for the translational shapes Phi, by rows of modes_a entries: R, the
    // upper triangle of modes_a rows, or (a body of fewer shape rows than modes) Phi's own
    // 3 (nodes_a - 1) rows; r_norm takes either
    std::vector<double> r;
    std::vector<hold_group> groups;
    std::vector<case_input> cases;
};

// Readies the model state for a study as the compute command readies it for a solution (the
// previous solution released, sol_flag set, v_sol empty). Returns 1.
int study_build_tmarker();
// Prepares a study of the loaded model (after study_build_tmarker or a computation). Returns 1,
// or 0 when the arrays cannot be held.
int study_begin(study_state* s);
// Adds the loaded model's current load case (v_constr, v_force, v_acc) as a case named `name`;
// a set of holds not met before gets its matrix from the compute command's assembly. Returns
// 1, or 0 when the matrix cannot be held.
int study_add_case(study_state* s, const std::string& name);
// Adds the load case `lc` (as a load-case file holds it) as a case named `name`, whatever the
// model's current load case is. Returns 1, or 0 when the matrix cannot be held.
int study_add_load_case(study_state* s, const std::string& name, const load_case& lc);
// The right-hand side of `c` (N entries): bit for bit what build_hmat gives for that case.
void study_rhs(const study_state& s, const case_input& c, row_d* b);
// Solves every case (one elimination per set of holds), ranks its modes, computes its
// truncation curve and k* for `tolerance_pct`; results[i] belongs to s.cases[i].
void study_run(const study_state& s, double tolerance_pct, std::vector<case_result>* results);
// The truncation curve of one solved case: for k = 1 .. modes_a, S_k (the first k of `order`),
// the solution of the system a_full, b_full with the frame, the modes of S_k in mode order and
// every multiplier, and e_k against the full solution v_sol (whose elimination met
// full_small_pivots small pivots). The nested systems are solved in one pass where that
// applies, the others each by its own elimination.
// go_on, when given, is called now and then with the share of the work done (0 to 1); false
// stops the work: the curve is then empty and 0 is returned (else 1). The one pass and each
// elimination run on up to `threads` threads (the same curve on any number; 1 inside a
// parallel_for task).
int study_curve(const study_state& s,
                const table_d& a_full,
                const row_d& b_full,
                const row_d& v_sol,
                const std::vector<int>& order,
                std::vector<truncation_point>* curve,
                int full_small_pivots,
                const std::function<bool(double)>& go_on = {},
                int threads = 1);
// For tests and benchmarks: true solves every truncated system by its own elimination (the
// one pass is not tried). Set while no curve is computed.
void study_curve_by_elimination(bool on);
// Whether that switch is set (study_begin then takes R for the deflection norms in every case).
bool study_curve_by_elimination_on();
// k* = the smallest k with e_k <= tolerance_pct / 100 (0 when none), and S_{k*}.
void study_keep(const std::vector<truncation_point>& curve, double tolerance_pct, case_result* r);
// The study's selection: the union of every case's S_{k*}, in mode order, and of the modes of
// `also` (the modes kept by frequency) when given.
std::vector<int> study_selection(const std::vector<case_result>& results,
                                 const std::vector<int>* also = nullptr);
// The modes (1-based, ascending) whose frequency is at most `hz`: sqrt(Ke_ii) / 2 pi where Ke is
// diagonal, else the frequency its label (labels[i] of mode i + 1) states; a mode with neither
// is not kept.
std::vector<int>
modes_up_to_frequency(const model_state& m, const std::vector<std::string>& labels, double hz);

// The chart options that show a truncation curve: e_k per k (NaN where it
// has none), the tolerance in percent and k* for it.
chart_options curve_chart_options(const std::vector<truncation_point>& curve, double tolerance);

// ---- The study as data --------------------------------------------------------------------

struct results_info;
// Appends one element of the study document's "cases" for the case `name` with load case `lc`
// and result r, whose solution (unless it could not be solved) the model state holds;
// `indent` is that of the element's first line.
void study_json_case(std::string* out,
                     const std::string& name,
                     const load_case& lc,
                     const case_result& r,
                     const results_info& info,
                     const std::string& indent);
// Appends the study document's "selection": {"modes": [...], "per_case": {"<name>": [...]}},
// and "by_frequency": [...] after them when `by_frequency` is given (the modes kept by
// frequency, which "modes" then holds too).
void study_json_selection(std::string* out,
                          const std::vector<std::string>& names,
                          const std::vector<case_result>& results,
                          const std::vector<int>* by_frequency = nullptr);
// The study document (JSON) and table (CSV) of a run on the loaded model: `names[i]`,
// `applied[i]` (its load case as SAVE CASE would write it) and `res[i]` for each case, in case
// order. Puts each solved or trivial case's solution in the model state on the way.
void study_documents(const results_info& info,
                     double tolerance,
                     const std::vector<std::string>& names,
                     const std::vector<load_case>& applied,
                     const std::vector<case_result>& res,
                     std::string* json,
                     std::string* csv,
                     const std::vector<int>* by_frequency = nullptr);
// Appends the rows of case `name` to the study's CSV table
// "case,mode,q,percent,rank,cumulative_percent,error_k" from the solution the model state
// holds and the curve of r.
void study_csv_rows(std::string* out, const std::string& name, const case_result& r);

// Shows the messages of case `name` of a study as popups, each prefixed by the name: the
// compute command's warnings and errors for its full system and for every truncated one
// (", k=<k>" after the name), and the error of a trivial solution.
void study_tell(const std::string& name, const case_result& r);

// ---- The batch command's run of several cases -------------------------------------------

struct study_batch_options {
    std::string report;             // report path with "{case}" where the case name goes
    double limit = 0.0;             // percent, for the reports' node data
    double tolerance = 1.0;         // percent, for k*
    double max_frequency_hz = -1.0; // also keep every mode up to this frequency; < 0: none
    bool no_mpf = false;            // write no reports
    std::string json;               // the study document's path, or ""
    std::string csv;                // the study table's path, or ""
    // Writes the report of the solution in the model state to a path; whether it was written.
    std::function<bool(const std::string& path)> save;
    // When set: writes what else belongs to a solved case (its chart), with the solution in the
    // model state; whether it was written.
    std::function<bool(const std::string& name, const case_result& result)> also;
};
// `pattern` with every "{case}" replaced by `name`.
std::string study_report_path(const std::string& pattern, const std::string& name);
// Runs every case of `cases` on the loaded model (panels loaded), shows warnings and failures
// as popups prefixed by the case name, has `save` write one report per solved case and prints
// the summary on stdout. Returns the batch command's exit status.
int study_batch(const std::vector<named_case>& cases, const study_batch_options& o);

// ---- The results panel ------------------------------------------------------------------

// Computes the truncation curve of the solution in the model state (from the load case it was
// computed with) and shows the modes to keep for RES_TOLERANCE in RES_KEEP; the results panel
// calls it when it opens. With res_keep_on_open(false) it forgets the last curve and shows none
// (RES_KEEP empty, the chart without the curve) until RES_TOLERANCE asks for the modes to keep.
void res_keep_refresh();
// Forgets the last curve and empties RES_KEEP: the results panel opens without the curve of the
// solution shown before.
void res_keep_forget();
// Whether opening the results panel computes the truncation curve (true at start: the panel's
// MODES TO KEEP and chart show it). The batch command, which shows no panel, turns it off and
// computes a curve only for an output that needs one.
void res_keep_on_open(bool on);
// The truncation curve that res_keep_refresh computed last (empty when there is none).
const std::vector<truncation_point>& res_keep_curve();
// The study of the solution in the model state alone, from the load case it was computed with
// (whatever the panels hold now): its curve and k* at `tolerance_pct`. Returns 1 when the study
// was made (r->status says how the case came out), 0 when there is no solution or no room.
// With `progress` (a command's name) the work reports its progress through ReportProgress and
// stops when the user cancels: then 0, with *r empty, as if no study had been asked for.
int study_solution(double tolerance_pct, case_result* r, const char* progress = nullptr);
// Value changed of RES_TOLERANCE: RES_KEEP shows the modes to keep for the new tolerance.
int res_tolerance(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
