// Control attributes: the dimmed state (500), the visible state, a label text (641) and a
// graph's plotting area.
#include "ui/ui.h"
#include "ui/ui_state.h"

// Writes and reads one attribute of a control, with an int and a text overload for each direction.
// Each function first resolves panel and control through ui_ctrl_of and ends with ui_last_error
// when that gives null. A setter stores the new value and only then calls ctrl_changed with the
// CH_ code of the part that changed, so the backend is called with the new state in place. An
// attribute of the other overload's type ends in ui_bad_call.
int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetCtrlAttribute", panel, control, &p);
    if (!c)
        return ui_last_error();
    switch (attribute) {
        case ATTR_DIMMED:
            // Any non-zero value is stored as 1, so writing 5 reads back as 1.
            c->dimmed = value ? 1 : 0;
            ui_backend_now().ctrl_changed(*p, *c, CH_DIMMED);
            return 0;
        case ATTR_VISIBLE:
            c->visible = value ? 1 : 0;
            ui_backend_now().ctrl_changed(*p, *c, CH_VISIBLE);
            return 0;
        case ATTR_PLOT_AREA_WIDTH:
        case ATTR_PLOT_AREA_HEIGHT:
            // A size below 1 or a control that is not a graph leaves the switch for the shared
            // error at the end, with nothing stored and no call to the backend.
            if (c->def->kind != KIND_GRAPH || value < 1)
                break;
            (attribute == ATTR_PLOT_AREA_WIDTH ? c->plot_w : c->plot_h) = value;
            ui_backend_now().ctrl_changed(*p, *c, CH_AREA);
            return 0;
        default:
            break;
    }
    return ui_bad_call("SetCtrlAttribute", panel, control, "attribute or value does not fit",
                       UI_ERR_TYPE);
}

int SetCtrlAttribute(int panel, int control, int attribute, const char* value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetCtrlAttribute", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Everything is checked before the first assignment: a null text is refused here, and menu
    // items are taken only by a command control, while label and tooltip go to a control of
    // whatever kind.
    if ((attribute != ATTR_LABEL_TEXT && attribute != ATTR_TOOLTIP_TEXT &&
         attribute != ATTR_MENU_ITEMS) ||
        !value || (attribute == ATTR_MENU_ITEMS && c->def->kind != KIND_COMMAND))
        return ui_bad_call("SetCtrlAttribute", panel, control, "attribute does not take text",
                           UI_ERR_TYPE);
    if (attribute == ATTR_MENU_ITEMS) {
        c->menu = value;
        ui_backend_now().ctrl_changed(*p, *c, CH_MENU);
        return 0;
    }
    if (attribute == ATTR_TOOLTIP_TEXT) {
        c->tooltip = value;
        ui_backend_now().ctrl_changed(*p, *c, CH_TOOLTIP);
        return 0;
    }
    // Only ATTR_LABEL_TEXT can get this far, since the test above let three attributes through and
    // two have returned.
    c->label = value;
    ui_backend_now().ctrl_changed(*p, *c, CH_LABEL);
    return 0;
}

int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    ui_ctrl* c = ui_ctrl_of("GetCtrlAttribute", panel, control);
    if (!c)
        return ui_last_error();
    switch (attribute) {
        case ATTR_DIMMED:
            *value = c->dimmed;
            return 0;
        case ATTR_VISIBLE:
            *value = c->visible;
            return 0;
        case ATTR_PLOT_AREA_WIDTH:
            *value = c->plot_w;
            return 0;
        case ATTR_PLOT_AREA_HEIGHT:
            *value = c->plot_h;
            return 0;
        default:
            return ui_bad_call("GetCtrlAttribute", panel, control, "attribute not supported",
                               UI_ERR_TYPE);
    }
}

// On failure the caller's string keeps its old content, because the assignment comes after both
// checks.
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    ui_ctrl* c = ui_ctrl_of("GetCtrlAttribute", panel, control);
    if (!c)
        return ui_last_error();
    if (attribute != ATTR_LABEL_TEXT && attribute != ATTR_TOOLTIP_TEXT &&
        attribute != ATTR_MENU_ITEMS)
        return ui_bad_call("GetCtrlAttribute", panel, control, "attribute is not text",
                           UI_ERR_TYPE);
    *value = attribute == ATTR_TOOLTIP_TEXT ? c->tooltip
             : attribute == ATTR_MENU_ITEMS ? c->menu
                                            : c->label;
    return 0;
}
