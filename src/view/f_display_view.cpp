// display_view: redraws MAIN_GRAPH from rows 0 and 1 of plot_nodes (graph x, y): every slot
// as a black filled marker, the selected node in red over its black one, and the reference
// frame's origin (the last slot) as a white hollow marker. Earlier plots are removed first, so
// they never pile up. Draws nothing but the empty graph while no model is held.
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <new>

void display_view() {
    DeleteGraphPlot(model.main_pnl, MAIN_GRAPH, -1, 1);
    if (model.memory_flag != 1)
        return;
    const double* x = model.plot_nodes[0].data();
    const double* y = model.plot_nodes[1].data();
    const int sel = model.selected_node;
    const int origin = model.nodes_a - 1;
    try {
        PlotXY(model.main_pnl, MAIN_GRAPH, x, y, model.nodes_a, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
               VAL_SOLID_SQUARE, VAL_SOLID, 1, 0x000000);
        PlotXY(model.main_pnl, MAIN_GRAPH, x + sel, y + sel, 1, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
               VAL_SOLID_SQUARE, VAL_SOLID, 1, 0xFF0000);
        PlotXY(model.main_pnl, MAIN_GRAPH, x + origin, y + origin, 1, VAL_DOUBLE, VAL_DOUBLE,
               VAL_SCATTER, VAL_EMPTY_SQUARE, VAL_SOLID, 1, 0xFFFFFF);
    } catch (const std::bad_alloc&) {
        // The drawing's copy of the points did not fit: show what could be drawn.
        MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
    }
}
