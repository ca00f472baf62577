// Load case input: node constraints and loads (node panel), reference-frame motion
// (acceleration panel), and load-case files.
#pragma once

#include "model/model.h"

#include <string>
#include <string_view>
#include <vector>

int click_node_list(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// filter_node_list: the node list's filter field (value changed): only the nodes whose names
// contain the text typed are listed (node_filter_rows); an empty field lists every node.
int filter_node_list(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// The indices of the names that contain `text`, ignoring the case of ASCII letters (every
// index for an empty text), ascending.
std::vector<int> node_filter_rows(const std::vector<std::string>& names, const std::string& text);
int node_done(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int node_cancel(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int node_reset(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int set_acc(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int acc_done(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int acc_reset(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int acc_cancel(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// Main-panel commands that read a load-case file into the panels and write one from them.
int open_case(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int save_case(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// The node's title from its list row label: the text before the first ':' (the whole label
// when it has none), at most its first 20 characters.
std::string node_title(std::string_view label);
// The list row of a node: `label`'s text through its first ':' (the "Node <name>:" title),
// then the position part "\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E" with x, y, z,
// the held degrees of freedom (constr[0..5] non-zero, TX..RZ) after "\033p480l", and the loads
// that differ from 0.0 (force[0..5], FX..LZ, "%.1f") after 11 blanks. Printed in the "C"
// numeric locale; never cut. With nothing held and no load it is the row the reader writes.
std::string node_row_text(const std::string& label,
                          double x,
                          double y,
                          double z,
                          const int constr[6],
                          const double force[6]);

// Parses a load-case file's text (JSON) and checks it against the loaded model's node list.
// Returns 1, or 0 with `error` saying what is wrong and naming the entry.
int parse_load_case(const std::string& text, load_case* out, std::string* error);
// One load case of a file that holds several, with its name ("" for the one case of a plain
// file).
struct named_case {
    std::string name;
    load_case lc;
};
// Parses a load-case file that holds one case (as parse_load_case) or several,
// {"cases": [{"name": ..., "motion": ..., "nodes": ...}, ...]}: names of 1 to 40 letters,
// digits, '_', '-', '.', unique, every case checked before any is returned. Returns 1, or 0
// with `error` naming the case and the entry.
// Beside "cases" the file may give "max_frequency_hz", a number of at least 0: *max_frequency_hz
// receives it (when given; -1 when the file has none).
int parse_load_cases(const std::string& text,
                     std::vector<named_case>* out,
                     std::string* error,
                     double* max_frequency_hz = nullptr);
// Makes the load case of the loaded model exactly `lc`, with the same rows, v_constr, v_force,
// v_acc and indicators as when it is entered through the node and acceleration panels, but
// without opening either panel; the structure is redrawn once and MAIN_SHOW_RES dimmed.
void apply_load_case(const load_case& lc);
// What the node panel's done stores for node k: its holds (TX..RZ, non-zero held) and loads
// (FX..LZ) into v_constr and v_force, and its list row rewritten in place. Throws
// std::bad_alloc before anything changed when the row cannot be built.
void store_node_case(int k, const int constr[6], const double force[6]);
// What the acceleration panel's done stores: the nine motion values (angular velocities
// signed) on the main panel's indicators and in v_acc with its squares and products.
void store_motion(const double values[9]);
// v_acc of a motion (ddX..ddGAMMA, dALPHA, dBETA, dGAMMA): the accelerations, the squares of
// the angular velocities and their products, as store_motion keeps them.
void motion_products(const double values[9], double acc[12]);
// The current load case: one entry per file node that holds a degree of freedom or carries a
// non-zero load, in node order, and the signed motion shown on the main panel's indicators.
load_case current_load_case();
// A load case as the text of a load-case file, names[k] being file node k's name (see
// format_load_case.cpp for its form).
std::string format_load_case(const load_case& lc, const std::vector<std::string>& names);
// Notes the current load case as kept (after a load, OPEN CASE or SAVE CASE) and the file it
// was kept in ("" after a load); case_changed says whether it differs from that now, and
// case_file names that file.
void note_case_kept(const std::string& file = std::string());
bool case_changed();
std::string case_file();
// Before the load case is given up: asks Save / Discard / Cancel when it changed (see
// f_keep_changed_case.cpp); 1 to go on, 0 to stop.
int keep_changed_case(int panel, int control, const char* before);
// Whether LOAD and OPEN CASE ask so too (on in the desktop program; off by default).
void ask_before_replacing_case(bool on);
bool asking_before_replacing_case();
// The current load case as the text of a load-case file.
std::string format_load_case();
// The node names as the model file gives them, as the reader read them (none without a model),
// in place: valid until the next model is loaded or released.
const std::vector<std::string>& node_names();
// The whole of a small text file. 1 on success, 0 with `error` saying why.
int read_text_file(const std::string& path, std::string* text, std::string* error);
