// study_documents: the study document (JSON) and the study table (CSV) of a run, as the batch
// command writes them for --json and --csv: the document's head (format, version, model,
// tolerance), one element of "cases" per case, "selection" (with "by_frequency" when the modes
// kept by frequency are given); the table's header and the rows of
// every case with a solution. Each case's solution is put in the model state as the compute
// command leaves it (v_sol, and sol_case = applied[i], its load case as SAVE CASE would write
// it) unless it could not be solved, so the model holds the last such case's solution after.
#include "export/export.h"
#include "study/study.h"

void study_documents(const results_info& info,
                     double tolerance,
                     const std::vector<std::string>& names,
                     const std::vector<load_case>& applied,
                     const std::vector<case_result>& res,
                     std::string* json,
                     std::string* csv,
                     const std::vector<int>* by_frequency) {
    *json = "{\n  \"format\": \"velmora-study\",\n  \"version\": 1,\n  \"model\": ";
    json_model(json, info, model);
    *json += ",\n  \"tolerance\": ";
    json_number(json, tolerance);
    *json += ",\n  \"cases\": [\n";
    *csv = "case,mode,q,percent,rank,cumulative_percent,error_k\n";
    for (size_t i = 0; i < res.size(); i++) {
        const case_result& r = res[i];
        if (r.status != CASE_NOT_SOLVED) {
            model.v_sol = r.v_sol;
            model.sol_case = applied[i];
            study_csv_rows(csv, names[i], r);
        }
        study_json_case(json, names[i], applied[i], r, info, "    ");
        *json += i + 1 < res.size() ? ",\n" : "\n";
    }
    *json += "  ],\n  \"selection\": ";
    study_json_selection(json, names, res, by_frequency);
    *json += "\n}\n";
}
