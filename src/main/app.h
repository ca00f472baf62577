// Start-up and the main-panel commands: load, exit, about, and the dimming of the
// model-dependent controls.
#pragma once

// Sets the start values of the model state and loads the four panels (main shown, the others
// hidden), sizing the structure graph. Returns 1, or 0 when a panel cannot be loaded.
int init_panels();
// init_panels, then the event loop; returns the loop's result.
int start_up();

int load_file(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int exit_programme(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int display_info(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// 2: empty the main panel and dim its model-dependent controls; 1: make them usable again.
void dim_res_ctrls(int mode);
// The about notice shown by display_info.
const char* about_text();
