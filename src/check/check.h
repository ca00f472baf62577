// The model check: is a loaded body sound before its modes are ranked? Seven checks on the
// model state that the reader fills (mass and centre of gravity, inertia, stiffness,
// frequencies, effective mass, the modal assurance criterion, nodes) and two on the whole file
// (consistency, layout), each a pass, a warning or a note with its figures; the frequency table
// and the effective-mass table; the plain table, the JSON document and the check panel that
// show them.
#pragma once

#include "body/body.h"
#include "model/model.h"

#include <functional>
#include <string>
#include <vector>

enum check_status { CHECK_PASS, CHECK_NOTE, CHECK_WARNING };

// One relation between the blocks of the file (the consistency check).
struct check_relation {
    std::string name;
    double residual; // relative to the largest entry involved; NaN when it cannot be tested
};

struct check_item {
    std::string name; // "mass", "inertia", "stiffness", "frequencies", "effective_mass", ...
    check_status status;
    std::string text;                           // the findings with their figures, one line
    std::vector<check_relation> relations = {}; // the consistency check's relations
};

// One row of the effective-mass table: mode i's share of the body's mass and inertia per
// direction, 100 Ct[i][d] (Me^-1 Ct)[i][d] / mass and 100 Cr[i][d] (Me^-1 Cr)[i][d] / J[d][d]
// (NaN where the mass is not positive and finite, or J[d][d] is 0), and the running sum of the
// mass shares.
struct check_mode_row {
    int mode;  // 1-based
    double hz; // sqrt(Ke_ii) / 2 pi when Ke is diagonal and Me the identity, else NaN
    double mass_percent[3], inertia_percent[3], cumulative_mass_percent[3];
};

// One natural frequency of Ke, in ascending order of the eigenvalue.
struct check_frequency {
    int mode;        // 1-based mode of this diagonal entry when Ke is diagonal, else 0
    double lambda;   // eigenvalue of the symmetric part of Ke
    double hz;       // sqrt(lambda) / 2 pi; NaN when lambda < 0
    double label_hz; // the mode label's frequency; NaN when none or when Ke is coupled
};

struct mac_pair {
    int a, b; // 1-based modes, a < b
    double mac;
};

struct model_check {
    std::string file; // the loaded file's name
    int nodes;        // file nodes
    int modes;
    double mass;
    std::vector<check_item> checks; // the nine checks (run_model_check)
    std::vector<check_frequency> frequencies;
    double effective_mass_percent[3];       // x, y, z
    double effective_inertia_percent[3];    // NaN where J's diagonal entry is 0
    std::vector<mac_pair> mac_pairs;        // pairs above 0.9, by a then b
    std::vector<check_mode_row> mode_table; // the effective-mass table, in mode order
};

// The whole file of the loaded model as far as the check needs it: the body's blocks (the
// nodes measured while they are read, not kept). `read` 1: read; 0: no file at hand (a body
// made in memory) or the file could not be read as a whole SID file (`error` says why).
struct check_document {
    int read = 0;
    std::string error;
    body_document doc;
};
// Reads the file the model was loaded from (model.sid_path). Returns `read`.
int read_check_document(const model_state& m, check_document* out);
// The modal mass matrix Me of the document, modes x modes row-major (the identity when the
// file holds no Me, or it was not read); true when it is the identity to 1e-9 of its largest
// entry (every figure of the check is then what it is without Me).
bool modal_mass_matrix(const check_document& d, int modes, std::vector<double>* me);
// The generalised eigenvalues of the symmetric parts of (Ke, Me), ascending; empty when Ke or
// Me is not finite or Me is not positive definite. Throws std::bad_alloc when the machine
// cannot hold the matrices.
std::vector<double> generalized_eigenvalues(const model_state& m, const std::vector<double>& me);
// The frequency table of those eigenvalues (no mode, no label frequency: they belong to no
// single mode).
std::vector<check_frequency> generalized_frequency_table(const model_state& m,
                                                         const std::vector<double>& me);
// The effective mass with Me^-1 (Me not the identity): totals as check_effective_mass gives
// them for mass-normalised modes.
check_item check_effective_mass_me(const model_state& m,
                                   const std::vector<double>& me,
                                   double mass_percent[3],
                                   double inertia_percent[3]);
// The effective-mass check from the sums per direction of the modes' mass and inertia terms.
check_item effective_mass_item(const model_state& m,
                               const double t[3],
                               const double q[3],
                               double mass_percent[3],
                               double inertia_percent[3]);
// X = Me^-1 C (C: Ct or Cr of the model), modes x 3 row-major; false (X NaN) when Me is
// singular or not finite.
bool me_solve(const std::vector<double>& me, const table_d& c, int modes, std::vector<double>* x);
// The effective-mass table, one row per mode in mode order; `me` null for the identity.
std::vector<check_mode_row> effective_mass_table(const model_state& m,
                                                 const std::vector<double>* me);
