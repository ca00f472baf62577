// Inside the Qt backend: the widgets that mirror the in-memory panels. A window per panel, a
// widget per control, the list model and delegate over the stored rows, and the graph widget
// over the stored plots. Widgets find their stored control by (panel handle, control id), so a
// window never holds a pointer into the ui layer's state.
#pragma once

#include "ui/ui_state.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

class QFontMetrics;
class QLabel;

void qt_report_escape(const char* what);

// The stored control of (panel handle, control id), or nullptr once its panel is gone.
ui_ctrl* qt_stored_ctrl(int panel, int control);
// Text of a stored label: UTF-8 when it is valid UTF-8, else Latin-1 (files from other tools).
QString qt_text(std::string_view bytes);

// A list row split at its column escapes "\033p<pixels>l": each piece with the pixel x at which
// it starts (the text before the first escape starts at 0). Given the font's metrics, a column
// that the text before it would overlap starts LIST_COLUMN_GAP pixels after that text instead.
struct list_column {
    int x;
    QString text;
};
const int LIST_COLUMN_GAP = 4;
std::vector<list_column> list_columns(const QString& label, const QFontMetrics* fm = nullptr);
// A node list row as the node lists' table shows it: title, x, y, z, held, loads (see
// f_qt_node_cells.cpp); false for a row that is not a node row. The row keeps its text.
const int NODE_CELLS = 6;
bool node_row_cells(const QString& label, QString cells[NODE_CELLS]);
bool node_row_cells(const std::string& label, std::string cells[NODE_CELLS]);
// The cells' widths in pixels (rounded up) by `advance`, the advance of each byte.
bool node_cell_widths(std::string_view label, const double* advance, int widths[NODE_CELLS]);
// The space between the node table's columns, pixels.
const int NODE_CELL_GAP = 12;

class list_model final : public QAbstractListModel {
  public:
    list_model(int panel, int control, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The stored rows changed: the view catches up once the current callback has returned.
    void rows_changed();
    // Brings the view up to the stored rows now (a model reset) when they changed.
    bool sync();
    bool dirty() const {
        return dirty_;
    }
    // The stored row shown as row `shown` of the view, and back; -1 when there is none.
    int stored_row(int shown) const;
    int shown_row(int stored) const;
    // Widest row in pixels (for the horizontal scroll range), from the last sync; in a node
    // list the node rows are left out of it: their cells' widest texts are cell_widths().
    int extent() const {
        return extent_;
    }
    const std::vector<int>& cell_widths() const {
        return cell_w_;
    }
    // Column `column`'s text of stored row `row` as shown (a node row's cell in a node list).
    QString column_text(int row, int column) const;
    // The rows shown in the order of column `column`'s text (numbers by value), descending
    // when asked; -1 keeps the stored order. Only the order on screen changes: the rows, their
    // indices and what a click on a row chooses stay the list's own.
    void set_sort(int column, bool descending);
    int sort_column() const {
        return sort_col_;
    }
    bool sort_descending() const {
        return sort_desc_;
    }

  private:
    int base_stored(int base) const; // the stored row of position `base` before sorting
    int base_shown(int stored) const;
    void sort_rows();
    int sort_col_ = -1;
    bool sort_desc_ = false;
    std::vector<int> order_, rank_; // shown -> unsorted position, and back
    int panel_, control_;
    int shown_ = 0;
    int extent_ = 0;
    bool table_ = false;       // a node list: node rows shown as a table of NODE_CELLS cells
    std::vector<int> cell_w_;  // the widest text of each cell over the node rows (none: empty)
    bool dirty_ = false;
    bool queued_ = false;
};

class list_view final : public QListView {
  public:
    list_view(int panel, int control, QWidget* parent);
    list_model* rows() const {
        return model_;
    }
    // Shows the stored current row without telling the callbacks.
    void show_current();
    // Applies a pending change of rows and the current row.
    void sync();
    // The titles of the list's columns, each at the pixel x where its column starts, shown in a
    // header above the rows that scrolls with them ("" for none).
    const std::vector<list_column>& header() const {
        return header_cols_;
    }
    // A click on column `column`'s title: sorted by it, then the other way, then as stored.
    void sort_by(int column);
    bool sortable() const;
    // A node list shows its node rows as a table: each cell at the x where its title stands,
    // the columns as wide as their widest text (or title) and NODE_CELL_GAP apart. Where the
    // table's cells of shown row `row` stand (empty for a row that is not a node row).
    bool table() const {
        return rows()->cell_widths().size() == size_t(NODE_CELLS) && !header_cols_.empty();
    }
    std::vector<list_column> cells(const QString& label) const;
    // The rows' width in pixels: the widest row, or the table's.
    int content_width() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void current_moved(const QModelIndex& current);
    int panel_, control_;
    list_model* model_;
    bool programmatic_ = false;
    bool show_only_ = false; // a list of rows to read: no row is highlighted
    std::vector<list_column> header_cols_;
    QWidget* header_ = nullptr;
    void place_header();
    void place_titles(); // the node table's titles over its columns
    int table_end_ = 0;  // where the node table's last column ends
};

class list_delegate final : public QStyledItemDelegate {
  public:
    list_delegate(list_view* view);
    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QColor warning_colour();

