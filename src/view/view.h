// The structure view: projection of the nodes into MAIN_GRAPH, its rotation, zoom, shift,
// reset, fixed views, centring and fitting, and the mode-shape animation.
#pragma once

int rotate_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int zoom_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int translate_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int reset_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int set_angle(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int center_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
int run_mode(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// mode 0 centres the drawing in the graph, mode 1 fits zoom_bas; other modes change nothing.
void center_zoom(int mode);
// Redraws MAIN_GRAPH from plot_nodes.
void display_view();
