// The headless backend: a scripted user for tests and the batch command. Panels live only in
// memory; file dialogs are answered from a script; message popups are recorded in order and,
// unless told otherwise, printed as "<title>: <text>" on stderr; list choices are answered from
// a script too; delays are recorded, not
// slept; ProcessSystemEvents runs the next posted action. Include this header only from tests
// and from the batch command, never from the commands themselves.
#pragma once

#include "ui/ui_input.h"
#include "ui/ui_state.h"

#include <functional>
#include <string>
#include <vector>

ui_backend* headless_backend();

struct popup_rec {
    std::string title, text;
    std::string details; // the details of MessagePopupDetails ("" for none), never printed
};

enum popup_print {
    PRINT_NONE,        // record only
    PRINT_ALL,         // every popup on stderr (the default)
    PRINT_ERRORS_ONLY, // only titles other than "VELMORA" (errors and warnings)
};

// Back to a fresh state: no panels, no popups, no script, no posted actions, no settings,
// PRINT_ALL.
void headless_reset();

void headless_print_popups(popup_print mode);
// Popups for which `quiet` returns true are recorded but never printed (the batch command words
// some of them itself); nullptr (the default) prints every popup the mode prints.
void headless_quiet_popups(std::function<bool(const popup_rec&)> quiet);
const std::vector<popup_rec>& headless_popups();
void headless_clear_popups();

// Answers for the coming file dialogs, in order; "" cancels. With no answer left, a dialog is
// cancelled. Every request is recorded.
void headless_answer_files(const std::vector<std::string>& paths);
const std::vector<file_request>& headless_file_requests();

// Answers for the coming list choices (ListSelectPopup), in order: the index chosen, or -1 to
// cancel. With no answer left, a choice is cancelled. Every request is recorded.
void headless_answer_choices(const std::vector<int>& indices);
const std::vector<choice_request>& headless_choice_requests();

// Actions run one per ProcessSystemEvents call (and all of them by RunUserInterface, until
// QuitUserInterface). An action posted while others wait runs after them.
void headless_post(std::function<void()> action);
size_t headless_pending();
int headless_process_calls();

const std::vector<double>& headless_delays();

// Panel state a user would see.
// Progress of long work (ReportProgress) as recorded: every call in order since the reset.
struct progress_rec {
    std::string command;
    double fraction;
};
const std::vector<progress_rec>& headless_progress();
// The progress call number `call` (0 = the first since the reset) answers as if the user pressed
// CANCEL; -1 (the default) never cancels.
void headless_cancel_progress_at(int call);
// On: a progress line "VELMORA: <command>: <n> %" on stderr, rewritten in place, when stderr is
// a terminal and the work has lasted more than a second; it is erased when the work ends, so
// that nothing of it stays in the other output. Off by default (tests).
void headless_print_progress(bool on);
// Off: the graphs' point sets keep only how many points they have, none of them nor their
// shading (for the batch command, which shows no graph). On by default (tests read them).
void headless_keep_plot_points(bool keep);

ui_panel* headless_panel(int handle);
ui_ctrl* headless_ctrl(int panel, int control);
int headless_active_panel();
int headless_bad_calls();
