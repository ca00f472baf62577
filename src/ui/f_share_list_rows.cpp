// ShareListRows and the rows of a list as shown (ui_row_count, ui_row_label, ui_row_value,
// ui_row_tooltip): a list may show another list's rows in place, so that a million labels are
// not held twice; every reader of a list's rows goes through these, whoever holds the rows.
#include "ui/ui.h"
#include "ui/ui_state.h"

int ShareListRows(int panel, int control, int from_panel, int from_control, int count, int cut) {
    ui_panel* p = nullptr;
    ui_ctrl* c = ui_ctrl_of("ShareListRows", panel, control, &p);
    if (!c)
        return ui_last_error();
    const ui_ctrl* from = ui_ctrl_of("ShareListRows", from_panel, from_control);
    if (!from)
        return ui_last_error();
    if (c->def->kind != KIND_LIST || from->def->kind != KIND_LIST)
        return ui_bad_call("ShareListRows", panel, control, "not a list box", UI_ERR_TYPE);
    if (from == c || from->shared.from || count < 0 || cut < 0)
        return ui_bad_call("ShareListRows", panel, control,
                           "needs another list of its own rows, a count and a cut", UI_ERR_INDEX);
    c->rows = list_rows();
    c->shared = {from, count, static_cast<size_t>(cut)};
    c->current = count > 0 ? 0 : -1;
    c->filtered = false;
    c->shown.clear();
    ui_backend_now().ctrl_changed(*p, *c, CH_ROWS);
    return 0;
}

int ui_row_count(const ui_ctrl& c) {
    return c.shared.from ? c.shared.count : static_cast<int>(c.rows.size());
}

std::string_view ui_row_label(const ui_ctrl& c, int k) {
    if (!c.shared.from)
        return c.rows.label(static_cast<size_t>(k));
    const list_rows& from = c.shared.from->rows;
    if (k < static_cast<int>(from.size()))
        return from.label(static_cast<size_t>(k)).substr(0, c.shared.cut);
    return {};
}

int ui_row_value(const ui_ctrl& c, int k) {
    return c.shared.from ? k : c.rows.value(static_cast<size_t>(k));
}

const std::string& ui_row_tooltip(const ui_ctrl& c, int k) {
    static const std::string none;
    return c.shared.from ? none : c.rows.tooltip(static_cast<size_t>(k));
}
