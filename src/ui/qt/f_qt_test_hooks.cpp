// The test hooks that look into the widgets (see qt_test_hooks.h): windows and controls by
// (panel, control), the list delegate's column places, a grab of a control, and the reset
// that removes every window and stored panel.
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSettings>

// Declared here because qt_test_hooks.h leaves it out; qt_test_reset below calls it.
void qt_test_reset_dialogs();

QWidget* qt_test_window(int panel) {
    return qt_window(panel);
}

// Null when the panel has no window or the window has no such control, so callers check one
// pointer for both cases.
static ctrl_widgets* widgets_of(int panel, int control) {
    panel_window* w = qt_window(panel);
    return w ? w->find(control) : nullptr;
}

QWidget* qt_test_widget(int panel, int control) {
    ctrl_widgets* cw = widgets_of(panel, control);
    return cw ? cw->widget : nullptr;
}

QLabel* qt_test_caption(int panel, int control) {
    ctrl_widgets* cw = widgets_of(panel, control);
    return cw ? cw->caption : nullptr;
}

void qt_test_sync_lists() {
    for (auto& [handle, window] : qt_windows())
        for (list_view* list : window->findChildren<list_view*>())
            list->sync();
}

// Empty when the control is missing or is not a list.
std::vector<int> qt_test_column_x(int panel, int control, int row) {
    std::vector<int> xs;
    ctrl_widgets* cw = widgets_of(panel, control);
    if (!cw || !cw->list)
        return xs;
    cw->list->sync();
    QModelIndex index = cw->list->rows()->index(row);
    QFontMetrics fm(cw->list->font());
    // Cells the list itself supplies win; otherwise the label is split by list_columns, which gets
    // the list's font metrics because x is in pixels.
    std::vector<list_column> cols = cw->list->cells(index.data().toString());
    if (cols.empty())
        cols = list_columns(index.data().toString(), &fm);
    for (const list_column& col : cols)
        xs.push_back(col.x);
    return xs;
}

std::vector<std::string> qt_test_column_text(int panel, int control, int row) {
    std::vector<std::string> texts;
    ctrl_widgets* cw = widgets_of(panel, control);
    if (!cw || !cw->list)
        return texts;
    cw->list->sync();
    const QString label = cw->list->rows()->index(row).data().toString();
    std::vector<list_column> cols = cw->list->cells(label);
    // No font metrics here: only the text is read, not x.
    if (cols.empty())
        cols = list_columns(label);
    for (const list_column& col : cols)
        texts.push_back(col.text.toStdString());
    return texts;
}

// A null image when the control has no widget.
QImage qt_test_grab(int panel, int control) {
    QWidget* w = qt_test_widget(panel, control);
    return w ? w->grab().toImage() : QImage();
}

void qt_test_reset() {
    // Must precede the loop: it unparents the panel windows, which would otherwise be deleted with
    // the shell and then again here.
    qt_shell_drop();
    for (auto& [handle, window] : qt_windows())
        delete window;
    // Until this, the map holds dangling pointers.
    qt_windows().clear();
    ui_reset_panels();
    qt_test_reset_dialogs();
    // With the shell and its save timer gone, no old geometry or dock state reaches the next
    // shell.
    QSettings().clear();
}
