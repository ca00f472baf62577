// The structure view: projection of the nodes into MAIN_GRAPH, its rotation, zoom, shift,
// reset, fixed views, centring and fitting, and the mode-shape animation.
#pragma once

#include <vector>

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

// The view as the mouse and the arrow keys change it, through the fields and their routines:
// an angle field (MAIN_ALPHA, MAIN_BETA, MAIN_GAMMA) set to `degrees` (to its 0.1 degree, kept
// within +-360) and turned by rotate_view; both shift fields set (whole units) and moved by
// translate_view; the zoom multiplied by 1.25 per step (to its 0.01) about the graph point
// (x, y), which stays where it is (to the nearest unit). Nothing happens when a field would
// keep its value.
void turn_view(int control, double degrees);
void shift_view(double tx, double ty);
void zoom_view_about(double x, double y, double steps);
// The file node whose marker is nearest to the graph point (x, y), if it lies within `within`
// graph units (ties: the first in the list); -1 when none does or no model is loaded.
int nearest_node(double x, double y, double within);
// FIT VIEW (event 1): zoom and centre so that the whole drawing fits the graph with the fitting
// margin; fit_whole_view is the routine behind it (see f_fit_view.cpp).
int fit_view(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
void fit_whole_view();
// SHOW NAMES (commit): redraws the structure, which writes the nodes' names beside their markers
// while the box is checked (see display_view).
int show_names(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);
// Whether a turn by the mouse keeps the centre of the body's box in place (the desktop program
// turns it on); where that centre is drawn now (false without a model).
void turn_about_centre(bool on);
// The amplitude at which mode m's largest deflection is 10 % of the body's size (0: none).
double auto_amplitude(int m);
bool turning_about_centre();
// The per-point shading of the drawing (see the files): each slot's depth in the view, 0 nearest
// .. 1 farthest (false when the body shows no depth); the colours of mode m's deflection at
// amplitude a with their range; and the mode whose deflection colours the nodes while it is
// animated (m < 0: none, the nodes black).
bool node_depth(std::vector<double>* depth);
void deflection_colors(int m, double a, std::vector<int>* colors, double* low, double* high);
void show_deflection(int m, double amplitude);
bool deflection_shown(int* m, double* amplitude);
bool centre_on_screen(double* x, double* y);
