// current_load_case: the load case as it stands now: one entry per file node that holds a
// degree of freedom or carries a non-zero load, in node order, with its holds and loads, and
// the reference frame's motion with the signed angular velocities that the main panel's
// indicators show (v_acc keeps only their squares and products).
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

load_case current_load_case() {
    static const int indicators[9] = {MAIN_DD_X,     MAIN_DD_Y,    MAIN_DD_Z,
                                      MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                                      MAIN_D_ALPHA,  MAIN_D_BETA,  MAIN_D_GAMMA};
    load_case lc{};
    for (int i = 0; i < 9; i++)
        GetCtrlVal(model.main_pnl, indicators[i], &lc.motion[i]);
    if (model.memory_flag != 1)
        return lc;
    for (int k = 0; k + 1 < model.nodes_a; k++) {
        case_node_entry e{};
        e.node = k;
        bool any = false;
        for (int j = 0; j < 6; j++) {
            e.hold[j] = model.v_constr[k][j] == 1;
            e.load[j] = model.v_force[k][j];
            any = any || e.hold[j] || e.load[j] != 0.0;
        }
        if (any)
            lc.nodes.push_back(e);
    }
    return lc;
}
