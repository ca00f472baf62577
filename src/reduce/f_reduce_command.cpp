// reduce_command: velmora-report --write-body. With a case file its cases are run as a study
// (the study's stdout lines and its --json and --csv documents, no reports), the modes to keep
// are --keep's or the study's selection, and with --static-corrections each solved case adds
// its correction. The body is read whole as a document, checked, carried into the new
// coordinates and written; stdout then says the kept modes, each correction's frequency (and the
// cases already represented), the file written, and per solved case the error the written body
// leaves. Refusals (a block that cannot be carried over, a mode that does not exist, nothing to
// keep) are one line on stderr and exit status 1; a body that cannot be written exit status 5.
#include "body/body.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "reduce/reduce.h"
#include "study/study.h"
#include "ui/ui.h"

#include <cstdio>

namespace {

int refuse(const std::string& what) {
    std::fprintf(stderr, "VELMORA: ERROR: %s\n", what.c_str());
    return 1;
}

} // namespace

int reduce_command(const reduce_options& o) {
    body_document doc;
    std::string error;
    if (!read_body(o.model_path, &doc, &error))
        return refuse(o.model_path + ": " + error);
    if (!reduce_check(doc, &error))
        return refuse("cannot write the reduced body: " + error);
    const int nq = doc.nelastq;
    std::vector<int> keep;
    bool selection = o.keep.empty();
    if (!o.keep.empty() && !parse_keep(o.keep, nq, &keep, &selection, &error))
        return refuse("--keep: " + error);

    std::vector<named_case> cases;
    int status = 0;
    study_state s;
    std::vector<case_result> res;
    std::string sid_file;
    GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &sid_file);
    if (!o.case_path.empty()) {
        std::string text;
        if (!read_text_file(o.case_path, &text, &error) || !parse_load_cases(text, &cases, &error))
            return refuse(o.case_path + ": " + error);
        if (cases.size() == 1 && cases[0].name.empty())
            cases[0].name = "case";
        study_batch_options so;
        so.no_mpf = true;
        so.limit = o.limit;
        so.tolerance = o.tolerance;
        so.json = o.json;
        so.csv = o.csv;
        status = study_batch(cases, so);
        // The same study again, for the solutions and the systems the body is judged by.
        if (!study_build_tmarker() || !study_begin(&s))
            return refuse("Cannot allocate space for arrays");
        for (const named_case& c : cases) {
            apply_load_case(c.lc);
            if (!study_add_case(&s, c.name))
                return refuse("Cannot allocate space for arrays");
        }
        study_run(s, o.tolerance, &res);
        if (selection)
            keep = study_selection(res);
    } else {
        std::printf("%s: %d nodes, %d modes\n", sid_file.c_str(), model.nodes_a - 1, model.modes_a);
    }
    if (keep.empty() && selection)
        return refuse("cannot write the reduced body: no mode to keep (the study's selection is "
                      "empty)");
    for (int& m : keep)
        m -= 1;
    std::vector<std::vector<double>> q;
    std::vector<int> q_case;
    if (o.corrections)
        for (size_t c = 0; c < res.size(); c++)
            if (res[c].status != CASE_NOT_SOLVED) {
                q.emplace_back(res[c].v_sol.begin() + 6, res[c].v_sol.begin() + 6 + nq);
                q_case.push_back(static_cast<int>(c));
            }
    reduce_plan plan;
    const int written = write_reduced_body(doc, o.out_path, keep, q, &plan, &error);
    if (written == REDUCE_REFUSED)
        return refuse(error);
    if (written == REDUCE_NOT_WRITTEN) {
        std::fprintf(stderr, "VELMORA: ERROR: Cannot write body file %s: %s\n", o.out_path.c_str(),
                     error.c_str());
        return 5;
    }
    std::vector<int> kept1;
    for (int m : keep)
        kept1.push_back(m + 1);
    std::printf("Modes kept: %s\n", keep_list_text(kept1).c_str());
    if (o.corrections) {
        std::printf("Static corrections: %zu\n", plan.ritz.size());
        for (size_t n = 0; n < plan.ritz.size(); n++)
            std::printf("  %s\n", correction_label(static_cast<int>(n) + 1, plan.ritz[n]).c_str());
        for (int d : plan.dropped)
            std::printf("  %s: already represented by the modes before it, no correction\n",
                        cases[q_case[d]].name.c_str());
    }
    std::printf("Body written to %s: %d modes\n", o.out_path.c_str(),
                static_cast<int>(plan.labels.size()));
    for (size_t c = 0; c < res.size(); c++) {
        if (res[c].status == CASE_NOT_SOLVED)
            continue;
        double e = 0.0;
        char line[64] = "no deflection to compare";
        if (res[c].status == CASE_SOLVED &&
            reduced_case_error(s, s.cases[c], res[c].v_sol, plan, &e))
            std::snprintf(line, sizeof line, "error %.3g %%", 100.0 * e);
        std::printf("%s: the written body leaves %s\n", cases[c].name.c_str(), line);
    }
    std::fflush(stdout);
    return status;
}
