// The user-interface operations that every command uses: panels, controls, list boxes, graphs,
// popups, the event loop and a few string and file helpers. The same calls drive the headless
// backend (tests, batch command) and the Qt backend (the GUI); the common layer checks every
// call (panel handle, control, value type) before the backend acts, so a bad call fails the
// same way in both. Operations return 0 (or a handle/count >= 0) on success, < 0 on a bad call.
#pragma once

#include "ui/panels.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Event codes passed to control callbacks.
enum {
    EVENT_COMMIT = 1,       // a button pressed, a value entered
    EVENT_VAL_CHANGED = 2,  // a value or the current list row changed
    EVENT_DOUBLE_CLICK = 4, // the left button twice on a list row (current by then)
    EVENT_RIGHT_CLICK = 5,  // right mouse button on a list
    EVENT_GRAPH_MOUSE = 30, // the mouse or a key in a graph; callback_data is a graph_mouse
};

// What the mouse (or an arrow key) did in a graph, in graph units.
enum graph_action {
    GRAPH_PRESS,        // a button went down at (x, y)
    GRAPH_DRAG,         // moved with a button down, from (x0, y0) where it went down
    GRAPH_RELEASE,      // the button came up
    GRAPH_CLICK,        // pressed and released without a drag
    GRAPH_DOUBLE_CLICK, // the second press of a double click
    GRAPH_WHEEL,        // the wheel turned by `wheel` steps (positive: away from the user)
    GRAPH_HOVER,        // moved with no button down
    GRAPH_KEY,          // an arrow key while the graph has the focus
};
enum graph_button { GRAPH_LEFT = 1, GRAPH_RIGHT = 2, GRAPH_MIDDLE = 4 };
enum graph_key { GRAPH_KEY_LEFT, GRAPH_KEY_RIGHT, GRAPH_KEY_UP, GRAPH_KEY_DOWN };
struct graph_mouse {
    int action;         // graph_action
    int button;         // graph_button of a press, drag, release or click; 0 otherwise
    int key;            // graph_key of GRAPH_KEY
    double x, y;        // where the pointer is
    double x0, y0;      // where the button went down
    double wheel;       // GRAPH_WHEEL: steps
    double unit_pixels; // screen pixels per graph unit now (for distances the user sees)
};

// Attribute codes.
enum {
    ATTR_DIMMED = 500,           // int: 1 dimmed (not usable), 0 usable
    ATTR_LABEL_TEXT = 641,       // string: a control's label (a command button's caption)
    ATTR_PLOT_AREA_WIDTH = 700,  // int: graph plotting area width in pixels
    ATTR_PLOT_AREA_HEIGHT = 701, // int: graph plotting area height in pixels
    ATTR_VISIBLE = 530,          // int: 1 shown, 0 hidden
    ATTR_TOOLTIP_TEXT = 1200,    // string: the tip shown while the pointer rests on a control
    ATTR_MENU_ITEMS = 1201,      // string: a command's menu of files, one path a line ("" none)
};

// Error results of the operations.
enum {
    UI_ERR_PANEL = -1,   // not a loaded panel handle
    UI_ERR_CONTROL = -2, // no such control on that panel
    UI_ERR_TYPE = -3,    // value or attribute type does not fit the control
    UI_ERR_INDEX = -4,   // list index out of range
    UI_ERR_RESOURCE = -5 // no such panel resource
};

// Data type codes for PlotXY.
enum { VAL_DOUBLE = 4 };

// Plot and point style codes.
enum {
    VAL_SCATTER = 2,           // plot style: points only
    VAL_SOLID_SQUARE = 11,     // point style: filled marker (nodes)
    VAL_EMPTY_SQUARE = 2,      // point style: hollow, larger marker (frame origin)
    VAL_BIG_SOLID_SQUARE = 20, // point style: filled marker of twice the side (the selection)
    VAL_EMPTY_TRIANGLE = 13,   // point style: hollow triangle around the point (a support)
    VAL_EMPTY_CIRCLE = 6,      // point style: hollow circle around the point (a load)
    VAL_SOLID = 1,             // line style
};

// Button codes of FileSelectPopup.
enum { VAL_LOAD_BUTTON = 0, VAL_SAVE_BUTTON = 1 };

// Every control callback has this form; it returns 0.
using ctrl_callback = int (*)(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// Panels.
int LoadPanel(int parent, const char* file, int resource);
int DisplayPanel(int panel);
int HidePanel(int panel);
int SetActivePanel(int panel);
int SetActiveCtrl(int panel, int control);
int SetPanelAttribute(int panel, int attribute, int value);

// Control attributes.
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, const char* value);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value);

