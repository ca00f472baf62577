// Hooks into the Qt backend for tests only: dialogs that never block, the real widgets behind
// a (panel, control), and what the list delegate and the graph would draw. Include this header
// from tests, never from the commands or the program.
#pragma once

#include "ui/ui_state.h"

#include <functional>
#include <string>
#include <vector>

#include <QImage>

class QDialog;
class QLabel;
class QProgressDialog;
class QWidget;

// With never_block on, a message popup is recorded and returns at once, and a file dialog with
// no scripted answer and no dialog handler is cancelled at once. Off (the program): real
// modal dialogs.
void qt_test_never_block(bool on);

struct qt_popup {
    std::string title, text;
    std::string details; // "" for none
};
// Every message popup shown, in order (recorded whatever the mode).
const std::vector<qt_popup>& qt_test_popups();
void qt_test_clear_popups();

// Answers for the coming file dialogs, in order, taken instead of showing a dialog; "" cancels.
void qt_test_answer_files(const std::vector<std::string>& paths);
// Every file dialog request, in order.
const std::vector<file_request>& qt_test_file_requests();

// Answers for the coming list choices, in order, taken instead of showing the dialog: the index
// chosen, or -1 to cancel. With none left and never_block on, a choice is cancelled at once.
void qt_test_answer_choices(const std::vector<int>& indices);
// Every list choice request, in order.
const std::vector<choice_request>& qt_test_choice_requests();

// The real dialogs: with a handler set, each message box, file dialog and list choice is built and
// shown as in the program, and the handler is called with it as soon as it is open; it should
// accept or reject it. A dialog the handler leaves open is rejected, so a test never hangs. nullptr
// removes the handler.
void qt_test_on_dialog(std::function<void(QDialog*)> handler);

// The progress dialog of the work going on (ReportProgress), nullptr when none.
QProgressDialog* qt_progress_dialog();
// The progress dialog shows for work that is going to last longer than `ms` (500, the program's
// rule, unless a test says otherwise; 0 shows it at the first report after the start).
void qt_test_progress_show_after(int ms);

// The window of a panel and the widget of a control (nullptr when there is none), the caption
// label above a control (nullptr when it has none).
QWidget* qt_test_window(int panel);
QWidget* qt_test_widget(int panel, int control);
QLabel* qt_test_caption(int panel, int control);

// Brings every list view up to its stored rows (the backend does this after each callback).
void qt_test_sync_lists();
// The pixel x, within the row, at which the list delegate starts each column of a row.
std::vector<int> qt_test_column_x(int panel, int control, int row);
// The text the delegate draws in each column of that row.
std::vector<std::string> qt_test_column_text(int panel, int control, int row);

// The control as it is painted now.
QImage qt_test_grab(int panel, int control);

// Deletes every window and removes every stored panel; clears popups, answers, requests, the
// dialog handler and the user settings (the tests' own configuration folder). Tests then rebuild
// the panels with init_panels().
void qt_test_reset();
