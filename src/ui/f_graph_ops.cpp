// Graph operations: point sets, single points, lines and texts in graph units, each kept as a plot
// with a handle until DeleteGraphPlot removes it (handle -1: every plot of the graph).
#include "ui/ui.h"
#include "ui/ui_state.h"

// Adds plots to graph controls and removes them by handle. Each Plot function resolves its graph
// through graph_of, packs its arguments into a plot_rec with a placeholder handle of 0, and passes
// it to add_plot, which assigns the real handle, stores the record and notifies the backend. When
// graph_of returns null, the callers return ui_last_error().
static ui_ctrl* graph_of(const char* op, int panel, int control, ui_panel** p) {
    ui_ctrl* c = ui_ctrl_of(op, panel, control, p);
    if (c && c->def->kind != KIND_GRAPH) {
        ui_bad_call(op, panel, control, "not a graph", UI_ERR_TYPE);
        return nullptr;
    }
    return c;
}

// Handles come from a counter that deletion doesn't turn back, so a removed plot's handle is not
// given to a later one. A position in c.plots could not serve, since erasing shifts the records
// behind it.
static int add_plot(ui_panel& p, ui_ctrl& c, plot_rec&& rec) {
    rec.handle = c.next_plot++;
    c.plots.push_back(std::move(rec));
    ui_backend_now().ctrl_changed(p, c, CH_PLOTS);
    return c.plots.back().handle;
}

int PlotXY(int panel,
           int control,
           const double* x,
           const double* y,
           int count,
           int x_type,
           int y_type,
           int plot_style,
           int point_style,
           int line_style,
           int point_frequency,
           int color) {
    ui_panel* p = nullptr;
    ui_ctrl* c = graph_of("PlotXY", panel, control, &p);
    if (!c)
        return ui_last_error();
    // An empty set is valid, even with null pointers; it still becomes a plot with its own handle.
    if (x_type != VAL_DOUBLE || y_type != VAL_DOUBLE || count < 0 || (count > 0 && (!x || !y)))
        return ui_bad_call("PlotXY", panel, control, "data do not fit", UI_ERR_TYPE);
    // A backend that doesn't keep points gets empty vectors, so the number of points must be read
    // from the record's last field, count, and not from the size of x.
    const bool keep = ui_backend_now().keeps_plot_points();
    plot_rec rec{0,
                 PLOT_XY,
                 keep ? std::vector<double>(x, x + count) : std::vector<double>(),
                 keep ? std::vector<double>(y, y + count) : std::vector<double>(),
                 plot_style,
                 point_style,
                 line_style,
                 point_frequency,
                 color,
                 {},
                 {},
                 {},
                 {},
                 count};
    return add_plot(*p, *c, std::move(rec));
}

int PlotPoint(int panel, int control, double x, double y, int point_style, int color) {
    ui_panel* p = nullptr;
    ui_ctrl* c = graph_of("PlotPoint", panel, control, &p);
    if (!c)
        return ui_last_error();
    // A point is a scatter plot of one-element vectors.
    plot_rec rec{0, PLOT_POINT, {x}, {y}, VAL_SCATTER, point_style, VAL_SOLID, 1, color, {}, {}, {}, {}};
    return add_plot(*p, *c, std::move(rec));
}

int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color) {
    ui_panel* p = nullptr;
    ui_ctrl* c = graph_of("PlotLine", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Coordinates are grouped by axis, not by end point: a line from (0, 1) to (4, 3) is stored as
    // {0, 4} and {1, 3}.
    plot_rec rec{0, PLOT_LINE, {x1, x2}, {y1, y2}, 0, 0, VAL_SOLID, 1, color, {}, {}, {}, {}};
    return add_plot(*p, *c, std::move(rec));
}

int PlotText(int panel, int control, double x, double y, const char* text, int color) {
    ui_panel* p = nullptr;
    ui_ctrl* c = graph_of("PlotText", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Checked before the record is built from the pointer.
    if (!text)
        return ui_bad_call("PlotText", panel, control, "no text", UI_ERR_TYPE);
    plot_rec rec{0, PLOT_TEXT, {x}, {y}, 0, 0, VAL_SOLID, 1, color, text, {}, {}, {}};
    return add_plot(*p, *c, std::move(rec));
}

int DeleteGraphPlot(int panel, int control, int plot_handle, int /*refresh*/) {
    ui_panel* p = nullptr;
    ui_ctrl* c = graph_of("DeleteGraphPlot", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Clearing succeeds on a graph without plots too, and next_plot keeps counting from where it
    // was.
    if (plot_handle == -1) {
        c->plots.clear();
    } else {
        // An unchanged size after the loop is how an unknown handle is recognised.
        size_t before = c->plots.size();
        for (size_t i = 0; i < c->plots.size(); i++)
            if (c->plots[i].handle == plot_handle) {
                // Later records move down one place, so the drawing order of the rest is
                // preserved.
                c->plots.erase(c->plots.begin() + i);
                break;
            }
        if (c->plots.size() == before)
            return ui_bad_call("DeleteGraphPlot", panel, control, "no such plot", UI_ERR_INDEX);
    }
    ui_backend_now().ctrl_changed(*p, *c, CH_PLOTS);
    return 0;
}
