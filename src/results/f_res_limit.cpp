// res_limit (value changed): refills the six degree-of-freedom lists of the results panel with
// the ranking at node res_node above the limit RES_LIMIT (percent), one list per degree of
// freedom TX..RZ, each mode's row with its title as the tip; a degree of freedom whose
// contributions are all zero stays empty. Returns 0.
#include "results/results.h"
#include "ui/ui.h"

#include <new>

int res_limit(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED)
        return 0;
    static const int lists[6] = {RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ,
                                 RES_LIST_RX, RES_LIST_RY, RES_LIST_RZ};
    const int p = model.res_pnl;
    double limit = 0.0;
    GetCtrlVal(p, RES_LIMIT, &limit);
    for (int list : lists)
        ClearListCtrl(p, list);
    const int k = model.res_node;
    if (!solution_usable(model) || k < 0 || k > model.nodes_a - 2)
        return 0;
    try {
        std::vector<double> c(model.modes_a);
        rank_work work;
        std::vector<rank_row> rows;
        work.reserve(model.modes_a);
        rows.reserve(model.modes_a);
        const std::vector<std::string> labels = mode_list_labels();
        std::string text;
        for (int d = 0; d < 6; d++) {
            double total = dof_weights(model, k, d, c.data());
            if (!(total > 0.0))
                continue;
            rank_modes(c.data(), model.modes_a, total, RANK_DOF, limit, &work, &rows);
            for (const rank_row& r : rows) {
                text.clear();
                AppendPrintf(&text, "Nr. %d:\033p43lM%d\033p76l%.1f %%", r.rank, r.mode, r.percent);
                const int row = InsertListItem(p, lists[d], -1, text.c_str(), r.rank);
                if (row >= 0)
                    SetListItemTooltip(p, lists[d], row, mode_title(labels, r.mode - 1).c_str());
            }
        }
    } catch (const std::bad_alloc&) {
        MessagePopup("VELMORA: ERROR", "Not enough memory to rank the modes");
    }
    return 0;
}