  private:
    list_view* view_;
};

class graph_widget final : public QWidget {
  public:
    graph_widget(int panel, int control, double x_max, double y_max, QWidget* parent);
    static QColor background();
    // The uniform mapping of graph units onto the widget: x_max by y_max units as large as the
    // widget allows, aspect kept, centred; `scale` widget pixels per unit. At the plotting
    // area's own size it is the identity with y upwards.
    double scale() const;
    QPointF to_pixels(double x, double y) const;
    QPointF to_units(QPointF pixel) const;
    // The boxes (device pixels) of the names written by the last paint, in the order written.
    const std::vector<QRect>& names_written() const {
        return names_written_;
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The mouse and the arrow keys become user_graph_mouse calls, in graph units.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int send(int action, int button, QPointF at, double wheel = 0.0, int key = 0);
    void end_press();
    // A point's name to be written at device pixel (x, y) (its left end, vertically centred).
    struct point_name {
        double depth, x, y;
        const std::string* name;
    };
    void paint_shaded(const plot_rec& plot, int side);
    void paint_names(std::vector<point_name>& names);
    void paint_scale(const graph_scale& scale, double right, double top);
    int panel_, control_;
    double x_max_, y_max_;
    QPointF press_;             // where the button went down, widget pixels
    int button_ = 0;            // graph_button held down, 0 for none
    bool dragging_ = false;     // moved beyond the drag distance since the press
    bool after_double_ = false; // the release that ends a double click is no click
    // The marks of the plot being painted, reused between paints: each one's top left corner
    // (every mark of a plot has the plot's side), a shaded plot's point of each, and the marks
    // of a shaded plot in the order of their colour groups. Compact, as a body may have a
    // million nodes.
    struct mark_at {
        int x, y;
    };
    std::vector<mark_at> marks_;
    std::vector<uint32_t> mark_point_;
    std::vector<uint32_t> mark_order_;
    std::vector<QRect> names_written_;
    QImage canvas_;
};

// A chart control: paints the stored chart_data with the chart painter, shows the tooltip of
// the bar under the mouse, and reports a left click on a bar as user input.
class chart_widget final : public QWidget {
  public:
    chart_widget(int panel, int control, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int panel_, control_;
    int hovered_ = 0;
};

// The widgets of one control: the control itself and its caption (nullptr when it has none).
struct ctrl_widgets {
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;
    list_view* list = nullptr;
    graph_widget* graph = nullptr;
    chart_widget* chart = nullptr;
    QRect design;         // place and size at the panel's own size
    bool grows = false;   // lists, graphs and charts grow with the window; the rest moves
    bool in_tabs = false; // a page of the panel's tabs: placed and shown by the tabs
};

class QMimeData;
class QPushButton;
class QScrollArea;
class QTimer;

// A panel with a list, a graph or a chart is resizable: its controls sit on a canvas inside a
// scroll area; at the panel's own size or larger the canvas fills the window and every place
// scales with it (lists, graphs and charts grow, the other controls keep their size and move),
// so no two controls ever overlap; a window smaller than the panel scrolls. Other panels keep
// their fixed size. A resizable window's place and size are kept between runs.
class panel_window final : public QWidget {
  public:
    panel_window(ui_panel& panel);
    int handle() const {
        return handle_;
    }
    ctrl_widgets* find(int control);
    // Mirrors one change of a stored control.
    void apply(const ui_ctrl& ctrl, change_kind what);
    QSize design() const {
        return design_;
    }
    bool resizable() const {
        return scroll_ != nullptr;
    }
    // Keeps the window's place and size in the user settings now.
    void keep_geometry();
    // The main panel beside a docked panel: only the model column (the controls left of
    // MODEL_COLUMN: the structure view, its fields and the animation) is shown, and it grows
    // with the room left; off, every control as the panel table places it.
    void set_compact(bool on);
    bool compact() const {
        return compact_;
    }
    static const int MODEL_COLUMN = 552;

