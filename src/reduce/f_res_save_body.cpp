// res_save_body (commit): SAVE BODY of the results panel. The modes to keep are S_{k*} of the
// solution shown at the tolerance RES_TOLERANCE (what MODES TO KEEP says); with STATIC
// CORRECTION checked, the solution's own modal coordinates give one static correction. The
// model's file is read whole as a body document, checked, carried into the new coordinates and
// written where the save dialog says (it proposes "<model>_reduced.SID_FEM" beside the model);
// cancelling writes nothing. Returns 0.
#include "body/body.h"
#include "files/files.h"
#include "recent/recent.h"
#include "reduce/reduce.h"
#include "results/results.h"
#include "study/study.h"
#include "ui/ui.h"

#include <cstdio>
#include <new>

namespace {

void refuse(const std::string& text) {
    MessagePopup("VELMORA: ERROR", text.c_str());
}

} // namespace

int res_save_body(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || !solution_usable(model))
        return 0;
    try {
        double tolerance = 1.0;
        int corrections = 0;
        GetCtrlVal(model.res_pnl, RES_TOLERANCE, &tolerance);
        GetCtrlVal(model.res_pnl, RES_STATIC_CORRECTION, &corrections);
        case_result r;
        if (!study_solution(tolerance, &r) || r.status != CASE_SOLVED || r.keep_modes.empty()) {
            refuse("Cannot write the reduced body: no mode set meets the tolerance");
            return 0;
        }
        const std::string folder = model.sid_path.substr(0, model.sid_path.find_last_of('/') + 1);
        const std::string name = proposed_name("_reduced.SID_FEM");
        std::string path;
        if (FileSelectPopup(folder.c_str(), name.empty() ? "*.SID_FEM" : name.c_str(), "",
                            "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path) == 0 ||
            path.empty())
            return 0;
        body_document doc;
        std::string error;
        if (!read_body(model.sid_path, &doc, &error)) {
            refuse("Cannot read the model as a whole: " + error);
            return 0;
        }
        std::vector<int> keep;
        for (int m : r.keep_modes)
            keep.push_back(m - 1);
        std::vector<std::vector<double>> q;
        if (corrections)
            q.emplace_back(model.v_sol.begin() + 6, model.v_sol.begin() + 6 + model.modes_a);
        reduce_plan plan;
        const int written = write_reduced_body(doc, path, keep, q, &plan, &error);
        if (written == REDUCE_REFUSED) {
            error[0] = 'C';
            refuse(error);
            return 0;
        }
        if (written == REDUCE_NOT_WRITTEN) {
            refuse("Cannot write body file " + path + (error.empty() ? "" : "\n" + error));
            return 0;
        }
        std::string note = "Body file successfully written: modes " + keep_list_text(r.keep_modes);
        if (corrections && plan.ritz.empty())
            note += "; the case is represented by them, no static correction";
        for (size_t n = 0; n < plan.ritz.size(); n++)
            note += "; " + correction_label(static_cast<int>(n) + 1, plan.ritz[n]);
        MessagePopup("VELMORA", note.c_str());
    } catch (const std::bad_alloc&) {
        refuse("Cannot allocate space for arrays");
    }
    return 0;
}
