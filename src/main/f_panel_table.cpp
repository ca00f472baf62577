// The panel table: the five panels and every control, with kind, value type, caption, place,
// range and callback. Both backends build their panels from these rows, so each control that a
// command names exists in both with the same kind. Places are pixels from the panel's top
// left; a graph's width and height are its plotting area. The table is the application's: it
// binds each control to its command, so the ui layer itself depends on no command module.
#include "check/check.h"
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "reduce/reduce.h"
#include "results/results.h"
#include "solver/solver.h"
#include "study/study.h"
#include "ui/panels.h"
#include "view/view.h"

namespace {

// Each row gives a panel's id, window title, width and height, and last a command control on that
// same panel whose callback leaves it: MAIN_EXIT runs exit_programme, NODE_CANCEL runs
// node_cancel, RES_CLOSE runs res_close. Keep that control's row in ctrls when changing either
// table. The size has to hold the panel's outermost controls: on the main panel EXIT ends at 1180
// + 110 = 1290 of 1310 across and 590 + 30 = 620 of 626 down, so a control moved lower there soon
// needs a taller panel.
const panel_def panels[] = {
    {PNL_MAIN, "VELMORA", 1310, 626, MAIN_EXIT},
    {PNL_NODE, "VELMORA: Node", 440, 305, NODE_CANCEL},
    {PNL_ACC, "VELMORA: Motion of the reference frame", 470, 265, ACC_CANCEL},
    {PNL_RES, "VELMORA: Results", 788, 590, RES_CLOSE},
    {PNL_CHECK, "VELMORA: Model check", 788, 590, CHECK_CLOSE},
};

// Range limit, used as -BIG to BIG, for quantities with no natural bound: the forces and moments
// of the node panel, the motion fields of the reference-frame panel and the nine motion indicators
// on the main panel. The entry fields and the indicators share it, so a motion value within range
// in the one is within range in the other. It is below 2^53 (about 9.007e15), and doubles near
// 1e15 lie 0.125 apart, so a step of 1 still changes the value at the very ends of the range. It
// must stand before ctrls, whose rows use it.
constexpr double BIG = 1e15;

// clang-format off
const ctrl_def ctrls[] = {
 // panel    id                 name                kind            type       caption              left top  w    h    min    max   step  init prec callback        dim x_max y_max show_only
 {PNL_MAIN, MAIN_GRAPH,        "MAIN_GRAPH",       KIND_GRAPH,     VT_NONE,   "",                     12,  12, 530, 445, 0, 0, 0, 0, 0, graph_pointer, 0, 530, 445, 0},
 {PNL_MAIN, MAIN_AXES,         "MAIN_AXES",        KIND_GRAPH,     VT_NONE,   "",                     12, 465,  80,  80, 0, 0, 0, 0, 0, nullptr, 0, 80, 80, 0},
 {PNL_MAIN, MAIN_CAP_VIEW,     "MAIN_CAP_VIEW",    KIND_DECORATION,VT_NONE,   "Structure view",     110, 458, 130,  18, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_ALPHA,        "MAIN_ALPHA",       KIND_NUMERIC,   VT_DOUBLE, "ALPHA [deg]",        110, 496,  90,  24, -360, 360, 1, 0, 1, rotate_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_BETA,         "MAIN_BETA",        KIND_NUMERIC,   VT_DOUBLE, "BETA [deg]",         210, 496,  90,  24, -360, 360, 1, 0, 1, rotate_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_GAMMA,        "MAIN_GAMMA",       KIND_NUMERIC,   VT_DOUBLE, "GAMMA [deg]",        310, 496,  90,  24, -360, 360, 1, 0, 1, rotate_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_ZOOM,         "MAIN_ZOOM",        KIND_NUMERIC,   VT_DOUBLE, "ZOOM",               110, 541,  90,  24, 0.01, 1000, 0.1, 1, 2, zoom_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_TRANS_X,      "MAIN_TRANS_X",     KIND_NUMERIC,   VT_INT,    "SHIFT X",            210, 541,  90,  24, -1000000, 1000000, 10, 0, 0, translate_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_TRANS_Y,      "MAIN_TRANS_Y",     KIND_NUMERIC,   VT_INT,    "SHIFT Y",            310, 541,  90,  24, -1000000, 1000000, 10, 0, 0, translate_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_VIEW,         "MAIN_VIEW",        KIND_COMMAND,   VT_NONE,   "VIEW 4",              420, 460, 120,  28, 0, 0, 0, 0, 0, set_angle, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_RESET_VIEW,   "MAIN_RESET_VIEW",  KIND_COMMAND,   VT_NONE,   "RESET VIEW",           420, 492, 120,  28, 0, 0, 0, 0, 0, reset_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CENTER_VIEW,  "MAIN_CENTER_VIEW", KIND_COMMAND,   VT_NONE,   "CENTER VIEW",           420, 524, 120,  28, 0, 0, 0, 0, 0, center_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_FIT_VIEW,     "MAIN_FIT_VIEW",    KIND_COMMAND,   VT_NONE,   "FIT VIEW",            420, 556, 120,  28, 0, 0, 0, 0, 0, fit_view, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_SHOW_NAMES,   "MAIN_SHOW_NAMES",  KIND_CHECKBOX,  VT_INT,    "SHOW NAMES",         250, 458, 160,  20, 0, 1, 1, 0, 0, show_names, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_ANIM,     "MAIN_CAP_ANIM",    KIND_DECORATION,VT_NONE,   "Mode animation",         8, 566, 100,  18, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_AUTO_AMPLITUDE, "MAIN_AUTO_AMPLITUDE", KIND_CHECKBOX, VT_INT, "AUTO AMPL.",      8, 590, 100,  24, 0, 1, 1, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_AMPLITUDE,    "MAIN_AMPLITUDE",   KIND_NUMERIC,   VT_DOUBLE, "AMPLITUDE",          110, 590,  90,  24, -1e9, 1e9, 0.5, 1, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_SPEED,        "MAIN_SPEED",       KIND_NUMERIC,   VT_DOUBLE, "SPEED",              210, 590,  90,  24, 0.05, 20, 0.1, 1, 2, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_RUN_MODE,     "MAIN_RUN_MODE",    KIND_COMMAND,   VT_NONE,   "RUN MODE",           310, 586, 105,  28, 0, 0, 0, 0, 0, run_mode, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_STOP_MODE,    "MAIN_STOP_MODE",   KIND_COMMAND,   VT_NONE,   "STOP MODE",          425, 586, 115,  28, 0, 0, 0, 0, 0, run_mode, 1, 0, 0, 0},

 {PNL_MAIN, MAIN_SID_FILE,     "MAIN_SID_FILE",    KIND_TEXT,      VT_STRING, "SID FILE",          560,  30, 300,  24, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_NODES,        "MAIN_NODES",       KIND_TEXT,      VT_STRING, "NODES",             870,  30,  90,  24, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_MODES,        "MAIN_MODES",       KIND_TEXT,      VT_STRING, "MODES",             970,  30,  90,  24, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_NODE_FILTER,  "MAIN_NODE_FILTER", KIND_STRING,    VT_STRING, "Filter nodes by name", 1070, 55, 220,  22, 0, 0, 0, 0, 0, filter_node_list, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_NODE_LIST,    "MAIN_NODE_LIST",   KIND_LIST,      VT_INT,    "NODES (right click: constraints and loads)",  560,  80, 730, 250, 0, 0, 0, 0, 0, click_node_list, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_MODE_LIST,    "MAIN_MODE_LIST",   KIND_LIST,      VT_INT,    "MODES",              560, 360, 300, 175, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},

 {PNL_MAIN, MAIN_CAP_DD_X,     "MAIN_CAP_DD_X",    KIND_DECORATION,VT_NONE,   "ddX",                872, 357,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_DD_Y,     "MAIN_CAP_DD_Y",    KIND_DECORATION,VT_NONE,   "ddY",                872, 383,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_DD_Z,     "MAIN_CAP_DD_Z",    KIND_DECORATION,VT_NONE,   "ddZ",                872, 409,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_DD_ALPHA, "MAIN_CAP_DD_ALPHA",KIND_DECORATION,VT_NONE,   "ddALPHA",            872, 435,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_DD_BETA,  "MAIN_CAP_DD_BETA", KIND_DECORATION,VT_NONE,   "ddBETA",             872, 461,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_DD_GAMMA, "MAIN_CAP_DD_GAMMA",KIND_DECORATION,VT_NONE,   "ddGAMMA",            872, 487,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_D_ALPHA,  "MAIN_CAP_D_ALPHA", KIND_DECORATION,VT_NONE,   "dALPHA",             872, 513,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_D_BETA,   "MAIN_CAP_D_BETA",  KIND_DECORATION,VT_NONE,   "dBETA",              872, 539,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CAP_D_GAMMA,  "MAIN_CAP_D_GAMMA", KIND_DECORATION,VT_NONE,   "dGAMMA",             872, 565,  70,  20, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_X,         "MAIN_DD_X",        KIND_INDICATOR, VT_DOUBLE, "",                   945, 355, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_Y,         "MAIN_DD_Y",        KIND_INDICATOR, VT_DOUBLE, "",                   945, 381, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_Z,         "MAIN_DD_Z",        KIND_INDICATOR, VT_DOUBLE, "",                   945, 407, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_ALPHA,     "MAIN_DD_ALPHA",    KIND_INDICATOR, VT_DOUBLE, "",                   945, 433, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_BETA,      "MAIN_DD_BETA",     KIND_INDICATOR, VT_DOUBLE, "",                   945, 459, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_DD_GAMMA,     "MAIN_DD_GAMMA",    KIND_INDICATOR, VT_DOUBLE, "",                   945, 485, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_D_ALPHA,      "MAIN_D_ALPHA",     KIND_INDICATOR, VT_DOUBLE, "",                   945, 511, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_D_BETA,       "MAIN_D_BETA",      KIND_INDICATOR, VT_DOUBLE, "",                   945, 537, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_D_GAMMA,      "MAIN_D_GAMMA",     KIND_INDICATOR, VT_DOUBLE, "",                   945, 563, 110,  24, -BIG, BIG, 0, 0, 3, nullptr, 1, 0, 0, 0},

 {PNL_MAIN, MAIN_LOAD,         "MAIN_LOAD",        KIND_COMMAND,   VT_NONE,   "LOAD",               560, 590, 110,  30, 0, 0, 0, 0, 0, load_file, 0, 0, 0, 0},
 {PNL_MAIN, MAIN_OPEN_CASE,    "MAIN_OPEN_CASE",   KIND_COMMAND,   VT_NONE,   "OPEN CASE",          680, 590, 110,  30, 0, 0, 0, 0, 0, open_case, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_SAVE_CASE,    "MAIN_SAVE_CASE",   KIND_COMMAND,   VT_NONE,   "SAVE CASE",          800, 590, 110,  30, 0, 0, 0, 0, 0, save_case, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_SET_ACC,      "MAIN_SET_ACC",     KIND_COMMAND,   VT_NONE,   "SET ACC",          1180, 355, 110,  32, 0, 0, 0, 0, 0, set_acc, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_CHECK,        "MAIN_CHECK",       KIND_COMMAND,   VT_NONE,   "CHECK",            1180, 395, 110,  32, 0, 0, 0, 0, 0, show_check, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_COMPUTE,      "MAIN_COMPUTE",     KIND_COMMAND,   VT_NONE,   "COMPUTE",            560, 545, 145,  36, 0, 0, 0, 0, 0, comp_mpf, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_SHOW_RES,     "MAIN_SHOW_RES",    KIND_COMMAND,   VT_NONE,   "SHOW RES",           715, 545, 145,  36, 0, 0, 0, 0, 0, show_res, 1, 0, 0, 0},
 {PNL_MAIN, MAIN_INFO,         "MAIN_INFO",        KIND_COMMAND,   VT_NONE,   "INFO",              1060, 590, 110,  30, 0, 0, 0, 0, 0, display_info, 0, 0, 0, 0},
 {PNL_MAIN, MAIN_EXIT,         "MAIN_EXIT",        KIND_COMMAND,   VT_NONE,   "EXIT",             1180, 590, 110,  30, 0, 0, 0, 0, 0, exit_programme, 0, 0, 0, 0},

 {PNL_NODE, NODE_NAME,         "NODE_NAME",        KIND_TEXT,      VT_STRING, "NODE",               20,  30, 400,  24, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_TX,           "NODE_TX",          KIND_CHECKBOX,  VT_INT,    "TX",                 20,  95,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_TY,           "NODE_TY",          KIND_CHECKBOX,  VT_INT,    "TY",                 20, 145,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_TZ,           "NODE_TZ",          KIND_CHECKBOX,  VT_INT,    "TZ",                 20, 195,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_RX,           "NODE_RX",          KIND_CHECKBOX,  VT_INT,    "RX",                 90,  95,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_RY,           "NODE_RY",          KIND_CHECKBOX,  VT_INT,    "RY",                 90, 145,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_RZ,           "NODE_RZ",          KIND_CHECKBOX,  VT_INT,    "RZ",                 90, 195,  60,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_FX,           "NODE_FX",          KIND_NUMERIC,   VT_DOUBLE, "FX",                170,  95, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_FY,           "NODE_FY",          KIND_NUMERIC,   VT_DOUBLE, "FY",                170, 145, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_FZ,           "NODE_FZ",          KIND_NUMERIC,   VT_DOUBLE, "FZ",                170, 195, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_LX,           "NODE_LX",          KIND_NUMERIC,   VT_DOUBLE, "LX",                305,  95, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_LY,           "NODE_LY",          KIND_NUMERIC,   VT_DOUBLE, "LY",                305, 145, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_LZ,           "NODE_LZ",          KIND_NUMERIC,   VT_DOUBLE, "LZ",                305, 195, 125,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_NODE, NODE_DONE,         "NODE_DONE",        KIND_COMMAND,   VT_NONE,   "DONE",               20, 255, 120,  32, 0, 0, 0, 0, 0, node_done, 0, 0, 0, 0},
 {PNL_NODE, NODE_RESET,        "NODE_RESET",       KIND_COMMAND,   VT_NONE,   "RESET",             160, 255, 120,  32, 0, 0, 0, 0, 0, node_reset, 0, 0, 0, 0},
 {PNL_NODE, NODE_CANCEL,       "NODE_CANCEL",      KIND_COMMAND,   VT_NONE,   "CANCEL",            300, 255, 120,  32, 0, 0, 0, 0, 0, node_cancel, 0, 0, 0, 0},

 {PNL_ACC, ACC_DD_X,           "ACC_DD_X",         KIND_NUMERIC,   VT_DOUBLE, "ddX",                20,  30, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DD_Y,           "ACC_DD_Y",         KIND_NUMERIC,   VT_DOUBLE, "ddY",                20,  90, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DD_Z,           "ACC_DD_Z",         KIND_NUMERIC,   VT_DOUBLE, "ddZ",                20, 150, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DD_ALPHA,       "ACC_DD_ALPHA",     KIND_NUMERIC,   VT_DOUBLE, "ddALPHA",           170,  30, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DD_BETA,        "ACC_DD_BETA",      KIND_NUMERIC,   VT_DOUBLE, "ddBETA",            170,  90, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DD_GAMMA,       "ACC_DD_GAMMA",     KIND_NUMERIC,   VT_DOUBLE, "ddGAMMA",           170, 150, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_D_ALPHA,        "ACC_D_ALPHA",      KIND_NUMERIC,   VT_DOUBLE, "dALPHA",            320,  30, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_D_BETA,         "ACC_D_BETA",       KIND_NUMERIC,   VT_DOUBLE, "dBETA",             320,  90, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_D_GAMMA,        "ACC_D_GAMMA",      KIND_NUMERIC,   VT_DOUBLE, "dGAMMA",            320, 150, 130,  24, -BIG, BIG, 1, 0, 3, nullptr, 0, 0, 0, 0},
 {PNL_ACC, ACC_DONE,           "ACC_DONE",         KIND_COMMAND,   VT_NONE,   "DONE",               20, 210, 130,  32, 0, 0, 0, 0, 0, acc_done, 0, 0, 0, 0},
 {PNL_ACC, ACC_RESET,          "ACC_RESET",        KIND_COMMAND,   VT_NONE,   "RESET",             170, 210, 130,  32, 0, 0, 0, 0, 0, acc_reset, 0, 0, 0, 0},
 {PNL_ACC, ACC_CANCEL,         "ACC_CANCEL",       KIND_COMMAND,   VT_NONE,   "CANCEL",            320, 210, 130,  32, 0, 0, 0, 0, 0, acc_cancel, 0, 0, 0, 0},

 {PNL_RES, RES_NODE_LIST,      "RES_NODE_LIST",    KIND_LIST,      VT_INT,    "NODES",                12,  30, 360, 250, 0, 0, 0, 0, 0, res_node_list, 0, 0, 0, 0},
 {PNL_RES, RES_OVERALL_LIST,   "RES_OVERALL_LIST", KIND_LIST,      VT_INT,    "OVERALL",             12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_TX,        "RES_LIST_TX",      KIND_LIST,      VT_INT,    "TX",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_TY,        "RES_LIST_TY",      KIND_LIST,      VT_INT,    "TY",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_TZ,        "RES_LIST_TZ",      KIND_LIST,      VT_INT,    "TZ",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_RX,        "RES_LIST_RX",      KIND_LIST,      VT_INT,    "RX",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_RY,        "RES_LIST_RY",      KIND_LIST,      VT_INT,    "RY",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIST_RZ,        "RES_LIST_RZ",      KIND_LIST,      VT_INT,    "RZ",                  12, 300, 360, 235, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_RES, RES_LIMIT,          "RES_LIMIT",        KIND_NUMERIC,   VT_DOUBLE, "LIMIT [%]",          380, 455, 100,  24, 0, 100, 0.5, 0, 1, res_limit, 0, 0, 0, 0},
 {PNL_RES, RES_EXPORT,         "RES_EXPORT",       KIND_COMMAND,   VT_NONE,   "EXPORT",             380, 545, 125,  32, 0, 0, 0, 0, 0, res_export, 0, 0, 0, 0},
 {PNL_RES, RES_SAVE,           "RES_SAVE",         KIND_COMMAND,   VT_NONE,   "SAVE",               518, 545, 125,  32, 0, 0, 0, 0, 0, res_save, 0, 0, 0, 0},
 {PNL_RES, RES_CLOSE,          "RES_CLOSE",        KIND_COMMAND,   VT_NONE,   "CLOSE",              655, 545, 125,  32, 0, 0, 0, 0, 0, res_close, 0, 0, 0, 0},
 {PNL_RES, RES_CHART,          "RES_CHART",        KIND_CHART,     VT_NONE,   "",                  380,  12, 400, 300, 0, 0, 0, 0, 0, res_chart, 0, 0, 0, 0},
 {PNL_RES, RES_CHART_BY_RANK,  "RES_CHART_BY_RANK",KIND_CHECKBOX,  VT_INT,    "BY RANK",           380, 318, 100,  24, 0, 1, 1, 0, 0, res_chart_order, 0, 0, 0, 0},
 {PNL_RES, RES_AMPLITUDE,      "RES_AMPLITUDE",    KIND_NUMERIC,   VT_DOUBLE, "AMPLITUDE",         490, 340,  90,  24, -1e9, 1e9, 0.5, 1, 3, res_amplitude, 0, 0, 0, 0},
 {PNL_RES, RES_ANIMATE,        "RES_ANIMATE",      KIND_COMMAND,   VT_NONE,   "ANIMATE",           590, 336,  90,  30, 0, 0, 0, 0, 0, res_animate, 0, 0, 0, 0},
 {PNL_RES, RES_STOP,           "RES_STOP",         KIND_COMMAND,   VT_NONE,   "STOP",              690, 336,  90,  30, 0, 0, 0, 0, 0, res_animate, 0, 0, 0, 0},
 {PNL_RES, RES_TOLERANCE,      "RES_TOLERANCE",    KIND_NUMERIC,   VT_DOUBLE, "TOLERANCE [%]",       380, 398, 100,  24, 0, 100, 0.5, 1, 2, res_tolerance, 0, 0, 0, 0},
 {PNL_RES, RES_KEEP,           "RES_KEEP",         KIND_TEXT,      VT_STRING, "MODES TO KEEP",      490, 398, 290,  24, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_RES, RES_STATIC_CORRECTION,"RES_STATIC_CORRECTION",KIND_CHECKBOX,VT_INT,"STATIC CORRECTION", 490, 498, 160,  24, 0, 1, 1, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_RES, RES_SAVE_BODY,      "RES_SAVE_BODY",    KIND_COMMAND,   VT_NONE,   "SAVE BODY",          655, 494, 125,  32, 0, 0, 0, 0, 0, res_save_body, 0, 0, 0, 0},

 {PNL_CHECK, CHECK_TITLE,      "CHECK_TITLE",      KIND_TEXT,      VT_STRING, "MODEL",                20,  30, 748,  24, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},
 {PNL_CHECK, CHECK_LIST,       "CHECK_LIST",       KIND_LIST,      VT_INT,    "CHECKS",               20,  85, 748, 180, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_CHECK, CHECK_FREQ_LIST,  "CHECK_FREQ_LIST",  KIND_LIST,      VT_INT,    "FREQUENCIES OF Ke, ASCENDING",   20, 295, 560, 130, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_CHECK, CHECK_MODES_LIST, "CHECK_MODES_LIST", KIND_LIST,      VT_INT,    "EFFECTIVE MASS PER MODE, %",     20, 455, 600, 115, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 1},
 {PNL_CHECK, CHECK_CLOSE,      "CHECK_CLOSE",      KIND_COMMAND,   VT_NONE,   "CLOSE",              638, 533, 130,  32, 0, 0, 0, 0, 0, check_close, 0, 0, 0, 0},
};
// clang-format on

} // namespace

