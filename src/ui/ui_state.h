// Inside the ui layer: the in-memory panels and controls that both backends share, and the
// interface a backend implements. The common layer keeps every value here and tells the
// backend what changed; the backend mirrors it on screen (or not at all, headless).
#pragma once

#include "ui/chart_data.h"
#include "ui/panels.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A list row's tip, held apart from the row: most rows have none, and a list of a million rows
// then holds one pointer a row for them, not an empty string.
class row_tip {
  public:
    row_tip() = default;
    row_tip(const row_tip& o) : text_(o.text_ ? new std::string(*o.text_) : nullptr) {
    }
    row_tip(row_tip&&) noexcept = default;
    row_tip& operator=(const row_tip& o) {
        if (this != &o)
            text_.reset(o.text_ ? new std::string(*o.text_) : nullptr);
        return *this;
    }
    row_tip& operator=(row_tip&&) noexcept = default;
    row_tip& operator=(const char* text) {
        if (*text)
            text_.reset(new std::string(text));
        else
            text_.reset();
        return *this;
    }
    const std::string& text() const {
        static const std::string none;
        return text_ ? *text_ : none;
    }

  private:
    std::unique_ptr<std::string> text_;
};

// A list's row as read: its label, value and tip ("" for none), valid while the list is
// unchanged.
struct list_row_view {
    std::string_view label;
    int value;
    const std::string& tooltip;
};

// A list's rows: their labels are kept one after another in a few large blocks of text, not
// one heap block a label, and each row is a 16-byte record of where its label is and its
// value; a tip (most rows have none) is kept apart. A deleted or replaced label leaves its text
// behind until that text outweighs the rest, and then the labels are packed again.
class list_rows {
  public:
    list_rows() = default;
    list_rows(const list_rows& o);
    list_rows(list_rows&& o) noexcept; // o is left with no rows
    list_rows& operator=(const list_rows& o);
    list_rows& operator=(list_rows&& o) noexcept;

    size_t size() const {
        return rows_.size();
    }
    bool empty() const {
        return rows_.empty();
    }
    std::string_view label(size_t k) const {
        return {rows_[k].text, rows_[k].length};
    }
    int value(size_t k) const {
        return rows_[k].value;
    }
    const std::string& tooltip(size_t k) const {
        return tips_.empty() ? row_tip().text() : tips_[k].text();
    }
    list_row_view operator[](size_t k) const {
        return {label(k), value(k), tooltip(k)};
    }
    // Room for `count` rows in all (the labels' text grows by blocks, it is never moved).
    void reserve(size_t count);
    // Row `at` (0..size()) becomes a row of `label` and `value` with no tip; on a lack of memory
    // (std::bad_alloc) the rows stay as they were.
    void insert(size_t at, std::string_view label, int value);
    void erase(size_t from, size_t count);
    // Row k gets `label` and `value` and loses its tip; the same guarantee as insert.
    void replace(size_t k, std::string_view label, int value);
    void set_tooltip(size_t k, const char* text);
    // No rows (the room for them is kept, the labels' text is given back).
    void clear();
    // The bytes of the blocks the labels' text takes.
    size_t text_bytes() const {
        return held_;
    }

  private:
    struct row {
        const char* text;
        uint32_t length;
        int value;
    };
    // A copy of `label` in the blocks, where it stays until the labels are packed.
    const char* keep_text(std::string_view label);
    void drop_text(size_t length);
    void pack();

    std::vector<row> rows_;
    std::vector<row_tip> tips_; // empty while no row has a tip, else one per row
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;   // the unused end of the last block ...
    size_t room_ = 0;        // ... and its length
    size_t next_block_ = 0;  // the length of the next block
    size_t live_ = 0, dead_ = 0; // bytes of the rows' labels, of labels no row has any more
    size_t held_ = 0;            // bytes of the blocks
};

enum plot_kind { PLOT_XY, PLOT_POINT, PLOT_LINE, PLOT_TEXT };

