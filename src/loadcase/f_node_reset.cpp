// node_reset: commit of the node panel's reset button. Sets the six load numerics to 0.0 and the
// six check boxes to 0 on the panel only; the model changes when done is pressed. Returns 0.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

int node_reset(int, int, int event, void*, int, int) {
    static const int force_ctrls[6] = {NODE_FX, NODE_FY, NODE_FZ, NODE_LX, NODE_LY, NODE_LZ};
    static const int constr_ctrls[6] = {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ};
    if (event != EVENT_COMMIT)
        return 0;
    for (int j = 0; j < 6; j++)
        SetCtrlVal(model.node_pnl, force_ctrls[j], 0.0);
    for (int j = 0; j < 6; j++)
        SetCtrlVal(model.node_pnl, constr_ctrls[j], 0);
    return 0;
}
