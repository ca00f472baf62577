// A new body from a set of the file's modes: the modes to keep as the columns of the identity
// (a subset), optionally followed by static corrections (the part of each load case's static
// deflection that the kept modes miss, made mass-orthonormal to them and to each other, their
// stiffness block diagonalised). Every block of the body transforms with the matrix T of the new
// coordinates, q = T q': modal rows and columns are contracted with T, first-order terms in
// their middle (modal) index, the 3 nq columns of Gr and Ge in the layout the file uses.
//
// The pure pieces (parsing the mode list, the corrections' numerics on plain matrices, the
// transformation of one block on its dense form, the numbers' text) take their inputs as
// parameters; the writers work on the body document.
#pragma once

#include <string>
#include <vector>

// A dense matrix, rows x cols, row-major.
struct reduce_matrix {
    int rows = 0, cols = 0;
    std::vector<double> v;
    reduce_matrix() = default;
    reduce_matrix(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * c, 0.0) {
    }
    double& operator()(int r, int c) {
        return v[static_cast<size_t>(r) * cols + c];
    }
    double operator()(int r, int c) const {
        return v[static_cast<size_t>(r) * cols + c];
    }
};

// ---- The modes to keep ------------------------------------------------------------------------

// Reads MODES of --keep: mode numbers and ranges separated by commas ("1,2,5", "1-4,7"; blanks
// around the pieces are allowed), or the word "selection". Numbers go to `modes` (1-based,
// ascending, each once) and *selection is false; for "selection" `modes` is left empty and
// *selection is true. Returns 1, or 0 with `error` saying why (an empty list, a piece that is no
// number or range, a descending range, a mode that the body of `modes_a` modes does not have).
int parse_keep(const std::string& text,
               int modes_a,
               std::vector<int>* modes,
               bool* selection,
               std::string* error);
// "1 2 5" of mode numbers.
std::string keep_list_text(const std::vector<int>& modes);

// ---- Static corrections -----------------------------------------------------------------------

struct static_corrections {
    reduce_matrix t;          // nq x (kept + corrections): the kept columns of I, then corrections
    std::vector<double> ritz; // the corrections' Ritz values, ascending
    std::vector<int> dropped; // cases whose correction was already represented (0-based)
};

// Builds T = [kept columns of I, corrections] from the modal mass me and stiffness ke (nq x nq;
// their symmetric parts are used), the kept modes (0-based, ascending) and each case's full modal
// solution q[c] (nq entries). r_c = q_c with the kept entries set to 0; each r_c in turn is made
// Me-orthogonal to the kept modes and to the corrections before it (twice, for rounding) and
// Me-normalised; one whose remaining Me-norm is 0 or at most 1e-9 of its first Me-norm is
// dropped (it is represented already). The corrections' block of T^T Ke T is then diagonalised:
// the corrections are replaced by their Ritz vectors, Ritz values ascending, each vector's entry
// of largest magnitude (the first of equal ones) made positive. The kept modes stay the file's
// modes exactly. Returns 1, or 0 with `error` when the kept modes' mass matrix is not positive
// definite (Me is then no mass matrix).
int make_static_corrections(const reduce_matrix& me,
                            const reduce_matrix& ke,
                            const std::vector<int>& kept,
                            const std::vector<std::vector<double>>& q,
                            static_corrections* out,
                            std::string* error);
// T of a subset: the columns `kept` (0-based, ascending) of the nq x nq identity.
reduce_matrix subset_t(int nq, const std::vector<int>& kept);
// The label of correction n (1-based) with Ritz value lambda: "Static correction <n>: <f> Hz",
// f = sqrt(lambda) / 2 pi with four decimals (a negative lambda, a rounding of 0, as 0).
std::string correction_label(int n, double lambda);

// ---- One block on its dense form ---------------------------------------------------------------

// What an index of a block runs over: a plain dimension, the modes, or (the columns of Gr and Ge)
// the three axes times the modes.
enum { AXIS_PLAIN, AXIS_MODAL, AXIS_GYRO };
// The row and column kinds of a block by its name ("origin", "phi", ..., "De"); the middle index
// of first-order terms is always modal. False for a name that no rule covers.
bool block_axes(const std::string& name, int* row_axis, int* col_axis);

// A Taylor object's numbers: m0 nrow x ncol row-major, (i, j) at i ncol + j; m1 nrow x nq x ncol,
// (i, k, j) at (i nq + k) ncol + j (0-based); m1 empty when the block has no first-order terms.
struct taylor_dense {
    int nrow = 0, ncol = 0, nq = 0;
    std::vector<double> m0, m1;
};
// The 0-based column of mode k and axis j (0..2) among 3 nq gyroscopic columns: three columns per
// mode (3 k + j) when `triples`, else the axes as blocks of nq columns (j nq + k).
int gyro_column(bool triples, int nq, int k, int j);
// The block transformed by T (nq x nq'): modal rows by T^T, modal columns by T, the mode inside
// gyroscopic columns by T (in the same layout), the middle index of m1 by T. Each new entry is
// one sum over the old modes in ascending order, a product added at a time from 0.
taylor_dense transform_taylor(
    const taylor_dense& in, int row_axis, int col_axis, bool triples, const reduce_matrix& t);
// The structure code the values of a block call for: 0 every entry 0; for a square m0 without
// first-order terms 4 the identity, 1 diagonal, 2 symmetric; else 3.
int structure_of(const taylor_dense& b);

// A subset's new indices of an entry (1-based i, k, j; k = 0 for m0) of a block with these kinds,
// `map[a]` the new 1-based number of old mode a+1 or 0 when it is not kept, nq and nq_new the old
// and new mode counts. False when an index of the entry names a mode that is not kept (the entry
// goes).
bool subset_entry(int row_axis,
                  int col_axis,
                  bool triples,
                  int nq,
                  int nq_new,
                  const std::vector<int>& map,
                  int* i,
                  int* k,
                  int* j);