struct plot_rec {
    int handle;
    plot_kind kind;
    std::vector<double> x, y; // PLOT_LINE: the two end points
    int plot_style, point_style, line_style, point_frequency, color;
    std::string text; // PLOT_TEXT: what is written at (x[0], y[0])
    // PLOT_XY, per point (empty: none): the depth (0 nearest .. 1 farthest), a colour in place of
    // `color`, a name written beside it.
    std::vector<double> depth;
    std::vector<int> colors;
    std::vector<std::string> names;
    // PLOT_XY: how many points it has, also when the backend keeps none of them (x, y and the
    // shading then stay empty: ui_backend::keeps_plot_points).
    int points = 0;
};

// A colour scale shown in a corner of a graph (SetGraphColorScale).
struct graph_scale {
    bool shown = false;
    double low = 0.0, high = 0.0;
    std::string caption;
};

struct ui_ctrl;
// A list that shows another list's rows (ShareListRows) holds none of its own: its row k is row
// k of `from`, the label cut to `cut` bytes ("" past the end of `from`), the value k, no tip.
struct shared_rows {
    const ui_ctrl* from = nullptr;
    int count = 0;
    size_t cut = 0;
};

struct ui_ctrl {
    const ctrl_def* def = nullptr;
    double dval = 0.0;
    int ival = 0;
    std::string sval;
    std::string label;   // ATTR_LABEL_TEXT
    std::string tooltip; // ATTR_TOOLTIP_TEXT
    std::string menu;    // ATTR_MENU_ITEMS
    int dimmed = 0;
    int visible = 1;
    list_rows rows;
    shared_rows shared;     // lists: the rows shown from another list (none: from is null)
    int current = -1;       // current list row, -1 when the list is empty
    bool held = false;         // lists: row changes are kept from the backend (HoldListRows) ...
    bool held_changed = false; // ... and some came meanwhile
    bool filtered = false;  // lists: only the rows in `shown` are shown
    std::vector<int> shown; // the rows shown while filtered, ascending
    std::vector<plot_rec> plots;
    int plot_w = 0, plot_h = 0;
    int next_plot = 1;
    graph_scale scale; // KIND_GRAPH: its colour scale
    chart_data chart; // KIND_CHART: what it shows
    void* backend_data = nullptr;
};

struct ui_panel {
    int handle = 0;
    int resource = 0;
    const panel_def* def = nullptr;
    int visible = 0;
    int dimmed = 0;
    int focus = CTRL_NONE;
    std::vector<ui_ctrl> ctrls;
    void* backend_data = nullptr;
    ui_ctrl* find(int id);
};

// What changed, for the backend.
enum change_kind {
    CH_VALUE,   // value (numeric, text, check box)
    CH_LABEL,   // label text
    CH_DIMMED,  // dimmed state (control or panel)
    CH_VISIBLE, // shown or hidden (control or panel)
    CH_ROWS,    // list rows inserted, deleted or cleared
    CH_CURRENT, // current list row
    CH_PLOTS,   // plots added or deleted
    CH_SHADING, // a plot's per-point depths, colours or names, or the graph's colour scale
    CH_AREA,    // graph plotting area size
    CH_ACTIVE,  // panel made active
    CH_FOCUS,   // control given the focus
    CH_TOOLTIP, // tooltip text
    CH_MENU,    // a command's menu of files
};

struct file_request {
    std::string directory, file_spec, file_types, title;
    int button_label = 0, restrict_directory = 0, restrict_extension = 0, allow_cancel = 1,
        allow_make_directory = 0;
    std::string proposed; // ProposeFile's file, "" when none was proposed
};

// A choice of one item from a list (ListSelectPopup).
struct choice_request {
    std::string title, message;
    std::vector<std::string> items;
};