// The relations between the file's blocks, and the file's dialect.
check_item check_consistency(const check_document& d);
check_item check_layout(const check_document& d);
// The rows of the check panel's effective-mass list: a row of column titles, then one row a
// mode.
void check_mode_rows(const model_check& c, std::vector<std::string>* rows);

// The individual checks. `m` is a loaded model (memory_flag 1).
check_item check_mass(const model_state& m);
check_item check_inertia(const model_state& m);
// Eigenvalues of the symmetric part of Ke, ascending; exactly the diagonal entries when every
// off-diagonal entry is 0. Empty when Ke holds a value that is not finite.
std::vector<double> ke_eigenvalues(const model_state& m);
// True when every off-diagonal entry of Ke is exactly 0.
bool ke_is_diagonal(const model_state& m);
check_item check_stiffness(const model_state& m, const std::vector<double>& lambda);
// The frequency table from the eigenvalues and the mode list's label texts (mode order).
std::vector<check_frequency> frequency_table(const model_state& m,
                                             const std::vector<double>& lambda,
                                             const std::vector<std::string>& labels);
// `mass_normalised` false: the frequencies are the generalised ones of (Ke, Me), compared with
// the labels as for a coupled Ke, and the text says that Me is not the identity.
check_item check_frequencies(const model_state& m,
                             const std::vector<check_frequency>& table,
                             const std::vector<std::string>& labels,
                             bool mass_normalised = true);
// The frequency in Hz that a mode label states: the number written right before "Hz".
// False when the label holds none.
bool label_hz(const std::string& label, double* hz);
check_item
check_effective_mass(const model_state& m, double mass_percent[3], double inertia_percent[3]);
// Gram matrix G[a*modes + b] = sum over file nodes and directions of phi_a * phi_b, each mode's
// shape scaled by a power of two that brings its largest entry into [0.5, 1) (exact, so that
// no product overflows); `scale_log2` receives each mode's exponent. Non-finite shapes give
// non-finite rows.
std::vector<double> mode_gram(const model_state& m, std::vector<int>* scale_log2);
check_item check_mac(const model_state& m, std::vector<mac_pair>* pairs);
check_item check_nodes(const model_state& m, const std::vector<std::string>& names);

// Pairs of nodes at the same position: how many, and the four lowest of the first 64 found
// (each pair lower index first). `xyz` are the coordinate rows, `finite` the indices of the
// nodes whose coordinates are all finite, `lo` their least coordinates; positions within `tol`
// of each other count where `tol` is positive and finite (and at least 1e-12 of the diagonal of
// their box, as the node check takes it, so that every cell of the grid is an integer).
// `pairwise` compares every pair of neighbouring nodes (the plain form); otherwise clusters
// are counted as a whole.
struct node_pairs {
    long long count = 0;
    std::vector<std::pair<int, int>> examples;
};
node_pairs coincident_nodes(const double* const xyz[3],
                            std::vector<int> finite,
                            const double lo[3],
                            double tol,
                            bool pairwise = false);

// Every check of the loaded model, with the names and labels of the main panel's lists.
// Returns 1, or 0 when no model is loaded. Throws std::bad_alloc before any check when the
// machine cannot hold what the checks need at their peak (model_check_bytes). With `go_on`, it
// is told the share of the checks done before each (0 to 1); once it answers false the checks
// stop, *out is left as it was and the result is 0.
int run_model_check(model_check* out, const std::function<bool(double)>& go_on = nullptr);
// The most memory the checks of a model of `modes` modes hold at one time: the Gram matrix of
// the mode shapes with its work (which is at least what the eigenvalues of a coupled Ke take).
double model_check_bytes(int modes);

// velmora-report --check after the model has been loaded: the plain table to stdout and the
// JSON document to `json_path` unless it is empty ("-": to stdout in place of the table).
// Returns the exit status: 0 checked, 1 no model, 5 JSON file not written.
int check_command(const std::string& json_path);

// The plain table: a title line, one line per check, then the frequency table.
std::string check_table_text(const model_check& c);
// The "velmora-check" JSON document (ends with a line feed).
std::string check_json(const model_check& c);

// The rows of the check panel: one per check (its findings wrapped onto further rows) and the
// frequency table with a row of column titles, in the list's column escapes.
void check_list_rows(const model_check& c,
                     std::vector<std::string>* checks,
                     std::vector<std::string>* frequencies);
// The check panel's commands: MAIN_CHECK opens it for the loaded model, CHECK_CLOSE closes it.
int show_check(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int check_close(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// Keeps Eigen's product blocking fixed while it lives, so that its matrix products sum in the
// same order on every machine, whatever cache sizes the processor reports.
struct fixed_eigen_blocking {
    fixed_eigen_blocking();
    ~fixed_eigen_blocking();
    fixed_eigen_blocking(const fixed_eigen_blocking&) = delete;
    fixed_eigen_blocking& operator=(const fixed_eigen_blocking&) = delete;
    long saved[3];
};

// The distance of two points; +inf when it overflows.
double check_distance(const double a[3], const double b[3]);

// A number for the check's texts: %.6g in the C conventions; "inf", "nan" as they are.
std::string check_number(double v);