// Control values: numerics hold a double or an int (check boxes 0/1), texts a string. For a
// list box, the value is the integer value of its current row (SetCtrlVal selects the first row
// with that value).
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, const char* value);
int SetCtrlVal(int panel, int control, const std::string& value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, std::string* value);

// List boxes. A row is a label (which may hold column escapes "\033p<pixels>l") and an int.
int InsertListItem(int panel, int control, int index, const char* label, int value);
int DeleteListItem(int panel, int control, int index, int count);
// With `hold` 1, a list's row changes are not told to the backend, which then looks at the rows
// again only for a change told before (for many rows added one by one while events are
// processed, as under a progress dialog); with 0, a change held is told at once.
int HoldListRows(int panel, int control, int hold);
// Makes room for `count` rows in all (for a list about to take that many one by one), so that
// its rows are not moved and held twice as it grows. Nothing shown changes; a room that cannot
// be had is not an error (the rows then grow as usual).
int ReserveListRows(int panel, int control, int count);
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int* count);
int GetCtrlIndex(int panel, int control, int* index);
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);
// The row labels of a list box read in place, with no copy: labels[k] is row k's label. The
// view holds while the list keeps its rows; several threads may read it at once.
class list_labels {
  public:
    size_t size() const;
    std::string_view operator[](size_t k) const;

  private:
    const void* rows_ = nullptr;
    friend int GetListLabels(int panel, int control, list_labels* labels);
// The list shows `count` rows read in place from another list (from_panel, from_control): row k
// has row k's label there cut to `cut` bytes ("" past its end) and the value k; no label is
// copied. The first row becomes current. Until ClearListCtrl the list takes no rows, deletions,
// replacements or tips of its own, and GetListLabels does not read it.
int ShareListRows(int panel, int control, int from_panel, int from_control, int count, int cut);
};
int GetListLabels(int panel, int control, list_labels* labels);
// The list shows `count` rows read in place from another list (from_panel, from_control): row k
// has row k's label there cut to `cut` bytes ("" past its end) and the value k; no label is
// copied. The first row becomes current. Until ClearListCtrl the list takes no rows, deletions,
// replacements or tips of its own, and GetListLabels does not read it.
int ShareListRows(int panel, int control, int from_panel, int from_control, int count, int cut);
int GetValueFromIndex(int panel, int control, int index, int* value);
// Puts a new label and value in row `index` in place: the current row and whether the row is
// shown stay as they were.
int ReplaceListItem(int panel, int control, int index, const char* label, int value);
// The tip shown while the pointer rests on row `index` ("" for none); a row inserted or
// replaced has none.
int SetListItemTooltip(int panel, int control, int index, const char* text);
// Shows only the rows whose indices `rows` holds (ascending), or every row for nullptr. The
// rows themselves, their indices and the current row stay as they are: a row that is not
// shown cannot be chosen by the user. A row inserted later is shown; emptying the list shows
// every row again.
int SetListFilter(int panel, int control, const std::vector<int>* rows);

// Graphs, in graph units with (0, 0) at the bottom left. Colours are 0xRRGGBB. Each returns a
// plot handle > 0. DeleteGraphPlot with handle -1 removes every plot of the graph.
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
           int color);
int PlotPoint(int panel, int control, double x, double y, int point_style, int color);
int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color);
// A line of text whose left end is at (x, y), vertically centred on y.
int PlotText(int panel, int control, double x, double y, const char* text, int color);
int DeleteGraphPlot(int panel, int control, int plot_handle, int refresh);
// Per-point shading of a point set (a PlotXY plot), `count` values, one per point of the plot
// (count 0 removes them): the depth of each point, 0 nearest .. 1 farthest (the farther, the
// more a filled marker fades into the background: the depth cue); a colour per point in place
// of the plot's colour (filled markers); a name written beside each point ("" for none; the
// desktop graph writes only names that do not overlap, nearest first, see f_qt_graph.cpp).
int SetPlotPointDepth(int panel, int control, int plot_handle, const double* depth, int count);
// 1 when the backend keeps the point sets' points and shading (a desktop graph draws them), 0
// when it keeps only how many points each set has (the batch command): shading that nobody
// keeps need not be worked out.
int PlotPointsKept();
int SetPlotPointColors(int panel, int control, int plot_handle, const int* colors, int count);
int SetPlotPointNames(
    int panel, int control, int plot_handle, const std::string* names, int count);
// A colour scale shown in the graph's top right corner: the colours of scale_color from `low`
// (bottom) to `high` (top), each end labelled with its value, `caption` above. A caption
// nullptr removes the scale.
int SetGraphColorScale(int panel, int control, double low, double high, const char* caption);
// The colour of share t (0 .. 1, clamped) of a colour scale, in 16 steps: dark blue through
// blue, cyan, green and yellow to red.
int scale_color(double t);

