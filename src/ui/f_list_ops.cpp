// List-box operations. Rows are labels with an int value; the current row follows the list
// as the runtime keeps it: the first row inserted into an empty list becomes current, a
// deletion keeps the current row where it can, and an emptied list has none. A filter shows a
// part of the rows; the indices of the shown rows follow insertions and deletions. A list may
// show another list's rows in place of its own (ShareListRows, f_share_list_rows.cpp).
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <algorithm>
#include <exception>

// Edits and reads the rows of list boxes while keeping three things in step: the rows, the current
// row, and the ascending indices in shown when a filter is on. Each operation resolves its control
// through list_of; edits of single rows are refused while the list shows another's rows, whereas
// reads go through the ui_row_ helpers. Row changes are reported through rows_changed, which
// HoldListRows can postpone so that a long series of edits costs one notice.
static ui_ctrl* list_of(const char* op, int panel, int control, ui_panel** p) {
    ui_ctrl* c = ui_ctrl_of(op, panel, control, p);
    if (c && c->def->kind != KIND_LIST) {
        ui_bad_call(op, panel, control, "not a list box", UI_ERR_TYPE);
        return nullptr;
    }
    return c;
}

// An operation on a list's own rows asked of a list that shows another's.
static int not_own(const char* op, int panel, int control) {
    return ui_bad_call(op, panel, control, "the list shows another list's rows", UI_ERR_INDEX);
}

// Tells the backend that the rows changed, unless they are held.
static void rows_changed(ui_panel& p, ui_ctrl& c) {
    // The flag only records that something changed, not what, so the backend has to take the rows
    // afresh on release.
    if (c.held)
        c.held_changed = true;
    else
        ui_backend_now().ctrl_changed(p, c, CH_ROWS);
}

int HoldListRows(int panel, int control, int hold) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("HoldListRows", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Holds don't nest: one call with 0 ends the hold however many calls began it.
    c->held = hold != 0;
    // A release with nothing changed stays silent. CH_CURRENT follows the rows because insertions
    // and deletions during the hold may have moved the current row.
    if (!c->held && c->held_changed) {
        c->held_changed = false;
        ui_backend_now().ctrl_changed(*p, *c, CH_ROWS);
        ui_backend_now().ctrl_changed(*p, *c, CH_CURRENT);
    }
    return 0;
}

int ReserveListRows(int panel, int control, int count) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("ReserveListRows", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->shared.from)
        return not_own("ReserveListRows", panel, control);
    // Reserving is only a hint: a failed allocation is swallowed and the call still returns 0,
    // since later insertions can grow the list themselves. A negative count reserves nothing.
    try {
        c->rows.reserve(static_cast<size_t>(std::max(count, 0)));
    } catch (const std::exception&) {
    }
    return 0;
}

int InsertListItem(int panel, int control, int index, const char* label, int value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("InsertListItem", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->shared.from)
        return not_own("InsertListItem", panel, control);
    int n = static_cast<int>(c->rows.size());
    // -1 appends; the function returns the index actually used, so a caller that appends learns
    // the row's place.
    if (index == -1)
        index = n;
    if (index < 0 || index > n || !label)
        return ui_bad_call("InsertListItem", panel, control, "index out of range", UI_ERR_INDEX);
    c->rows.insert(static_cast<size_t>(index), label, value);
    // The new row is shown whatever the filter was chosen by. With shown {1, 4, 6}, inserting at 4
    // first shifts the tail to 5 and 7, then puts 4 before them: {1, 4, 5, 7}. The shift comes
    // first because the insertion invalidates the iterators.
    if (c->filtered) {
        auto at = std::lower_bound(c->shown.begin(), c->shown.end(), index);
        for (auto i = at; i != c->shown.end(); ++i)
            ++*i;
        c->shown.insert(at, index);
    }
    // The same row stays current: with row 2 current, an insertion at 2 or before makes it 3, and
    // one at 3 leaves it at 2.
    if (c->current < 0)
        c->current = 0;
    else if (index <= c->current && n > 0)
        c->current++;
    rows_changed(*p, *c);
    return index;
}

int DeleteListItem(int panel, int control, int index, int count) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("DeleteListItem", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->shared.from)
        return not_own("DeleteListItem", panel, control);
    int n = static_cast<int>(c->rows.size());
    if (index < 0 || index >= n)
        return ui_bad_call("DeleteListItem", panel, control, "index out of range", UI_ERR_INDEX);
    // A negative or too large count means up to the end: in a list of 5, index 3 with count 10
    // deletes 2 rows.
    if (count < 0 || index + count > n)
        count = n - index;
    c->rows.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    // The entries between from and to are the deleted rows; those behind move down by count.
    // Deleting rows 3 and 4 turns shown {1, 3, 4, 7} into {1, 5}.
    if (c->filtered) {
        auto from = std::lower_bound(c->shown.begin(), c->shown.end(), index);
        auto to = std::lower_bound(from, c->shown.end(), index + count);
        for (auto i = to; i != c->shown.end(); ++i)
            *i -= count;
        c->shown.erase(from, to);
    }
    n -= count;
    // Expects n already reduced. With 5 rows and row 3 current, deleting rows 0 and 1 makes it 1;
    // deleting rows 2 and 3 makes it 2, the row that moved up; deleting rows 3 and 4 leaves no row
    // there, so the new last row, 2, is taken.
    if (n == 0)
        c->current = -1;
    else if (c->current >= index + count)
        c->current -= count;
    else if (c->current >= index)
        c->current = index < n ? index : n - 1;
    rows_changed(*p, *c);
    return 0;
}

