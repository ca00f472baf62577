// Control values. Numerics and indicators hold a double or an int (an int may be written to a
// double control), check boxes an int 0/1, texts a string; a list box's value is the int of its
// current row, and writing a value to a list selects the first row that holds it.
#include "ui/ui.h"
#include "ui/ui_state.h"

// Each setter or getter here finds its control with ui_ctrl_of, checks the control's definition
// against the C++ type of the argument, and only then copies between the caller and the control's
// dval, ival or sval. A setter stores first and tells the backend afterwards what changed. Any
// refusal returns an error code and leaves both the control and the caller's variable as they
// were.
static int type_error(const char* op, int panel, int control) {
    return ui_bad_call(op, panel, control, "value type does not fit the control", UI_ERR_TYPE);
}

int SetCtrlVal(int panel, int control, double value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetCtrlVal", panel, control, &p);
    if (!c)
        return ui_last_error();
    // No rounding is offered: a double written to an int control or a list is refused, not
    // truncated.
    if (c->def->type != VT_DOUBLE)
        return type_error("SetCtrlVal", panel, control);
    c->dval = value;
    ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetCtrlVal", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Lists are settled before the type checks, because the number is looked up among the rows and
    // not stored.
    if (c->def->kind == KIND_LIST) {
        for (int i = 0; i < ui_row_count(*c); i++)
            if (ui_row_value(*c, i) == value) {
                // With row values 5, 7, 7, writing 7 makes row 1 current; row 2 can only be
                // reached by index.
                c->current = i;
                ui_backend_now().ctrl_changed(*p, *c, CH_CURRENT);
                return 0;
            }
        return ui_bad_call("SetCtrlVal", panel, control, "no row holds that value", UI_ERR_INDEX);
    }
    // The int widens to double here, while a check box folds any nonzero value to 1, so 3 is
    // stored as 1.
    if (c->def->type == VT_DOUBLE)
        c->dval = value;
    else if (c->def->type == VT_INT)
        c->ival = c->def->kind == KIND_CHECKBOX ? (value != 0) : value;
    else
        return type_error("SetCtrlVal", panel, control);
    ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
    return 0;
}

int SetCtrlVal(int panel, int control, const char* value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("SetCtrlVal", panel, control, &p);
    if (!c)
        return ui_last_error();
    // A null text is reported as a type error, before the assignment to sval could read it.
    if (c->def->type != VT_STRING || !value)
        return type_error("SetCtrlVal", panel, control);
    c->sval = value;
    ui_backend_now().ctrl_changed(*p, *c, CH_VALUE);
    return 0;
}

// Passing c_str() means a text with an embedded NUL is stored only up to that NUL.
int SetCtrlVal(int panel, int control, const std::string& value) {
    return SetCtrlVal(panel, control, value.c_str());
}

int GetCtrlVal(int panel, int control, double* value) {
    ui_ctrl* c = ui_ctrl_of("GetCtrlVal", panel, control);
    if (!c)
        return ui_last_error();
    if (c->def->type != VT_DOUBLE)
        return type_error("GetCtrlVal", panel, control);
    *value = c->dval;
    return 0;
}

// Stricter than the int setter: a double control accepts an int but can't be read back into one.
int GetCtrlVal(int panel, int control, int* value) {
    ui_ctrl* c = ui_ctrl_of("GetCtrlVal", panel, control);
    if (!c)
        return ui_last_error();
    if (c->def->kind == KIND_LIST) {
        // A negative current row means there is none, so it must not reach ui_row_value.
        if (c->current < 0)
            return ui_bad_call("GetCtrlVal", panel, control, "list is empty", UI_ERR_INDEX);
        *value = ui_row_value(*c, c->current);
        return 0;
    }
    if (c->def->type != VT_INT)
        return type_error("GetCtrlVal", panel, control);
    *value = c->ival;
    return 0;
}

int GetCtrlVal(int panel, int control, std::string* value) {
    ui_ctrl* c = ui_ctrl_of("GetCtrlVal", panel, control);
    if (!c)
        return ui_last_error();
    if (c->def->type != VT_STRING)
        return type_error("GetCtrlVal", panel, control);
    *value = c->sval;
    return 0;
}
