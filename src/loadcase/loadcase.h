// Load case input: node constraints and loads (node panel), reference-frame motion
// (acceleration panel), and load-case files.
#pragma once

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