// Also accepted on a list that shows another's rows: resetting shared ends that, and the list is
// empty with its own rows again. Any filter goes too, so rows inserted later are all shown.
int ClearListCtrl(int panel, int control) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("ClearListCtrl", panel, control, &p);
    if (!c)
        return ui_last_error();
    c->rows.clear();
    c->shared = shared_rows();
    c->current = -1;
    c->filtered = false;
    c->shown.clear();
    rows_changed(*p, *c);
    return 0;
}

int GetNumListItems(int panel, int control, int* count) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("GetNumListItems", panel, control, &p);
    if (!c)
        return ui_last_error();
    *count = ui_row_count(*c);
    return 0;
}

// An empty list gives -1 and success, where GetCtrlVal reports an error.
int GetCtrlIndex(int panel, int control, int* index) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("GetCtrlIndex", panel, control, &p);
    if (!c)
        return ui_last_error();
    *index = c->current;
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("SetCtrlIndex", panel, control, &p);
    if (!c)
        return ui_last_error();
    // Counts the rows on display, which may be another list's, so c->rows.size() would be the
    // wrong bound.
    if (index < 0 || index >= ui_row_count(*c))
        return ui_bad_call("SetCtrlIndex", panel, control, "index out of range", UI_ERR_INDEX);
    c->current = index;
    ui_backend_now().ctrl_changed(*p, *c, CH_CURRENT);
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("GetLabelFromIndex", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (index < 0 || index >= ui_row_count(*c))
        return ui_bad_call("GetLabelFromIndex", panel, control, "index out of range", UI_ERR_INDEX);
    label->assign(ui_row_label(*c, index));
    return 0;
}

// Hands out a pointer to the control's own rows instead of copying the labels, so the list must
// outlive its use and later edits show through it.
int GetListLabels(int panel, int control, list_labels* labels) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("GetListLabels", panel, control, &p);
    // Set before the errors are returned, so that after a failed call labels is empty and doesn't
    // point at a list from an earlier call.
    labels->rows_ = c && !c->shared.from ? &c->rows : nullptr;
    if (c && c->shared.from)
        return not_own("GetListLabels", panel, control);
    return c ? 0 : ui_last_error();
}

size_t list_labels::size() const {
    return rows_ ? static_cast<const list_rows*>(rows_)->size() : 0;
}

// Unchecked: k must be below size(), which also rules out the null pointer, as size() is then 0.
std::string_view list_labels::operator[](size_t k) const {
    return static_cast<const list_rows*>(rows_)->label(k);
}

int GetValueFromIndex(int panel, int control, int index, int* value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("GetValueFromIndex", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (index < 0 || index >= ui_row_count(*c))
        return ui_bad_call("GetValueFromIndex", panel, control, "index out of range", UI_ERR_INDEX);
    *value = ui_row_value(*c, index);
    return 0;
}

int ReplaceListItem(int panel, int control, int index, const char* label, int value) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("ReplaceListItem", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->shared.from)
        return not_own("ReplaceListItem", panel, control);
    if (index < 0 || index >= static_cast<int>(c->rows.size()) || !label)
        return ui_bad_call("ReplaceListItem", panel, control, "index out of range", UI_ERR_INDEX);
    // No index moves, so the current row and the filter need no adjustment.
    c->rows.replace(static_cast<size_t>(index), label, value);
    rows_changed(*p, *c);
    return 0;
}

int SetListItemTooltip(int panel, int control, int index, const char* text) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("SetListItemTooltip", panel, control, &p);
    if (!c)
        return ui_last_error();
    if (c->shared.from)
        return not_own("SetListItemTooltip", panel, control);
    if (index < 0 || index >= static_cast<int>(c->rows.size()) || !text)
        return ui_bad_call("SetListItemTooltip", panel, control, "index out of range",
                           UI_ERR_INDEX);
    // The backend reads the tip from the row when the pointer rests on it.
    c->rows.set_tooltip(static_cast<size_t>(index), text);
    return 0;
}

int SetListFilter(int panel, int control, const std::vector<int>* rows) {
    ui_panel* p = nullptr;
    ui_ctrl* c = list_of("SetListFilter", panel, control, &p);
    if (!c)
        return ui_last_error();
    // The whole vector is checked before it is copied, so a refused call leaves the old filter in
    // place. Indices must rise strictly, {2, 5, 5} being refused, because insertion and deletion
    // search shown with lower_bound.
    if (rows) {
        const int n = ui_row_count(*c);
        for (size_t i = 0; i < rows->size(); i++)
            if ((*rows)[i] < 0 || (*rows)[i] >= n || (i > 0 && (*rows)[i] <= (*rows)[i - 1]))
                return ui_bad_call("SetListFilter", panel, control,
                                   "rows out of range or out of order", UI_ERR_INDEX);
        c->shown = *rows;
    } else {
        c->shown.clear();
    }
    // A null pointer removes the filter, while an empty vector is a filter that shows no row. The
    // current row is left alone, even when it is filtered out.
    c->filtered = rows != nullptr;
    rows_changed(*p, *c);
    return 0;
}