  protected:
    // The title-bar close acts as the panel's close command.
    void closeEvent(QCloseEvent* event) override;
    // Escape in a secondary panel acts as its cancel or close command, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build(ui_ctrl& ctrl);
    void add_shortcuts(int resource);
    void show_file_menu(QPushButton* button, const ui_ctrl& ctrl);
    // A model or case file dropped on the main panel: LOAD or OPEN CASE with it chosen.
    int drop_target(const QMimeData* data, std::string* path) const;
    // Places every control for the canvas' size now.
    void lay_out();
    // Whether a control's widgets are shown now: as stored, and inside the model column while
    // compact.
    bool shown_now(const ui_ctrl& ctrl, const ctrl_widgets& cw) const;
    QString settings_key() const;
    bool compact_ = false;
    // Lists that share one place become the pages of one tab widget (the results' rankings).
    void make_tabs(const std::vector<int>& lists);
    QWidget* tabs_ = nullptr;
    QRect tabs_design_;
    int handle_;
    int close_ctrl_;
    int escape_ctrl_; // CTRL_NONE for the main panel: Escape never ends the program
    QSize design_;    // the panel's own size
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr; // the controls' parent: this window for a fixed panel
    QTimer* keep_timer_ = nullptr;
    std::map<int, ctrl_widgets> ctrls_;
};

// Runs one user input (a call of ui_input.h) for a widget. An exception must never unwind
// through Qt's event delivery, which cannot survive it: one that a command let escape is
// reported on stderr and the input counts as refused (-1).
template <class F> int qt_deliver(F&& input) {
    try {
        return input();
    } catch (const std::exception& e) {
        qt_report_escape(e.what());
    } catch (...) {
        qt_report_escape("unknown exception");
    }
    return -1;
}

// Every window the backend made, by panel handle.
std::map<int, panel_window*>& qt_windows();
panel_window* qt_window(int panel);

// Dialogs (f_qt_dialogs.cpp), with the hooks that let tests answer them.
// With details ("" for none) shown by the box's "Show Details..." button.
void qt_message_popup(const std::string& title,
                      const std::string& text,
                      const std::string& details = std::string());
int qt_file_select(const file_request& request, std::string* path);
int qt_ask(const std::string& title, const std::string& text, const std::vector<std::string>& a);
int qt_list_select(const choice_request& request, int* chosen);
// ReportProgress in the GUI (QProgressDialog, shown after 0.5 s); 0 once CANCEL was pressed.
int qt_progress(const std::string& command, double fraction);
