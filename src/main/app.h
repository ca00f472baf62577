// Start-up and the main-panel commands: load, exit, about, and the dimming of the
// model-dependent controls.
#pragma once

#include <string>

// Sets the start values of the model state and loads the four panels (main shown, the others
// hidden), sizing the structure graph. Returns 1, or 0 when a panel cannot be loaded.
int init_panels();
// init_panels, then, when `file` is not empty, loads it as LOAD would with it chosen
// (load_path), then the event loop; returns the loop's result.
int start_up(const std::string& file = std::string());
// The GUI program's command line: -1 to go on (with *file the model to load, or empty), else
// the exit status after --help or --version (0) or a usage error (2). Before the toolkit has
// taken its own options (qt_done false) only --help and --version are acted on.
int gui_args(int argc, char** argv, bool qt_done, std::string* file);
// Loads the SID file at `path` as the load command does once a file was chosen: releases the
// previous model and solution, empties the main panel and the graph, reads the file, and on
// success fits and shows it in view 1. Returns 1 when the model was loaded, else 0.
int load_path(const std::string& path);
// Whether load_path ends with FIT VIEW's fit of the first view (on in the desktop program).
void fit_first_view(bool on);

int load_file(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int exit_programme(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int display_info(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// The structure graph's callback for the mouse and the arrow keys (EVENT_GRAPH_MOUSE).
int graph_pointer(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// 2: empty the main panel and dim its model-dependent controls; 1: make them usable again.
void dim_res_ctrls(int mode);
// The about notice shown by display_info.
const char* about_text();
