// Results as data: the solution held in the model state (with the load case it was computed
// with) as a JSON document and as a CSV table of the modes. The pieces of the JSON document are
// separate routines so that other documents can embed them unchanged.
#pragma once

#include "model/model.h"

#include <functional>
#include <string>
#include <vector>

// One mode of the solution: mode number (1-based), q = v_sol[5+mode], |q|, its percentage
// 100 * |q| / W (W the sum of all |q| in mode order) and its dense rank by |q| descending:
// equal |q| share a rank, the next smaller |q| takes the next rank; 0 when |q| is not above 0.
struct mode_result {
    int mode;
    double q;
    double abs_q;
    double percent;
    int rank;
    double energy_percent; // its share of the strain energy (NaN when there is none)
};
// Every mode of the solution in m, in mode order.
std::vector<mode_result> mode_results(const model_state& m);

// Appends a number as the shortest text that reads back to the same double (std::to_chars),
// "-0.0" for negative zero (which a JSON reader would take for the integer 0), "null" when it
// is not finite.
void json_number(std::string* out, double v);
// Appends `s` as a JSON string; bytes that are not valid UTF-8 become U+FFFD.
void json_string(std::string* out, const std::string& s);
// `s` with every maximal run of bytes that is not valid UTF-8 replaced by U+FFFD (the rule of
// Python's "replace" decoding).
std::string valid_utf8(const std::string& s);

// The JSON values of the results document, each appended to *out. `indent` is the indentation
// of the line that holds the value's key; arrays and objects of several lines close at it.
// "case": the load case in the form of a load-case file, with the entries and names that SAVE
// CASE would write for it (format_load_case); names[k] is file node k's name.
void json_case(std::string* out,
               const load_case& lc,
               const std::vector<std::string>& names,
               const std::string& indent);
// "frame": {"X", "Y", "Z", "ALPHA", "BETA", "GAMMA"} = v_sol[0..5].
void json_frame(std::string* out, const model_state& m);
// "modes": one object per mode, in mode order, with its label, q, percent, rank (null for 0) and
// energy_percent.
void json_modes(std::string* out,
                const std::vector<mode_result>& modes,
                const std::vector<std::string>& labels,
                const std::string& indent);
// "reactions": one object per Lagrange multiplier, in multiplier order (the held degrees of
// freedom of m.sol_case by node, then TX..RZ), with node name, index, label and value.
void json_reactions(std::string* out,
                    const model_state& m,
                    const std::vector<std::string>& names,
                    const std::string& indent);
// One element of "nodes" for file node k named `name`: its elastic deflection and, per degree
// of freedom, every mode's percentage 100 * c_i / C (0 where C is not above 0). `weights` is
// scratch of modes_a entries.
void json_node(
    std::string* out, const model_state& m, int k, const std::string& name, double* weights);

// What a results document describes besides the model state.
struct results_info {
    std::string sid_file;                 // MAIN_SID_FILE's text
    double limit;                         // RES_LIMIT, in percent
    std::vector<std::string> node_names;  // names[k] of file node k
    std::vector<std::string> mode_labels; // labels[i] of mode i+1
    // The node names read where they are kept, with no copy: when set, names() gives these and
    // node_names stays empty.
    const std::vector<std::string>* node_names_in_place = nullptr;
    const std::vector<std::string>& names() const {
        return node_names_in_place ? *node_names_in_place : node_names;
    }
};
// The panels' part of results_info: MAIN_SID_FILE, RES_LIMIT, node names and mode labels.
results_info current_results_info();

// "model": {"file", "nodes", "modes", "mass"} of the body in m, on one line.
void json_model(std::string* out, const results_info& info, const model_state& m);
// The whole JSON results document for the solution in m, in pieces of about a megabyte that
// follow each other: handed to `sink` one by one as they are made, or collected in *out.
void write_results_json(const results_info& info,
                        const model_state& m,
                        const std::function<void(std::string&&)>& sink);
void write_results_json(const results_info& info,
                        const model_state& m,
                        std::vector<std::string>* out);
// The CSV table of the modes: header, then one row per mode ordered by rank and mode number,
// modes of rank 0 last; cumulative_percent is the running sum of percent in that order.
std::string write_modes_csv(const std::vector<mode_result>& modes,
                            const std::vector<std::string>& labels);
// Appends one CSV field: as it is, or quoted (inner quotes doubled) when it holds a comma, a
// quote, a carriage return or a line feed.
void csv_field(std::string* out, const std::string& s);

enum export_kind { EXPORT_JSON, EXPORT_CSV };
// The kind that a chosen file name asks for: CSV for a name ending in ".csv" (any case), else
// JSON.
export_kind export_kind_of(const std::string& path);
// Writes the results of the current solution as `kind` to `path`, replacing an existing file
// only by the complete new one. Returns 1, or 0 after an error popup naming the file.
int export_results_file(const std::string& path, export_kind kind);

// Commit callback of RES_EXPORT: asks for a file ("*.json" or "*.csv") and writes the results
// there. Returns 0.
int res_export(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