// Gives other modules the panel rows, which have internal linkage here and so cannot be named
// elsewhere. The row count goes out through `count`, because the returned pointer no longer
// carries the array's length. It is worked out as the size of the whole array divided by the size
// of one row, 5 for the rows above, so adding or removing a row needs no change here. `count` is
// written without a check and must not be null.
const panel_def* panel_table(int* count) {
    *count = static_cast<int>(sizeof panels / sizeof panels[0]);
    // The array decays to a pointer to its first row, PNL_MAIN. It has static storage, so the
    // pointer stays valid while the program runs and the caller must not free it. Valid indices
    // run from 0 to *count - 1; there is no end marker row to stop at.
    return panels;
}

// Works as panel_table does, for the rows of all panels in one array. They stand panel by panel,
// in the order of the panels table, and the first column says which panel a row belongs to, so
// building a single panel means picking the rows with its id. Rows fill ctrl_def by position: a
// field added to or moved within that struct shifts the meaning of the columns in every row. As
// with panel_table, `count` must point to an int.
const ctrl_def* ctrl_table(int* count) {
    *count = static_cast<int>(sizeof ctrls / sizeof ctrls[0]);
    // Whoever walks these rows has to allow for a null callback, which captions, indicators and
    // many entry fields have. Some callbacks serve several rows and must tell them apart by the
    // control id they are passed: run_mode stands behind both RUN MODE and STOP MODE, res_animate
    // behind ANIMATE and STOP, rotate_view behind the three angle fields. Position does not
    // identify a row either, as the OVERALL list and the six lists TX to RZ on the results panel
    // share one rectangle at 12, 300.
    return ctrls;
}

