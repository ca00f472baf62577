// Results: the participation ranking, the results panel and the MPF report.
#pragma once

#include "files/files.h"
#include "model/model.h"
#include "ui/chart_data.h"
#include "ui/ui.h"

#include <functional>
#include <string>
#include <string_view>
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
// `work` is scratch (n + 1 entries, kept between calls). Neither allocates once its size
// suffices.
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
// x[i] = |v_sol[6+i] * tmarker_mode(m, i, 6k+d)|; returns their sum, added in mode order.
double dof_weights(const model_state& m, int k, int d, double* x);
// dof_weights of the `count` file nodes first .. first + count - 1 in every degree of freedom
// d, the same bits, read mode by mode: x[(6 g + d) modes_a + i] and totals[6 g + d] for node
// first + g (x: 6 count modes_a entries, totals: 6 count).
void node_run_weights(const model_state& m, int first, int count, double* x, double* totals);
// Participation at file node k in degree of freedom d, in percent: out[i] = 100 * x[i] / total
// of dof_weights, 0 for every mode when the total is not above 0 (out: modes_a entries).
void dof_percent(const model_state& m, int k, int d, double* out);

// Elastic deflection of file node `node` (TX..RZ, body frame) for the modal coordinates
// q[0..modes_a-1] (mode order): out[d] = sum over modes i ascending of
// tmarker_mode(m, i, 6*node+d) * q[i], one rounding per operation, starting from 0.0.
void modal_displacement(const model_state& m, const double* q, int node, double out[6]);

// Whether m holds a solution that the results can read: sol_flag set, and v_sol and the mode
// shapes of the sizes that nodes_a and modes_a give.
bool solution_usable(const model_state& m);

// Label of row k of the main panel's node list, or "" when the list has no such row.
std::string main_node_label(int k);

// The node labels a report names its nodes by (labels[k] for file node k), read where they are
// kept: a vector of them, or the rows of a list box in place (no copy of a million labels).
class node_labels {
  public:
    node_labels(const std::vector<std::string>& labels) : vector_(&labels) {}
    node_labels(const list_labels& labels) : list_(&labels) {}
    size_t size() const { return vector_ ? vector_->size() : list_->size(); }
    std::string_view operator[](size_t k) const {
        return vector_ ? std::string_view((*vector_)[k]) : (*list_)[k];
    }

  private:
    const std::vector<std::string>* vector_ = nullptr;
    const list_labels* list_ = nullptr;
};

// The whole MPF report as text, in pieces that follow each other in *out, for the report path
// `path` (as chosen), the SID file's name `sid_file`, the limit in percent and the node list's row
// labels (labels[k] for file node k; a missing one counts as ""), from the load case and the
// solution in m.
void write_mpf(const std::string& path,
               const std::string& sid_file,
               double limit,
               const node_labels& labels,
               const model_state& m,
               std::vector<std::string>* out);
// The same report handed to `put` piece by piece as it is made, the node data in runs of
// consecutive nodes of some megabytes, so that a writer never holds it whole. With `go_on`, it
// is told the share of the nodes written after every run (from 0 to 1); once it answers false
// the report stops there and write_mpf returns false (the text is then incomplete).
bool write_mpf(const std::string& path,
               const std::string& sid_file,
               double limit,
               const node_labels& labels,
               const model_state& m,
               const std::function<void(const std::string&)>& put,
               const std::function<bool(double)>& go_on = nullptr);

// Write exactly what printf's "%3d" and "%5.1f" would, quickly, to `at` (room for 3 and 5
// characters); return the number of characters, or 0 for a value they leave to printf.
int res_put_3d(char* at, int value);
int res_put_5_1f(char* at, double value);
// Appends the node field of file node k: its title from its node list label labels[k] (the
// text before the first ':', at most 20 characters; "" for a missing label), then blanks up to
// `width` characters.
void res_append_node_field(std::string* out,
                           const node_labels& labels,
                           int k,
                           size_t width);
// Appends the report's node data to its pieces: one block per file node, in node order (see
// write_mpf), formatted by `parts` threads into as many pieces (0: as many as are worthwhile);
// the text is the same for any number.
void append_node_blocks(std::vector<std::string>* pieces,
                        const node_labels& labels,
                        double limit,
                        const model_state& m,
                        int parts);
// The same for the file nodes first .. end-1 only.
void append_node_blocks(std::vector<std::string>* pieces,
                        const node_labels& labels,
                        double limit,
                        const model_state& m,
                        int parts,
                        int first,
                        int end);
// Append exactly what printf's "%3d" and "%5.1f" would.
void res_append_3d(std::string* out, int value);
void res_append_5_1f(std::string* out, double value);

// What the chart shows beside the solution: the order of the bars, and the truncation curve
// when there is one (error[k-1] = e_k as a fraction, NaN where it has none; empty: no curve)
// with the tolerance in percent and k* (0: none).
struct chart_options {
    bool by_rank = false;
    std::vector<double> error;
    double tolerance = 1.0;
    int keep = 0;
    std::string title;
};

// The chart of the solution in m: a bar per mode (its overall participation in percent, in
// mode order or by rank), labelled by mode number, with the mode's list label, q and percent
// as its tooltip (labels[i] for mode i+1); the line of cumulative percent over the k highest
// ranked modes; the curve 100 * e_k with the tolerance line and k* marked.
chart_data results_chart(const model_state& m,
                         const std::vector<std::string>& labels,
                         const chart_options& options);

// The mode number that bar `position` (1-based) of such a chart stands for; 0 for none.
int chart_bar_mode(const model_state& m, bool by_rank, int position);

// Results-panel commands of the chart.
// res_chart (commit with event_data1 = bar position): selects that bar's mode in the main
// panel's mode list (an animation that runs shows it from its next frame).
int res_chart(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// res_chart_order (commit of RES_CHART_BY_RANK): draws the bars in rank or in mode order.
int res_chart_order(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// res_animate (commit): RES_ANIMATE runs the animation of the mode chosen in the main panel's
// mode list in the main graph, the main panel staying dimmed; RES_STOP ends it.
int res_animate(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// res_amplitude (commit of RES_AMPLITUDE): the main panel's AMPLITUDE takes the value, so that
// an animation that runs follows it from its next frame; the results panel shows the main
// panel's amplitude when it opens.
int res_amplitude(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// Ends an animation that res_animate started (closing the results panel does this).
void res_stop_animation();
// Draws the results panel's chart for the current solution, or empties it without one.
void res_draw_chart();
// The labels of the modes as the main panel's mode list shows them: the text after a row's
// first column escape (the whole row when it has none).
std::vector<std::string> mode_list_labels();
// How a mode is named to the user: "Mode <i + 1>", then ": " and its label from `labels`
// without leading blanks when it has one ("Mode 3: 15.6920 Hz, 2nd lateral bending (y)").
std::string mode_title(const std::vector<std::string>& labels, int i);

// The modes of `v_sol` by |q| descending, equal |q| lower number first, as 0-based indices;
// a q that is not a number last.
std::vector<int> mode_order(const row_d& v_sol, int modes_a);

// The truncation curve beside the results comes from the application, so that the results
// panel needs no study of its own: `refresh` makes the curve of the solution shown (the panel
// calls it when it opens), `options` the chart options that show it at a tolerance in percent.
// Unset (the default), the panel has no curve.
struct res_curve_source {
    std::function<void()> refresh;
    std::function<void()> forget; // drops the curve shown before (the panel opens without it)
    std::function<chart_options(double tolerance)> options;
};
void set_res_curve_source(const res_curve_source& source);
// The source set last.
const res_curve_source& res_curve();
