// Popups: the modal message box, the file dialog and the list choice, answered by the backend.
// In the GUI the messages of one callback are held and shown when it returns, so that a command
// that says the same thing thousands of times (a warning per small pivot) costs the user one
// dialog, which says how often it came; the batch command keeps one line per message.
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <exception>
#include <sys/stat.h>

void ui_set_popup_grouping(bool on) {
    ui_flush_popups();
    ui_state().group_popups = on;
}

void ui_flush_popups() {
    std::vector<pending_popup> held;
    held.swap(ui_state().pending_popups);
    for (const pending_popup& p : held) {
        std::string text = p.text;
        if (p.count > 1)
            AppendPrintf(&text, "\n\n(This message came %d times.)", p.count);
        if (p.details.empty())
            ui_backend_now().message_popup(p.title, text);
        else
            ui_backend_now().message_popup_details(p.title, text, p.details);
    }
}

ui_callback_scope::ui_callback_scope() {
    ui_state().callback_depth++;
}

ui_callback_scope::~ui_callback_scope() {
    // Each callback's end shows what is held, also a nested one's (a command run from the
    // animation's event handling must not wait for the animation to end). While an exception
    // unwinds, the messages wait for the next callback's end.
    ui_state().callback_depth--;
    if (std::uncaught_exceptions() == 0)
        ui_flush_popups();
}

int MessagePopupDetails(const char* title, const char* message, const char* details) {
    const std::string t = title ? title : "", m = message ? message : "",
                      d = details ? details : "";
    ui_globals& g = ui_state();
    if (!g.group_popups || g.callback_depth == 0) {
        if (d.empty())
            ui_backend_now().message_popup(t, m);
        else
            ui_backend_now().message_popup_details(t, m, d);
        return 0;
    }
    if (!g.pending_popups.empty() && g.pending_popups.back().title == t &&
        g.pending_popups.back().text == m && g.pending_popups.back().details == d)
        g.pending_popups.back().count++;
    else
        g.pending_popups.push_back({t, m, 1, d});
    return 0;
}

int MessagePopup(const char* title, const char* message) {
    return MessagePopupDetails(title, message, nullptr);
}

int FileSelectPopup(const char* default_directory,
                    const char* default_file_spec,
                    const char* file_type_list,
                    const char* title,
                    int button_label,
                    int restrict_directory,
                    int restrict_extension,
                    int allow_cancel,
                    int allow_make_directory,
                    std::string* path) {
    ui_flush_popups(); // what the command said before it asks comes first
    ui_globals& g = ui_state();
    std::string proposed;
    proposed.swap(g.proposed_file); // for this dialog only
    if (g.file_chosen) { // chosen already (user_choose_file): no dialog
        g.file_chosen = false;
        struct stat st;
        const int result = stat(g.chosen_file.c_str(), &st) == 0 ? 1 : 2;
        if (path)
            *path = g.chosen_file;
        return result;
    }
    file_request r;
    r.directory = default_directory ? default_directory : "";
    r.file_spec = default_file_spec ? default_file_spec : "";
    r.file_types = file_type_list ? file_type_list : "";
    r.title = title ? title : "";
    r.button_label = button_label;
    r.restrict_directory = restrict_directory;
    r.restrict_extension = restrict_extension;
    r.allow_cancel = allow_cancel;
    r.allow_make_directory = allow_make_directory;
    r.proposed = proposed;
    std::string chosen;
    int result = ui_backend_now().file_select(r, &chosen);
    if (result <= 0 || chosen.empty())
        return 0;
    if (path)
        *path = chosen;
    return result;
}

void ProposeFile(const std::string& path) {
    ui_state().proposed_file = path;
}

int ListSelectPopup(const char* title,
                    const char* message,
                    const std::vector<std::string>& items,
                    int* chosen) {
    if (items.empty() || !chosen)
        return 0;
    ui_flush_popups(); // what the command said before it asks comes first
    choice_request r;
    r.title = title ? title : "";
    r.message = message ? message : "";
    r.items = items;
    int index = -1;
    if (ui_backend_now().list_select(r, &index) != 1 || index < 0 ||
        index >= static_cast<int>(items.size()))
        return 0;
    *chosen = index;
    return 1;
}

void ui_answer_questions(const std::vector<int>& answers) {
    for (int a : answers)
        ui_state().question_answers.push_back(a);
}

int ui_backend::ask(const std::string& title,
                    const std::string& text,
                    const std::vector<std::string>& answers) {
    message_popup(title, text); // recorded, or printed, as a message is
    std::vector<int>& script = ui_state().question_answers;
    if (script.empty())
        return 0;
    const int a = script.front();
    script.erase(script.begin());
    return a >= 1 && a <= static_cast<int>(answers.size()) ? a : 0;
}

int GenericMessagePopup(const char* title,
                        const char* message,
                        const char* button1,
                        const char* button2,
                        const char* button3) {
    ui_flush_popups();
    std::vector<std::string> answers;
    for (const char* b : {button1, button2, button3})
        if (b && *b)
            answers.push_back(b);
    return ui_backend_now().ask(title ? title : "", message ? message : "", answers);
}
