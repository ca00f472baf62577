// Fuzz target: the model check, the study and the exports on small models. The input is a model
// file, optionally followed by a line "%%" and a load-case file (one case or named cases). The
// model is loaded as LOAD does and checked (its JSON must parse back); every case is studied
// together, and then computed alone as COMPUTE does: a case is solved by the study exactly when
// COMPUTE succeeds with a solution that is not all zeros, trivial exactly when COMPUTE gives all
// zeros, and a solved case's v_sol is COMPUTE's to the bit. The study document must parse back
// with a case per case, the study table must hold a row per mode of every case with a solution
// (solved or trivial), and the
// results document and mode table of each solved case must parse back too.
#include "check/check.h"
#include "export/export.h"
#include "fuzz_support.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "sid/sid.h"
#include "study/study.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <new>
#include <nlohmann/json.hpp>

namespace {

bool parses(const std::string& text) {
    return nlohmann::json::accept(text);
}

size_t lines_of(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start();
    std::string model_text, case_text;
    if (!fuzz_small_model_input(data, size, "{}", &model_text, &case_text))
        return 0;
    std::vector<named_case> cases;
    std::string error;
    if (!parse_load_cases(case_text, &cases, &error) || cases.size() > 8)
        return 0;

    if (!fuzz_load(model_text))
        return 0;

    model_check c;
    if (!run_model_check(&c))
        fuzz_finding("a loaded model could not be checked");
    if (!parses(check_json(c)))
        fuzz_finding("the check's JSON does not parse");
    if (check_table_text(c).empty())
        fuzz_finding("the check's table is empty");

    // Cases of a single-case file get a name of their own, as a study needs one.
    std::vector<std::string> names;
    for (size_t i = 0; i < cases.size(); i++)
        names.push_back(cases[i].name.empty() ? "case" + std::to_string(i) : cases[i].name);
    study_state s;
    if (!study_build_tmarker() || !study_begin(&s))
        return 0;
    for (size_t i = 0; i < cases.size(); i++)
        if (!study_add_load_case(&s, names[i], cases[i].lc))
            return 0;
    std::vector<case_result> res;
    const double tolerance = size % 3 == 0 ? 0.0 : size % 3 == 1 ? 1.0 : 100.0;
    study_run(s, tolerance, &res);

    std::vector<load_case> applied;
    size_t table_rows = 0;
    for (size_t i = 0; i < cases.size(); i++) {
        const case_result& r = res[i];
        apply_load_case(cases[i].lc);
        applied.push_back(current_load_case());
        headless_clear_popups();
        user_commit(model.main_pnl, MAIN_COMPUTE);
        const bool computed = !headless_ctrl(model.main_pnl, MAIN_SHOW_RES)->dimmed;
        bool all_zero = true;
        for (int m = 0; computed && m < model.modes_a; m++)
            all_zero = all_zero && model.v_sol[6 + m] == 0.0;
        if (!computed && r.status != CASE_NOT_SOLVED)
            fuzz_finding("the study solved a case that COMPUTE does not");
        if (computed && r.status == CASE_NOT_SOLVED)
            fuzz_finding("the study did not solve a case that COMPUTE solves");
        if (computed && (r.status == CASE_TRIVIAL) != all_zero)
            fuzz_finding("the study and COMPUTE differ on a trivial solution");
        if (computed)
            table_rows += static_cast<size_t>(model.modes_a); // trivial cases have rows too
        if (!computed || r.status != CASE_SOLVED)
            continue;
        if (r.v_sol.size() != model.v_sol.size() ||
            std::memcmp(r.v_sol.data(), model.v_sol.data(), r.v_sol.size() * sizeof(double)) != 0)
            fuzz_finding("a solution of the study differs from COMPUTE's");
        if (r.curve.size() != static_cast<size_t>(model.modes_a))
            fuzz_finding("a solved case has no truncation point per mode");
        // the results of the case alone, as EXPORT writes them
        const results_info info = current_results_info();
        std::vector<std::string> pieces;
        write_results_json(info, model, &pieces);
        std::string doc;
        for (const std::string& p : pieces)
            doc += p;
        if (!parses(doc))
            fuzz_finding("a results document does not parse");
        const std::string csv = write_modes_csv(mode_results(model), info.mode_labels);
        if (csv.rfind("mode,label,q,abs_q,percent,rank,cumulative_percent\n", 0) != 0)
            fuzz_finding("a mode table lacks its header");
    }

    results_info info = current_results_info();
    info.limit = 0.0;
    std::string json, csv;
    study_documents(info, tolerance, names, applied, res, &json, &csv);
    if (!nlohmann::json::accept(json))
        fuzz_finding("the study document does not parse");
    const nlohmann::json doc = nlohmann::json::parse(json);
    if (doc.at("cases").size() != cases.size())
        fuzz_finding("the study document lacks a case");
    if (csv.rfind("case,mode,q,percent,rank,cumulative_percent,error_k\n", 0) != 0)
        fuzz_finding("the study table lacks its header");
    // a row per mode of every case with a solution (names hold no line ends)
    if (lines_of(csv) != 1 + table_rows)
        fuzz_finding("the study table does not hold a row per mode of every case solved");
    return 0;
}
