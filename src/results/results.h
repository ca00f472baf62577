// Results: the participation ranking, the results panel and the MPF report.
#pragma once

#include "model/model.h"

#include <string>
#include <utility>
#include <vector>

int show_res(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int res_node_list(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int res_limit(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int res_close(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int res_save(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// The four uses of the ranking, each with its own eligibility and listing rule:
//   RANK_OVERALL      every weight eligible; rank 1 always listed, rank >= 2 at >= 0.05 %
//   RANK_DOF          percentage > limit eligible; rank 1 when picked, rank >= 2 at >= 0.05 %
//   RANK_REPORT_Q     every weight eligible; rank 1 always listed, rank >= 2 when not 0
//   RANK_REPORT_NODE  as RANK_DOF (the report's node data repeat the panel's lists)
enum rank_variant { RANK_OVERALL, RANK_DOF, RANK_REPORT_Q, RANK_REPORT_NODE };

// One listed rank: rank r (1-based, counting distinct weights), the 1-based mode number, the
// pass value (the picked weight) and its percentage 100 * weight / total.
struct rank_row {
    int rank;
    int mode;
    double weight;
    double percent;
};

// Ranks the n non-negative weights x[0..n-1] (their sum is `total`) for `variant`, `limit` in
// percent (used by the degree-of-freedom variants only). Of equal weights only the lowest
// numbered mode is ranked; a weight of 0 never is. `rows` is emptied and filled in rank order;
// `work` is scratch (n entries). Neither allocates once its capacity suffices.
using rank_work = std::vector<std::pair<double, int>>;
void rank_modes(const double* x,
                int n,
                double total,
                rank_variant variant,
                double limit,
                rank_work* work,
                std::vector<rank_row>* rows);

// Overall weights of the solution: x[i] = |v_sol[6+i]| for the modes_a modes; returns their
// sum, added in mode order.
double overall_weights(const model_state& m, double* x);
// Weights at file node k in degree of freedom d (0..5 = TX..RZ):
// x[i] = |v_sol[6+i] * m_tmarker[6+i][6k+d]|; returns their sum, added in mode order.
double dof_weights(const model_state& m, int k, int d, double* x);
// Participation at file node k in degree of freedom d, in percent: out[i] = 100 * x[i] / total
// of dof_weights, 0 for every mode when the total is not above 0 (out: modes_a entries).
void dof_percent(const model_state& m, int k, int d, double* out);

// Elastic deflection of file node `node` (TX..RZ, body frame) for the modal coordinates
// q[0..modes_a-1] (mode order): out[d] = sum over modes i ascending of
// m_tmarker[6+i][6*node+d] * q[i], one rounding per operation, starting from 0.0.
void modal_displacement(const model_state& m, const double* q, int node, double out[6]);

// Whether m holds a solution that the results can read: sol_flag set, and v_sol and m_tmarker
// of the sizes that nodes_a and modes_a give.
bool solution_usable(const model_state& m);

// Label of row k of the main panel's node list, or "" when the list has no such row.
std::string main_node_label(int k);

// The whole MPF report as text, in pieces that follow each other in *out, for the report path
// `path` (as chosen), the SID file's name `sid_file`, the limit in percent and the node list's row
// labels (labels[k] for file node k; a missing one counts as ""), from the load case and the
// solution in m.
void write_mpf(const std::string& path,
               const std::string& sid_file,
               double limit,
               const std::vector<std::string>& labels,
               const model_state& m,
               std::vector<std::string>* out);

// Writes the text made of `pieces` to `path` so that an existing file there is replaced only by the
// complete new text: it goes to a new file beside it first, which is then renamed over the old one.
// On any failure nothing at `path` changes and the new file is removed. Returns 1, or 0 with a
// description of what failed in *error.
int write_report_file(const std::string& path,
                      const std::vector<std::string>& pieces,
                      std::string* error);

// Write exactly what printf's "%3d" and "%5.1f" would, quickly, to `at` (room for 3 and 5
// characters); return the number of characters, or 0 for a value they leave to printf.
int res_put_3d(char* at, int value);
int res_put_5_1f(char* at, double value);
// Appends the node field of file node k: its title from its node list label labels[k] (the
// text before the first ':', at most 20 characters; "" for a missing label), then blanks up to
// `width` characters.
void res_append_node_field(std::string* out,
                           const std::vector<std::string>& labels,
                           int k,
                           size_t width);
// Appends the report's node data to its pieces: one block per file node, in node order (see
// write_mpf), formatted by `parts` threads into as many pieces (0: as many as are worthwhile);
// the text is the same for any number.
void append_node_blocks(std::vector<std::string>* pieces,
                        const std::vector<std::string>& labels,
                        double limit,
                        const model_state& m,
                        int parts);
// Append exactly what printf's "%3d" and "%5.1f" would.
void res_append_3d(std::string* out, int value);
void res_append_5_1f(std::string* out, double value);
