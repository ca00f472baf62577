// study_batch: the batch command's run of a file with several load cases. Each case is applied
// to the loaded model through the panels and taken into one study; every case is solved (one
// elimination per set of holds), its truncation curve computed, and its solution put in the
// model state as the compute command leaves it, for `save` to write its report to the report
// path with "{case}" replaced by its name.
// Warnings and failures are shown as the compute command shows them, each text prefixed by the
// case name (and ", k=<k>" for a truncated system). The study document (JSON) and table (CSV)
// are written when asked for. stdout: a line on the model, per case its k*, S_{k*} and e_{k*}
// and the files written for it ("<case>: report written to PATH", its chart), the modes kept by
// frequency when o.max_frequency_hz is given, then the study's files, last the line
// "KEEP: <modes>" (the union of the cases' modes and those kept by frequency). Returns the exit
// status: 0; 3 when some case could not be solved, else 4 when some case is trivial, else 5 when
// some file could not be written (all cases are tried and written first).
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "results/results.h"
#include "study/study.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>

namespace {

// "a b c" of mode numbers.
std::string mode_list(const std::vector<int>& modes) {
    std::string s;
    for (int m : modes)
        s += (s.empty() ? "" : " ") + std::to_string(m);
    return s;
}

// Writes `text` to `path` through the report's file replacement; false after the error popup.
bool write_data_file(const std::string& path, const std::string& text) {
    std::string why;
    if (write_report_file(path, {text}, &why))
        return true;
    MessagePopup("VELMORA: ERROR", ("Cannot write data file " + path + "\n" + why).c_str());
    return false;
}

} // namespace

std::string study_report_path(const std::string& pattern, const std::string& name) {
    std::string out;
    size_t at = 0;
    for (size_t p; (p = pattern.find("{case}", at)) != std::string::npos; at = p + 6)
        out += pattern.substr(at, p - at) + name;
    return out + pattern.substr(at);
}

int study_batch(const std::vector<named_case>& cases, const study_batch_options& o) {
    study_state s;
    if (!study_build_tmarker() || !study_begin(&s)) {
        MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
        return 3;
    }
    for (const named_case& c : cases) {
        apply_load_case(c.lc);
        if (!study_add_case(&s, c.name)) {
            MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
            return 3;
        }
    }
    std::vector<case_result> res;
    study_run(s, o.tolerance, &res);

    bool not_solved = false, trivial = false, unwritten = false;
    std::vector<std::string> lines; // stdout after the cases
    std::string sid_file;
    GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &sid_file);
    char head[160];
    std::snprintf(head, sizeof head, ": %d nodes, %d modes; %zu cases, tolerance %g %%",
                  model.nodes_a - 1, model.modes_a, cases.size(), o.tolerance);
    // The model's line first, then each case's line and the files written for it, as they are.
    std::printf("%s%s\n", sid_file.c_str(), head);
    results_info info = current_results_info();
    info.limit = o.limit;
    std::vector<std::string> names;
    std::vector<load_case> applied;
    for (size_t i = 0; i < cases.size(); i++) {
        const std::string& name = cases[i].name;
        const case_result& r = res[i];
        names.push_back(name);
        study_tell(name, r);
        // The case as SAVE CASE would write it, and its solution in the model state as the
        // compute command leaves it.
        apply_load_case(cases[i].lc);
        applied.push_back(current_load_case());
        if (r.status != CASE_NOT_SOLVED) {
            model.v_sol = r.v_sol;
            model.sol_case = applied.back();
            SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 0);
        }
        if (r.status == CASE_NOT_SOLVED) {
            not_solved = true;
            std::printf("%s: not solved\n", name.c_str());
            continue;
        }
        if (r.status == CASE_TRIVIAL) {
            trivial = true;
            std::printf("%s: trivial solution, no mode kept\n", name.c_str());
            continue;
        }
        char e[64] = "";
        if (r.keep > 0) {
            std::snprintf(e, sizeof e, "%.3g %%", 100.0 * r.curve[r.keep - 1].error);
            std::printf("%s: k* = %d, modes %s, error %s\n", name.c_str(), r.keep,
                        mode_list(r.keep_modes).c_str(), e);
        } else {
            std::printf("%s: no mode set meets the tolerance (no deflection to compare)\n",
                        name.c_str());
        }
        const std::string report = study_report_path(o.report, name);
        if (!o.no_mpf && o.save && o.save(report))
            std::printf("%s: report written to %s\n", name.c_str(), report.c_str());
        else if (!o.no_mpf && o.save)
            unwritten = true;
        if (o.also && !o.also(name, r))
            unwritten = true;
    }
    // The modes kept for dynamic loads below max_frequency_hz / 1.5.
    std::vector<int> by_frequency;
    const bool by_hz = o.max_frequency_hz >= 0.0;
    if (by_hz) {
        by_frequency = modes_up_to_frequency(model, info.mode_labels, o.max_frequency_hz);
        char hz[64];
        std::snprintf(hz, sizeof hz, "%g", o.max_frequency_hz);
        lines.push_back(std::string("modes up to ") + hz + " Hz: " + mode_list(by_frequency));
    }
    std::string json, csv;
    if (!o.json.empty() || !o.csv.empty())
        study_documents(info, o.tolerance, names, applied, res, &json, &csv,
                        by_hz ? &by_frequency : nullptr);
    if (!o.json.empty()) {
        if (write_data_file(o.json, json))
            lines.push_back("Study written to " + o.json);
        else
            unwritten = true;
    }
    if (!o.csv.empty()) {
        if (write_data_file(o.csv, csv))
            lines.push_back("Study table written to " + o.csv);
        else
            unwritten = true;
    }
    for (const std::string& l : lines)
        std::printf("%s\n", l.c_str());
    std::printf("KEEP: %s\n",
                mode_list(study_selection(res, by_hz ? &by_frequency : nullptr)).c_str());
    std::fflush(stdout);
    if (not_solved)
        return 3;
    if (trivial)
        return 4;
    return unwritten ? 5 : 0;
}