class ui_backend {
  public:
    virtual ~ui_backend() = default;
    virtual void panel_created(ui_panel& panel) = 0;
    virtual void panel_changed(ui_panel& panel, change_kind what) = 0;
    virtual void ctrl_changed(ui_panel& panel, ui_ctrl& ctrl, change_kind what) = 0;
    virtual void message_popup(const std::string& title, const std::string& text) = 0;
    // A message with details shown on request; by default the message alone.
    virtual void message_popup_details(const std::string& title,
                                       const std::string& text,
                                       const std::string& details) {
        (void)details;
        message_popup(title, text);
    }
    virtual int file_select(const file_request& request, std::string* path) = 0;
    // 1 with *chosen set to the index of the item chosen, 0 when cancelled (so by default).
    virtual int list_select(const choice_request&, int*) {
        return 0;
    }
    // Progress of long work (ReportProgress, checked): 1 to go on, 0 when cancelled. By default
    // nothing is shown and the work goes on.
    virtual int progress(const std::string& command, double fraction) {
        (void)command;
        (void)fraction;
        return 1;
    }
    // Whether the graphs' point sets keep their points (x, y, depths, colours, names): a backend
    // that draws them needs them; one that shows nothing may keep only how many there are.
    virtual bool keeps_plot_points() {
        return true;
    }
    virtual int run_loop() = 0;
    virtual void quit_loop(int result) = 0;
    virtual void process_events() = 0;
    virtual void delay(double seconds) = 0;
    // Settings that last between runs. By default they are kept in memory for this process
    // only (tests, the batch command); the GUI keeps them in the user's configuration.
    virtual std::string read_setting(const std::string& key);
    virtual void write_setting(const std::string& key, const std::string& value);
    // Called just before the process ends at once (ExitProcess): the last chance to keep what
    // the backend keeps between runs (window places).
    virtual void before_exit() {
    }
    // A question (GenericMessagePopup): by default answered from ui_answer_questions, else 0.
    virtual int
    ask(const std::string& title, const std::string& text, const std::vector<std::string>& answers);
};

// A message waiting to be shown, with how many identical ones came in a row.
struct pending_popup {
    std::string title, text;
    int count;
    std::string details; // "" for none
};

struct ui_globals {
    std::vector<std::unique_ptr<ui_panel>> panels;
    bool group_popups = false; // identical messages of one callback shown once, with a count
    int callback_depth = 0;    // callbacks running now (nested ones count too)
    std::vector<pending_popup> pending_popups;
    std::map<std::string, std::string> settings; // the default backend settings
    std::string chosen_file; // user_choose_file: the answer of the next file dialog
    bool file_chosen = false;
    std::string proposed_file; // ProposeFile: for the next file dialog
    std::vector<int> question_answers; // scripted answers of the coming questions, in order
    int active_panel = 0;
    ui_backend* backend = nullptr;
    int bad_calls = 0;
    int last_error = 0; // code of the last bad call
};

ui_globals& ui_state();
ui_backend& ui_backend_now();
void ui_set_backend(ui_backend* backend); // nullptr: the headless backend
// Removes every panel (tests start each case from nothing).
void ui_reset_panels();

// With grouping on (the GUI), messages that a callback shows are held until it returns (or
// until it asks for a file) and then shown in order, each run of identical messages as one
// whose text ends with how often it came. Off (the default: tests, the batch command), every
// message is shown at once.
void ui_set_popup_grouping(bool on);
// Shows the held messages now.
void ui_flush_popups();
// Answers for the coming questions (GenericMessagePopup), in order, for tests: 1 to 3 the
// answer, 0 closed without one.
void ui_answer_questions(const std::vector<int>& answers);
// Marks a callback as running for its lifetime; at its end the held messages are shown.
class ui_callback_scope {
  public:
    ui_callback_scope();
    ~ui_callback_scope();
    ui_callback_scope(const ui_callback_scope&) = delete;
    ui_callback_scope& operator=(const ui_callback_scope&) = delete;
};

ui_panel* ui_panel_of(int handle);
// Looks up panel and control; reports a bad call (with the operation's name) and returns
// nullptr when either is missing.
ui_ctrl* ui_ctrl_of(const char* op, int panel, int control, ui_panel** panel_out = nullptr);
// A list's rows as shown, its own or another list's (shared_rows): how many, row k's label
// (read in place, valid while the rows it is read from are unchanged), value and tip.
int ui_row_count(const ui_ctrl& c);
std::string_view ui_row_label(const ui_ctrl& c, int k);
int ui_row_value(const ui_ctrl& c, int k);
const std::string& ui_row_tooltip(const ui_ctrl& c, int k);
// Reports a bad call on stderr and counts it; returns `code`.
int ui_bad_call(const char* op, int panel, int control, const char* what, int code);
// The code of the last bad call (what an operation returns after ui_ctrl_of failed).
int ui_last_error();
