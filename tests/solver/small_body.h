// Small bodies built in memory for the solver's tests, and the compute command as the user
// presses it.
#pragma once

#include "test_support.h"

#include <string>
#include <vector>

// A loaded body with `file_nodes` file nodes and `modes` modes, every table zero-filled.
void make_body(int file_nodes, int modes);
void place_node(int k, double x, double y, double z);
void hold_node(int k); // all six degrees of freedom
// Commit of MAIN_COMPUTE, as the event loop delivers it.
void press_compute();
// The recorded popups as "<title>|<text>", in order.
std::vector<std::string> popup_list();
// Whether MAIN_SHOW_RES is dimmed.
bool show_res_dimmed();

// Popup texts of the solver.
extern const std::string POP_SUCCESS, POP_FAILED, POP_SINGULAR, POP_SMALL, POP_NO_SPACE;