// ---- Numbers -----------------------------------------------------------------------------------

// The shortest text that reads back to the same double, in scientific form with the exponent
// letter D and at least two exponent digits: "1D+00", "-2.5D-03", "1.2345678901234567D+02",
// "0D+00", "-0D+00".
std::string sid_shortest(double v);

// ---- The body document in new coordinates -----------------------------------------------------

struct body_document;

// The new coordinates of a reduced body and their labels.
struct reduce_plan {
    std::vector<int> kept;           // the file's modes kept, 0-based, ascending
    bool full = false;               // false: a subset (t unused), entries keep their file text
    reduce_matrix t;                 // nq x nq' when full: [kept columns of I, corrections]
    std::vector<double> ritz;        // the corrections' Ritz values, ascending
    std::vector<int> dropped;        // cases whose correction was represented already
    std::vector<std::string> labels; // the labels of the new coordinates
};

// Whether every block of `doc` can be carried into new coordinates. Returns 1, or 0 with a
// one-line `error` naming the block (a part that no rule covers, an unknown index order of
// first-order entries or column layout of Gr or Ge, first-order terms in Me, Gr, Ge, Ke or De,
// counts that do not fit the mode count).
int reduce_check(const body_document& doc, std::string* error);
// The plan for keeping `kept` (0-based, ascending, not empty) of doc's modes: a subset when `q`
// is empty, else with one static correction per case of q (each case's full modal solution)
// from doc's Me (the identity when absent) and Ke. Labels: the kept modes' labels as the file
// has them, then correction_label of each correction. Returns 1, or 0 with `error`.
int make_reduce_plan(const body_document& doc,
                     const std::vector<int>& kept,
                     const std::vector<std::vector<double>>& q,
                     reduce_plan* plan,
                     std::string* error);
// `doc` in the coordinates of `plan` (doc must have passed reduce_check).
void reduce_document(const body_document& doc, const reduce_plan& plan, body_document* out);
// Writes `doc` as SID text to `path` through the replacement every output uses (an existing
// file is replaced only by the complete new one). Returns 1, or 0 with why in `error`.
int write_body_file(const std::string& path, const body_document& doc, std::string* error);

// ---- What the written body leaves ---------------------------------------------------------------

struct study_state;
struct case_input;
// The truncation error that a body in the coordinates of `plan` leaves for case c of study s
// whose full solution is v_sol: the system of the frame, the new coordinates and the same
// multipliers (for a subset the full system's rows and columns of these coordinates, as the
// study's truncated solves take them; else P^T A P and P^T b with P = diag(I, T, I)), solved by
// the study's elimination; e = ||Phi (q_M - T q')|| / ||Phi q_M|| through the study's R.
// Returns 1 with *error, or 0 when the system cannot be solved or Phi q_M is 0.
int reduced_case_error(const study_state& s,
                       const case_input& c,
                       const std::vector<double>& v_sol,
                       const reduce_plan& plan,
                       double* error);

// ---- The commands ------------------------------------------------------------------------------

struct reduce_options {
    std::string model_path; // the loaded model's file
    std::string out_path;   // the body to write
    std::string case_path;  // "" without -c
    std::string keep;       // the text of --keep; "" when not given
    bool corrections = false;
    double tolerance = 1.0; // percent, for the selection
    double limit = 0.0;     // for the study documents
    std::string json, csv;  // the study's documents, or ""
};
// velmora-report --write-body on the loaded model (panels loaded, model read): the study of the
// cases of o.case_path when given (its stdout lines and documents as a study run writes them),
// the modes to keep (o.keep, or the study's selection), the corrections, the body written; then
// on stdout the kept modes, the corrections and their frequencies, the file written, and per case
// the error the written body leaves. Returns the exit status: 1 a refusal (or the case file
// invalid), 5 the body not written, else the study's status (0 when there is none).
int reduce_command(const reduce_options& o);
// What is wrong with the command line of --write-body, as a usage error's text, or "": o's paths
// and options, whether --check, -o, --plot were given. The body may not overwrite the model or
// the case file (however its path is spelled) nor share a path with --json or --csv.
std::string reduce_usage_problem(const reduce_options& o, bool check, bool report, bool plot);
// SAVE BODY (commit) on the results panel: writes the body of MODES TO KEEP (S_{k*} of the
// solution shown, at RES_TOLERANCE) as a new SID file, with the static correction of the load
// case of the solution when STATIC CORRECTION is checked, through a save dialog that proposes
// "<model>_reduced.SID_FEM" beside the model. A note says what was written (the modes kept, the
// correction's frequency); a refusal or a file that cannot be written an error popup, the old
// file then left as it was. Returns 0.
int res_save_body(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// What write_reduced_body did.
enum { REDUCE_WRITTEN, REDUCE_REFUSED, REDUCE_NOT_WRITTEN };
// The whole job of every caller (the batch command, SAVE BODY, the Python module) once the model
// is read as a body document `doc`: checks it (reduce_check), plans the new coordinates for `kept`
// (0-based, ascending) and the cases' full modal solutions `q` (empty: a subset), and writes the
// reduced body to `out_path` (write_body_file). Returns REDUCE_WRITTEN with *plan;
// REDUCE_REFUSED with `error` "cannot write the reduced body: <why>" (the block named, or "no
// mode to keep"); REDUCE_NOT_WRITTEN with why the file could not be written.
int write_reduced_body(const body_document& doc,
                       const std::string& out_path,
                       const std::vector<int>& kept,
                       const std::vector<std::vector<double>>& q,
                       reduce_plan* plan,
                       std::string* error);
