// User input, as a backend (or a test) delivers it: each call updates the stored value as the
// user's action would and invokes the control's callback with the event codes the runtime
// sends. Nothing happens (and -1 is returned) when the panel or the control is dimmed or
// hidden, or the control has no such action; otherwise 0.
#pragma once

#include <string>

struct graph_mouse;

int user_commit(int panel, int control);                  // button press: event 1
int user_set_value(int panel, int control, double value); // numeric entry: events 2, 1
int user_set_value(int panel, int control, int value);    // integer or check box: 2, 1
int user_set_text(int panel, int control, const std::string& value);
int user_select_row(int panel, int control, int index); // list row chosen: event 2
// A double click on a list row: the row is chosen first (event 2, when it was not current),
// then event 4. A row that the list's filter hides takes neither.
int user_double_click_row(int panel, int control, int index);
// A right click on a list: event 5; none while the list's filter hides the current row.
int user_right_click(int panel, int control);
// A click on bar `position` (1-based) of a chart: event 1 with event_data1 = position.
int user_click_chart(int panel, int control, int position);
// A file chosen without the dialog (dropped on the window, picked from a command's menu of
// files): the command is committed as user_commit does, and the first file dialog it opens is
// answered with `path` at once.
int user_choose_file(int panel, int control, const std::string& path);
// The mouse or an arrow key in a graph: its callback gets EVENT_GRAPH_MOUSE with `m` as the
// callback data.
int user_graph_mouse(int panel, int control, const graph_mouse& m);
// Whether the control can take input now (panel shown and not dimmed, control not dimmed).
bool user_can_act(int panel, int control);