// Looks a panel up by its id and hands back the table's own row, not a copy, so repeated calls
// with one id return the same address and nothing has to be freed. The search runs from the first
// row on: PNL_ACC, for example, is compared with PNL_MAIN and PNL_NODE before the third row
// matches. With so few rows a plain scan is enough, and the rows need not be sorted by id.
const panel_def* find_panel_def(int resource) {
    // The loop variable has to be a reference. Taken by value, p would be a local copy, and the
    // address returned below would dangle as soon as the function ends. The first match ends the
    // search, so each resource id may have only one row: a second one would still be counted by
    // panel_table but never be found here.
    for (const panel_def& p : panels)
        if (p.resource == resource)
            return &p;
    // Reached when no row has this id. Null is the only sign of that, with no message or
    // exception, so a caller that may pass an unknown id has to test the result before reading a
    // field through it.
    return nullptr;
}

// Looks a control up by its id alone, without asking for the panel. Control ids must therefore be
// unique across all panels, not just within one: MAIN_AMPLITUDE and RES_AMPLITUDE need different
// values although both are captioned AMPLITUDE. The row found tells which panel the control is on.
// A new control on the main panel that needs a loaded model takes two entries, a row in ctrls with
// dim 1 and its id in the model_ctrls list of dim_res_ctrls; without the second, a successful load
// would not make it usable through dim_res_ctrls(1). SHOW RES is in that position now.
const ctrl_def* find_ctrl_def(int id) {
    // Bound by reference for the same reason as in find_panel_def: the address returned must be
    // that of the table row. If two rows carried one id, the earlier would win, so a control of
    // the results panel that reused a main panel id would be given the main panel's kind, range
    // and callback. A lookup for CHECK_CLOSE, the last row, passes every other row first; code
    // that needs many rows can walk ctrl_table once instead.
    for (const ctrl_def& c : ctrls)
        if (c.id == id)
            return &c;
    // Null means that no row has this id, which is also the outcome for an id that is declared as
    // a constant but was never given a row in ctrls. It differs from a row whose callback is null:
    // that control exists and merely has no command bound to it.
    return nullptr;
}
