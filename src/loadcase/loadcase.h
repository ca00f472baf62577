// Load case input: node constraints and loads (node panel), reference-frame motion
// (acceleration panel), and load-case files.
#pragma once

#include <string>

int click_node_list(int panel, int control, int event, void* callback_data, int event_data1,
                    int event_data2);
int node_done(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);
int node_cancel(int panel, int control, int event, void* callback_data, int event_data1,
                int event_data2);
int node_reset(int panel, int control, int event, void* callback_data, int event_data1,
               int event_data2);
int set_acc(int panel, int control, int event, void* callback_data, int event_data1,
            int event_data2);
int acc_done(int panel, int control, int event, void* callback_data, int event_data1,
             int event_data2);
int acc_reset(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);
int acc_cancel(int panel, int control, int event, void* callback_data, int event_data1,
               int event_data2);
// Main-panel commands that read a load-case file into the panels and write one from them.
int open_case(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);
int save_case(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);

// The node's title from its list row label: the text before the first ':' (the whole label
// when it has none), at most its first 20 characters.
std::string node_title(const std::string& label);
// The list row of a node: `label`'s text through its first ':' (the "Node <name>:" title),
// then the position part "\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E" with x, y, z,
// the held degrees of freedom (constr[0..5] non-zero, TX..RZ) after "\033p480l", and the loads
// that differ from 0.0 (force[0..5], FX..LZ, "%.1f") after 11 blanks. Printed in the "C"
// numeric locale; never cut. With nothing held and no load it is the row the reader writes.
std::string node_row_text(const std::string& label, double x, double y, double z,
                          const int constr[6], const double force[6]);
