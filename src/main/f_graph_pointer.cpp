// graph_pointer: callback of the structure graph for the mouse and the arrow keys. Every action
// becomes the command a user would otherwise give by hand: a left drag turns the view through
// the angle fields (BETA follows the horizontal move, ALPHA the vertical, half a degree per
// graph unit from where the drag began), a right or middle drag shifts it through SHIFT X/Y,
// the wheel zooms about the point under the pointer, a click on a node marker (the nearest
// within 6 pixels) selects that node as a click on its list row does, a double click also opens
// its node panel, resting on a marker shows the node's name and position as the graph's tip,
// and the arrow keys turn the view by 5 degrees. Where turning about the centre is on (the
// desktop program), a left drag also moves the shift fields so that the centre of the body's box
// stays where it was when the button went down. Returns 0.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "ui/ui.h"
#include "view/view.h"

#include <new>
#include <string>

namespace {

const double DEGREES_PER_UNIT = 0.5;
const double PICK_PIXELS = 6.0;
const double KEY_DEGREES = 5.0;

// The fields as they were when the button went down.
struct drag_start {
    double alpha = 0.0, beta = 0.0;
    int tx = 0, ty = 0;
    bool centred = false; // the box's centre is kept at (cx, cy)
    double cx = 0.0, cy = 0.0;
} start;

double field(int control) {
    double v = 0.0;
    GetCtrlVal(model.main_pnl, control, &v);
    return v;
}

int picked(const graph_mouse& m) {
    const double per_unit = m.unit_pixels > 0.0 ? m.unit_pixels : 1.0;
    return nearest_node(m.x, m.y, PICK_PIXELS / per_unit);
}

// As a click on the node's list row: the row becomes current and the node selected.
void select_row(int k) {
    SetCtrlIndex(model.main_pnl, MAIN_NODE_LIST, k);
    click_node_list(model.main_pnl, MAIN_NODE_LIST, EVENT_VAL_CHANGED, nullptr, 0, 0);
}

void show_tip(int k) {
    std::string tip;
    if (k >= 0) {
        std::string label;
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
        tip = node_title(label);
        AppendPrintf(&tip, "\nx: %1.6E\ny: %1.6E\nz: %1.6E", model.pos_nodes[0][k],
                     model.pos_nodes[1][k], model.pos_nodes[2][k]);
    }
    std::string now;
    GetCtrlAttribute(model.main_pnl, MAIN_GRAPH, ATTR_TOOLTIP_TEXT, &now);
    if (tip != now)
        SetCtrlAttribute(model.main_pnl, MAIN_GRAPH, ATTR_TOOLTIP_TEXT, tip.c_str());
}

void drag(const graph_mouse& m) {
    const double dx = m.x - m.x0, dy = m.y - m.y0;
    if (m.button == GRAPH_LEFT) {
        turn_view(MAIN_BETA, start.beta - dx * DEGREES_PER_UNIT);
        turn_view(MAIN_ALPHA, start.alpha + dy * DEGREES_PER_UNIT);
        double cx = 0.0, cy = 0.0;
        if (start.centred && centre_on_screen(&cx, &cy))
            shift_view(model.trans_x + (start.cx - cx), model.trans_y + (start.cy - cy));
    } else if (m.button == GRAPH_RIGHT || m.button == GRAPH_MIDDLE) {
        shift_view(start.tx + dx, start.ty + dy);
    }
}

void arrow(int key) {
    if (key == GRAPH_KEY_LEFT || key == GRAPH_KEY_RIGHT)
        turn_view(MAIN_BETA,
                  field(MAIN_BETA) + (key == GRAPH_KEY_LEFT ? KEY_DEGREES : -KEY_DEGREES));
    else if (key == GRAPH_KEY_UP || key == GRAPH_KEY_DOWN)
        turn_view(MAIN_ALPHA,
                  field(MAIN_ALPHA) + (key == GRAPH_KEY_UP ? KEY_DEGREES : -KEY_DEGREES));
}

} // namespace

int graph_pointer(int, int, int event, void* data, int, int) {
    if (event != EVENT_GRAPH_MOUSE || !data || model.memory_flag != 1)
        return 0;
    const graph_mouse& m = *static_cast<const graph_mouse*>(data);
    try {
        switch (m.action) {
            case GRAPH_PRESS:
                start.alpha = field(MAIN_ALPHA);
                start.beta = field(MAIN_BETA);
                GetCtrlVal(model.main_pnl, MAIN_TRANS_X, &start.tx);
                GetCtrlVal(model.main_pnl, MAIN_TRANS_Y, &start.ty);
                start.centred = turning_about_centre() && centre_on_screen(&start.cx, &start.cy);
                break;
            case GRAPH_DRAG:
                drag(m);
                break;
            case GRAPH_CLICK:
            case GRAPH_DOUBLE_CLICK:
                if (m.button == GRAPH_LEFT) {
                    const int k = picked(m);
                    if (k < 0)
                        break;
                    select_row(k);
                    if (m.action == GRAPH_DOUBLE_CLICK)
                        click_node_list(model.main_pnl, MAIN_NODE_LIST, EVENT_RIGHT_CLICK, nullptr,
                                        0, 0);
                }
                break;
            case GRAPH_WHEEL:
                zoom_view_about(m.x, m.y, m.wheel);
                break;
            case GRAPH_HOVER:
                show_tip(picked(m));
                break;
            case GRAPH_KEY:
                arrow(m.key);
                break;
            default:
                break;
        }
    } catch (const std::bad_alloc&) {
        // Only a tip's text is built here; without memory for it no tip is shown.
    }
    return 0;
}
