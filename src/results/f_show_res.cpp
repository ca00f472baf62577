// show_res (commit): opens the results panel as a modal dialog for the current solution: the
// node list (main node list labels cut to 51 characters, value = node index), the overall
// ranking by |q| (each mode's row with its title and its share of the strain energy as the
// tip), the chart with the main panel's amplitude for its animation and the six
// degree-of-freedom lists through res_limit; then the truncation curve (the modes to keep and
// the chart's curve), last because it can take long. A solution whose weighing coefficients
// are all zero is refused with a popup, and released. Returns 0.
#include "diagnose/diagnose.h"
#include "results/results.h"
#include "ui/ui.h"

#include <cmath>
#include <new>

static void fill_overall() {
    std::vector<double> w(model.modes_a);
    rank_work work;
    std::vector<rank_row> rows;
    double total = overall_weights(model, w.data());
    rank_modes(w.data(), model.modes_a, total, RANK_OVERALL, 0.0, &work, &rows);
    const std::vector<std::string> labels = mode_list_labels();
    const std::vector<double> energy = strain_energy_percent(model);
    std::string text, tip;
    for (const rank_row& r : rows) {
        text.clear();
        AppendPrintf(&text, "Nr. %d:\033p40lM%d\033p70l%.1f %%", r.rank, r.mode, r.percent);
        const int row = InsertListItem(model.res_pnl, RES_OVERALL_LIST, -1, text.c_str(), r.rank);
        if (row < 0)
            continue;
        tip = mode_title(labels, r.mode - 1);
        if (std::isfinite(energy[r.mode - 1]))
            AppendPrintf(&tip, "\n%.1f %% of the strain energy", energy[r.mode - 1]);
        SetListItemTooltip(model.res_pnl, RES_OVERALL_LIST, row, tip.c_str());
    }
}

int show_res(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || !solution_usable(model))
        return 0;
    const int p = model.res_pnl;
    try {
        DisplayPanel(p);
        SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 1);
        // The lists are empty whenever the panel is closed; emptying them again keeps a
        // second opening from doubling the rows.
        ClearListCtrl(p, RES_NODE_LIST);
        ClearListCtrl(p, RES_OVERALL_LIST);
        // The main list's rows read in place (no copy of a label a node), as main_node_label
        // gives them: "" for a node the list holds no row for.
        ShareListRows(p, RES_NODE_LIST, model.main_pnl, MAIN_NODE_LIST, model.nodes_a - 1, 51);
        double total = 0.0;
        for (int i = 0; i < model.modes_a; i++)
            total += std::fabs(model.v_sol[6 + i]);
        if (total == 0.0) {
            MessagePopup("VELMORA: ERROR", "Trivial solution vector, all elements are zero");
            res_close(p, RES_CLOSE, EVENT_COMMIT, nullptr, 0, 0);
            free_sol();
            return 0;
        }
        fill_overall();
        double amplitude = 1.0;
        GetCtrlVal(model.main_pnl, MAIN_AMPLITUDE, &amplitude);
        SetCtrlVal(p, RES_AMPLITUDE, amplitude);
        if (res_curve().forget)
            res_curve().forget(); // a curve shown before belongs to another solution
        res_draw_chart();
        SetActiveCtrl(p, RES_FOCUS);
        SetActivePanel(p);
        res_limit(p, RES_LIMIT, EVENT_VAL_CHANGED, nullptr, 0, 0);
        // The truncation curve last, the rest of the panel complete: it can be long work, and
        // the panel is seen while the curve's progress shows.
        if (res_curve().refresh)
            res_curve().refresh(); // MODES TO KEEP and the chart with the curve
        return_free_memory();      // the curve's working arrays are gone
    } catch (const std::bad_alloc&) {
        MessagePopup("VELMORA: ERROR", "Not enough memory to show the results");
        res_close(p, RES_CLOSE, EVENT_COMMIT, nullptr, 0, 0);
    }
    return 0;
}
