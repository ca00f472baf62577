// Fuzz target: the whole batch pipeline on small models. The input is a model file, optionally
// followed by a line "%%" and a load-case file. As velmora-report does it: LOAD, the case,
// COMPUTE, SHOW RES, a limit, SAVE (to /dev/null, written in place), through the commands on the
// headless backend. Every step must end with its result; results shown must be finite.
#include "fuzz_support.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "sid/sid.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start();
    std::string model_text, case_text;
    if (!fuzz_small_model_input(data, size, "", &model_text, &case_text) || !fuzz_load(model_text))
        return 0;
    if (!case_text.empty()) {
        load_case lc;
        std::string error;
        if (!parse_load_case(case_text, &lc, &error))
            return 0;
        apply_load_case(lc);
    }
    user_commit(model.main_pnl, MAIN_COMPUTE);
    if (headless_ctrl(model.main_pnl, MAIN_SHOW_RES)->dimmed)
        return 0;
    for (int i = 0; i < static_cast<int>(model.v_sol.size()); i++)
        if (!std::isfinite(model.v_sol[i]))
            fuzz_finding("a computation that succeeded has a solution that is not finite");
    user_commit(model.main_pnl, MAIN_SHOW_RES);
    if (!headless_panel(model.res_pnl)->visible)
        return 0;
    user_set_value(model.res_pnl, RES_LIMIT, size % 2 ? 0.0 : 5.0);
    headless_clear_popups();
    headless_answer_files({"/dev/null"});
    user_commit(model.res_pnl, RES_SAVE);
    if (headless_popups().empty() ||
        headless_popups().back().text != "Data file sucessfully written")
        fuzz_finding("a report of a shown solution was not written");
    user_commit(model.res_pnl, RES_CLOSE);
    return 0;
}
