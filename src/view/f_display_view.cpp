// display_view: redraws MAIN_GRAPH from rows 0 and 1 of plot_nodes (graph x, y): every slot
// as a black filled marker, the selected node in red, larger, over its black one, the reference
// frame's origin (the last slot) as a white hollow marker, then the load case's markers over
// them (a hollow yellow triangle at each node that holds a degree of freedom, a hollow cyan
// circle at each node that carries a load); with any case marker drawn, a legend names them in
// the top left corner. Earlier plots are removed first, so they never pile up. Draws nothing but the
// empty graph while no model is held. The node markers carry their depth in the view (nearer
// ones drawn darker), with SHOW NAMES checked the nodes' names, and while a mode is animated
// the colours of their deflection, with a colour scale of its range in the graph (none
// otherwise).
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

const int HELD_COLOUR = 0xFFD400;
const int LOADED_COLOUR = 0x00E5FF;

// The file nodes that hold a degree of freedom (held) and those that carry a load (loaded), as
// their graph points.
struct case_points {
    std::vector<double> held_x, held_y, loaded_x, loaded_y;
};

case_points case_markers(const double* x, const double* y) {
    case_points c;
    const int file_nodes = model.nodes_a - 1;
    const int rows = std::min(
        file_nodes, static_cast<int>(std::min(model.v_constr.size(), model.v_force.size())));
    const node_rows_c& constr = model.v_constr;
    const node_rows_d& force = model.v_force;
    for (int k = 0; k < rows; k++) {
        // a page of rows never set holds no node that is held or loaded
        if (k % node_rows_page == 0 && !constr.page_made(k) && !force.page_made(k)) {
            k += static_cast<int>(node_rows_page) - 1;
            continue;
        }
        const signed char* h = constr.row_data(k);
        const double* f = force.row_data(k);
        bool held = false, loaded = false;
        for (int j = 0; j < 6; j++) {
            held = held || h[j] == 1;
            loaded = loaded || f[j] != 0.0;
        }
        if (held) {
            c.held_x.push_back(x[k]);
            c.held_y.push_back(y[k]);
        }
        if (loaded) {
            c.loaded_x.push_back(x[k]);
            c.loaded_y.push_back(y[k]);
        }
    }
    return c;
}

void plot_set(const std::vector<double>& x, const std::vector<double>& y, int style, int colour) {
    if (!x.empty())
        PlotXY(model.main_pnl, MAIN_GRAPH, x.data(), y.data(), static_cast<int>(x.size()),
               VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER, style, VAL_SOLID, 1, colour);
}

void legend_entry(double y, int style, int colour, const char* text) {
    PlotPoint(model.main_pnl, MAIN_GRAPH, 14.0, y, style, colour);
    PlotText(model.main_pnl, MAIN_GRAPH, 25.0, y, text, colour);
}

// The node markers' shading: their names while SHOW NAMES is checked, their depth in the view
// (the nearer, the darker), and while a mode is animated the colour of each node's deflection with the colour scale beside them.
void shade_nodes(int plot) {
    // the names and depths are worked out only for a backend that keeps them
    const bool kept = PlotPointsKept() != 0;
    int names = 0;
    GetCtrlVal(model.main_pnl, MAIN_SHOW_NAMES, &names);
    if (kept && names && static_cast<int>(model.name_nodes.size()) == model.nodes_a - 1) {
        std::vector<std::string> shown(model.name_nodes);
        shown.emplace_back(); // the frame's origin has none
        SetPlotPointNames(model.main_pnl, MAIN_GRAPH, plot, shown.data(),
                          static_cast<int>(shown.size()));
    }
    std::vector<double> depth;
    if (kept && node_depth(&depth))
        SetPlotPointDepth(model.main_pnl, MAIN_GRAPH, plot, depth.data(),
                          static_cast<int>(depth.size()));
    int m = -1;
    double a = 0.0;
    if (deflection_shown(&m, &a) && m < model.modes_a) {
        std::vector<int> colors;
        double low = 0.0, high = 0.0;
        deflection_colors(m, a, &colors, &low, &high);
        SetPlotPointColors(model.main_pnl, MAIN_GRAPH, plot, colors.data(),
                           static_cast<int>(colors.size()));
        SetGraphColorScale(model.main_pnl, MAIN_GRAPH, low, high, "deflection (file units)");
    } else {
        SetGraphColorScale(model.main_pnl, MAIN_GRAPH, 0.0, 0.0, nullptr);
    }
}

} // namespace

void display_view() {
    DeleteGraphPlot(model.main_pnl, MAIN_GRAPH, -1, 1);
    if (model.memory_flag != 1) {
        SetGraphColorScale(model.main_pnl, MAIN_GRAPH, 0.0, 0.0, nullptr);
        return;
    }
    const double* x = model.plot_nodes[0].data();
    const double* y = model.plot_nodes[1].data();
    const int sel = model.selected_node;
    const int origin = model.nodes_a - 1;
    try {
        const int nodes =
            PlotXY(model.main_pnl, MAIN_GRAPH, x, y, model.nodes_a, VAL_DOUBLE, VAL_DOUBLE,
                   VAL_SCATTER, VAL_SOLID_SQUARE, VAL_SOLID, 1, 0x000000);
        shade_nodes(nodes);
        PlotXY(model.main_pnl, MAIN_GRAPH, x + sel, y + sel, 1, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
               VAL_BIG_SOLID_SQUARE, VAL_SOLID, 1, 0xFF0000);
        PlotXY(model.main_pnl, MAIN_GRAPH, x + origin, y + origin, 1, VAL_DOUBLE, VAL_DOUBLE,
               VAL_SCATTER, VAL_EMPTY_SQUARE, VAL_SOLID, 1, 0xFFFFFF);
        // Hollow, and over the rest: they hide no node, and the selection or the origin hides
        // no marker.
        const case_points c = case_markers(x, y);
        plot_set(c.held_x, c.held_y, VAL_EMPTY_TRIANGLE, HELD_COLOUR);
        plot_set(c.loaded_x, c.loaded_y, VAL_EMPTY_CIRCLE, LOADED_COLOUR);
        if (!c.held_x.empty() || !c.loaded_x.empty()) {
            legend_entry(431.0, VAL_EMPTY_TRIANGLE, HELD_COLOUR, "held");
            legend_entry(415.0, VAL_EMPTY_CIRCLE, LOADED_COLOUR, "loaded");
        }
    } catch (const std::bad_alloc&) {
        // The drawing's copy of the points did not fit: show what could be drawn.
        MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
    }
}