// Charts: what a chart control shows is replaced as a whole.
struct chart_data;
int SetChartData(int panel, int control, const chart_data& data);

// Popups. MessagePopup is modal and returns when closed. FileSelectPopup returns 0 when nothing
// was chosen, 1 for an existing file, 2 for a new one, and fills path with the full path.
int MessagePopup(const char* title, const char* message);
// The same with details that the dialog shows on request (its text stays `message`); headless,
// they are recorded beside the message and not printed.
int MessagePopupDetails(const char* title, const char* message, const char* details);
int FileSelectPopup(const char* default_directory,
                    const char* default_file_spec,
                    const char* file_type_list,
                    const char* title,
                    int button_label,
                    int restrict_directory,
                    int restrict_extension,
                    int allow_cancel,
                    int allow_make_directory,
                    std::string* path);
// A file the next FileSelectPopup's desktop dialog may propose in place of its folder and name
// (the file a document came from); the headless backend records it and shows nothing else.
void ProposeFile(const std::string& path);

// Asks the user to choose one of `items` (at least one) in a modal list, under `title` with
// `message` above it. Returns 1 with *chosen the index of the item chosen, 0 when cancelled.
int ListSelectPopup(const char* title,
                    const char* message,
                    const std::vector<std::string>& items,
                    int* chosen);

// A question with up to three answers (a button label "" or nullptr is left out); returns the
// number of the answer chosen, 1 to 3, or 0 when the question was closed without one.
int GenericMessagePopup(const char* title,
                        const char* message,
                        const char* button1,
                        const char* button2,
                        const char* button3);

// A panel's controls kept aside while a command may still be cancelled, to be put back as they
// were: KeepPanel takes their values, labels, dimming and visibility, the list boxes' rows with
// their current rows and filters, and the graphs' plots (the rows and plots are moved out: the
// lists and graphs are then empty); RestorePanel puts all of it back and tells the backend of
// what differs from the panel now. A keep that is not restored is dropped with what it holds.
class panel_keep {
  public:
    panel_keep();
    ~panel_keep();
    panel_keep(const panel_keep&) = delete;
    panel_keep& operator=(const panel_keep&) = delete;

  private:
    struct kept;
    kept* kept_ = nullptr;
    friend int KeepPanel(int panel, panel_keep* keep);
    friend int RestorePanel(int panel, panel_keep* keep);
};
int KeepPanel(int panel, panel_keep* keep);
int RestorePanel(int panel, panel_keep* keep);

// Progress of long work. `command` names it (as the user knows the command), `fraction` is the
// share done, 0 to 1; the work calls it now and then, and with 1.0 when it ends (or stops).
// Returns 1 to go on, 0 once the user asked to cancel: the work then stops and leaves the state
// as it was before the command (every later call of the same work returns 0 too, until 1.0).
// The GUI shows a progress dialog with the command's name, a bar and CANCEL for work that is
// going to last longer than 0.5 s (QProgressDialog's rule); headless, calls are recorded, a test
// may cancel, and the batch command shows a line on a terminal (headless.h).
int ReportProgress(const char* command, double fraction);
// A piece of work that reports through ReportProgress under `command`: go_on() answers a share
// done (false once cancelled); the end (1.0) is reported when the scope closes, however it
// closes. `cancelled` is what work may throw to stop at a cancel.
class progress_scope {
  public:
    struct cancelled {};
    explicit progress_scope(const char* command) : command_(command) {}
    ~progress_scope() { ReportProgress(command_, 1.0); }
    progress_scope(const progress_scope&) = delete;
    progress_scope& operator=(const progress_scope&) = delete;
    bool operator()(double share) const { return ReportProgress(command_, share < 1.0 ? share : 0.999) == 1; }
    std::function<bool(double)> go_on() const {
        return [this](double share) { return (*this)(share); };
    }

  private:
    const char* command_;
};

// Event loop.
int RunUserInterface();
int QuitUserInterface(int result);
int ProcessSystemEvents();
void Delay(double seconds);
[[noreturn]] void ExitProcess(int status); // ends the process at once with that status

// User settings that last between runs (recent files, folders last used): the GUI keeps them
// in the user's configuration, the headless backend in memory only. "" when never set.
std::string GetUserSetting(const char* key);
void SetUserSetting(const char* key, const std::string& value);

// Strings and files.
int FindPattern(const char* buffer,
                int start,
                int count,
                const char* pattern,
                int case_sensitive,
                int from_right);
int StringLength(const char* text);
int DeleteFile(const char* path); // result ignored by callers
// Appends printf-formatted text of any length to *out, numbers in the "C" numeric conventions
// (a decimal point) whatever the process locale.
void AppendPrintf(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
