// current_results_info: what the panels add to a results document: the SID file's name as the
// main panel shows it (MAIN_SID_FILE), the results panel's limit (RES_LIMIT, percent), the
// node names of the main node list and the mode labels of the mode list.
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "results/results.h"
#include "ui/ui.h"

results_info current_results_info() {
    results_info info;
    GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &info.sid_file);
    info.limit = 0.0;
    GetCtrlVal(model.res_pnl, RES_LIMIT, &info.limit);
    if (model.memory_flag == 1)
        info.node_names_in_place = &model.name_nodes; // as node_names() gives them, not copied
    info.mode_labels = mode_list_labels();
    return info;
}
