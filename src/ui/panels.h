// The four panels and their controls: resource numbers, control identifiers and the form of the
// panel table that both backends build their panels from. A control identifier is unique across
// all panels, so a control used on the wrong panel is caught by the common layer. The table
// itself belongs to the application (src/main/f_panel_table.cpp), since it binds the controls to
// the commands: the ui layer knows no command.
#pragma once

// Resource numbers in the panel file "main_panel.uir".
enum {
    PNL_ACC = 1,   // acceleration panel
    PNL_MAIN = 2,  // main panel
    PNL_NODE = 3,  // node panel
    PNL_RES = 4,   // results panel
    PNL_CHECK = 5, // model check panel
};

enum control_id {
    CTRL_NONE = 0,
    // main panel
    MAIN_NODES = 100,
    MAIN_MODES,
    MAIN_SID_FILE,
    MAIN_GRAPH,
    MAIN_NODE_LIST,
    MAIN_MODE_LIST,
    MAIN_ALPHA,
    MAIN_BETA,
    MAIN_GAMMA,
    MAIN_ZOOM,
    MAIN_TRANS_X,
    MAIN_TRANS_Y,
    MAIN_VIEW,
    MAIN_RESET_VIEW,
    MAIN_AMPLITUDE,
    MAIN_SPEED,
    MAIN_RUN_MODE,
    MAIN_STOP_MODE,
    MAIN_SHOW_RES,
    MAIN_AXES,
    MAIN_CENTER_VIEW,
    MAIN_COMPUTE,
    MAIN_SET_ACC,
    MAIN_LOAD,
    MAIN_EXIT,
    MAIN_INFO,
    MAIN_DD_X,
    MAIN_DD_Y,
    MAIN_DD_Z,
    MAIN_DD_ALPHA,
    MAIN_DD_BETA,
    MAIN_DD_GAMMA,
    MAIN_D_ALPHA,
    MAIN_D_BETA,
    MAIN_D_GAMMA,
    MAIN_OPEN_CASE,
    MAIN_SAVE_CASE,
    MAIN_CAP_VIEW, // caption of the view group
    MAIN_CAP_ANIM, // caption of the animation group
    MAIN_CAP_DD_X, // captions of the nine motion indicators
    MAIN_CAP_DD_Y,
    MAIN_CAP_DD_Z,
    MAIN_CAP_DD_ALPHA,
    MAIN_CAP_DD_BETA,
    MAIN_CAP_DD_GAMMA,
    MAIN_CAP_D_ALPHA,
    MAIN_CAP_D_BETA,
    MAIN_CAP_D_GAMMA,
    MAIN_CHECK,       // command: open the model check panel
    MAIN_NODE_FILTER, // text typed to narrow the node list to the names that contain it
    MAIN_FIT_VIEW,    // command: zoom and centre so that the whole body shows
    MAIN_AUTO_AMPLITUDE, // check box: the animation sets its own amplitude
    MAIN_SHOW_NAMES,     // check box: the graph writes the nodes' names beside their markers
    // node panel
    NODE_NAME = 200,
    NODE_TX,
    NODE_TY,
    NODE_TZ,
    NODE_RX,
    NODE_RY,
    NODE_RZ,
    NODE_FX,
    NODE_FY,
    NODE_FZ,
    NODE_LX,
    NODE_LY,
    NODE_LZ,
    NODE_DONE,
    NODE_CANCEL,
    NODE_RESET,
    NODE_FOCUS = NODE_TX,
    // acceleration panel
    ACC_DD_X = 300,
    ACC_DD_Y,
    ACC_DD_Z,
    ACC_DD_ALPHA,
    ACC_DD_BETA,
    ACC_DD_GAMMA,
    ACC_D_ALPHA,
    ACC_D_BETA,
    ACC_D_GAMMA,
    ACC_DONE,
    ACC_CANCEL,
    ACC_RESET,
    ACC_FOCUS = ACC_DD_X,
    // results panel
    RES_NODE_LIST = 400,
    RES_OVERALL_LIST,
    RES_LIST_TX,
    RES_LIST_TY,
    RES_LIST_TZ,
    RES_LIST_RX,
    RES_LIST_RY,
    RES_LIST_RZ,
    RES_LIMIT,
    RES_CLOSE,
    RES_SAVE,
    RES_EXPORT,
    RES_CHART,         // participation chart
    RES_CHART_BY_RANK, // bars in rank order instead of mode order
    RES_ANIMATE,       // runs the chosen mode's animation in the main graph
    RES_STOP,          // stops it
    RES_AMPLITUDE,     // the animation's amplitude (the main panel's, which is dimmed then)
    RES_TOLERANCE,     // truncation error in percent that the modes kept may leave
    RES_KEEP,          // the modes to keep for it: k* and the list
    RES_SAVE_BODY,     // writes the body of those modes as a new SID file
    RES_STATIC_CORRECTION, // with the static correction of the current case
    RES_FOCUS = RES_NODE_LIST,
    // model check panel
    CHECK_TITLE = 500,
    CHECK_LIST,
    CHECK_FREQ_LIST,
    CHECK_CLOSE,
    CHECK_MODES_LIST, // the effective-mass table
    CHECK_FOCUS = CHECK_CLOSE,
};

enum ctrl_kind {
    KIND_NUMERIC,    // editable number (value type double or int)
    KIND_INDICATOR,  // read-only number
    KIND_TEXT,       // read-only text
    KIND_STRING,     // text the user types (its caption is shown inside it while it is empty)
    KIND_CHECKBOX,   // int 0/1
    KIND_COMMAND,    // push button; its label is ATTR_LABEL_TEXT
    KIND_LIST,       // list box of labelled rows with int values
    KIND_GRAPH,      // plotting area
    KIND_DECORATION, // caption text with no value
    KIND_CHART       // bars, a line and a logarithmic curve (chart_data); a click reports a bar
};

enum value_type { VT_NONE, VT_DOUBLE, VT_INT, VT_STRING };

using ctrl_callback_fn = int (*)(int, int, int, void*, int, int);

// One row of the panel table. Places are pixels from the panel's top left; for a graph, width
// and height are the plotting area, and x_max / y_max its axis ranges from 0.
struct ctrl_def {
    int panel;        // resource number
    int id;           // control_id
    const char* name; // identifier as text, for messages and tests
    ctrl_kind kind;
    value_type type;
    const char* caption; // label shown beside the control (a button's text)
    int left, top, width, height;
    double min, max, step, initial; // numerics: range, increment, first value
    int precision;                  // numerics: digits after the decimal point
    ctrl_callback_fn callback;      // nullptr when the control has none
    int dimmed_at_start;            // 1: dimmed until a model is loaded
    double x_max, y_max;            // graphs: axis ranges
    int show_only;                  // lists: rows to read, none of them is chosen
};

struct panel_def {
    int resource;
    const char* title;
    int width, height;
    int close_ctrl; // the command that closing the window acts as (its commit)
};

// The table: every panel and every control, in the order the controls are created. Defined by
// the application, which links it in.
const panel_def* panel_table(int* count);
const ctrl_def* ctrl_table(int* count);
const panel_def* find_panel_def(int resource);
const ctrl_def* find_ctrl_def(int id);
