// init_panels and start_up: the start values of the model state, the panels loaded in the
// order main, node, acceleration, results, model check (only the main panel shown), the structure
// graph's plotting area of 530 x 445, the recent models as LOAD's menu, then the model given on the
// command line (if any), then the event loop, whose result start_up returns.
#include "main/app.h"
#include "model/model.h"
#include "recent/recent.h"
#include "results/results.h"
#include "study/study.h"
#include "ui/ui.h"

#include <cstdio>

int init_panels() {
    model_reset();
    // The results panel's truncation curve: the study's of the solution shown.
    set_res_curve_source({res_keep_refresh, res_keep_forget, [](double tolerance) {
                              return curve_chart_options(res_keep_curve(), tolerance);
                          }});
    model.main_pnl = LoadPanel(0, "main_panel.uir", PNL_MAIN);
    model.node_pnl = LoadPanel(0, "main_panel.uir", PNL_NODE);
    model.acc_pnl = LoadPanel(0, "main_panel.uir", PNL_ACC);
    model.res_pnl = LoadPanel(0, "main_panel.uir", PNL_RES);
    model.check_pnl = LoadPanel(0, "main_panel.uir", PNL_CHECK);
    if (model.main_pnl < 0 || model.node_pnl < 0 || model.acc_pnl < 0 || model.res_pnl < 0 ||
        model.check_pnl < 0) {
        std::fprintf(stderr, "VELMORA: the panels cannot be built\n");
        return 0;
    }
    HidePanel(model.node_pnl);
    HidePanel(model.acc_pnl);
    HidePanel(model.res_pnl);
    HidePanel(model.check_pnl);
    SetCtrlAttribute(model.main_pnl, MAIN_GRAPH, ATTR_PLOT_AREA_HEIGHT, 445);
    SetCtrlAttribute(model.main_pnl, MAIN_GRAPH, ATTR_PLOT_AREA_WIDTH, 530);
    show_recent_models();
    DisplayPanel(model.main_pnl);
    SetActivePanel(model.main_pnl);
    return 1;
}

int start_up(const std::string& file) {
    if (!init_panels())
        return 1;
    // At the desk the animation chooses its amplitude until the user unchecks AUTO AMPL.
    SetCtrlVal(model.main_pnl, MAIN_AUTO_AMPLITUDE, 1);
    if (!file.empty())
        load_path(file);
    return RunUserInterface();
}
