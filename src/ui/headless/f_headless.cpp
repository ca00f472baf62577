// The headless backend and its hooks for tests and the batch command (see headless.h).
#include "ui/headless/headless.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plays the user's part from scripts: each dialog request is recorded, then answered from the
// front of a queue, or cancelled when that queue is empty. The backend class and the free
// functions below share one state through hs(), so a test or the batch command fills the queues
// first, runs a command, and then reads the records. Posted actions take the place of an event
// loop, run one at a time or until the queue is empty. Headless_reset replaces the whole state, so
// scripts and modes have to be set after it.
struct headless_state {
    std::vector<popup_rec> popups;
    popup_print print = PRINT_ALL;
    std::function<bool(const popup_rec&)> quiet;
    std::deque<std::string> answers;
    std::vector<file_request> requests;
    std::deque<int> choices;
    std::vector<choice_request> choice_requests;
    std::deque<std::function<void()>> posted;
    std::vector<double> delays;
    int process_calls = 0;
    std::vector<progress_rec> progress;
    int cancel_at = -1;
    bool print_progress = false;
    std::chrono::steady_clock::time_point work_began;
    bool line_shown = false;
    // Means something only while line_shown is true.
    int line_percent = -1;
    bool quit = false;
    int quit_result = 0;
    bool keep_points = true;
};

headless_state& hs() {
    static headless_state s;
    return s;
}

class headless_ui final : public ui_backend {
  public:
    // Nothing to mirror here: tests read the stored panels themselves, through headless_panel and
    // headless_ctrl.
    void panel_created(ui_panel&) override {
    }
    void panel_changed(ui_panel&, change_kind) override {
    }
    void ctrl_changed(ui_panel&, ui_ctrl&, change_kind) override {
    }
    void message_popup(const std::string& title, const std::string& text) override {
        message_popup_details(title, text, std::string());
    }
    void message_popup_details(const std::string& title,
                               const std::string& text,
                               const std::string& details) override {
        headless_state& s = hs();
        if (s.line_shown) { // the progress line gives way to the message
            std::fputs("\r\033[K", stderr);
            // With this cleared, the next progress call draws the line again even if its
            // percentage is unchanged.
            s.line_shown = false;
        }
        s.popups.push_back({title, text, details});
        // The filter gets a reference into the record list, so it must not add or clear popups
        // while it reads it.
        const bool quiet = s.quiet && s.quiet(s.popups.back());
        if (!quiet &&
            (s.print == PRINT_ALL || (s.print == PRINT_ERRORS_ONLY && title != "VELMORA")))
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    int file_select(const file_request& request, std::string* path) override {
        headless_state& s = hs();
        s.requests.push_back(request);
        if (s.answers.empty())
            return 0;
        std::string answer = s.answers.front();
        s.answers.pop_front();
        // The answer is already off the queue, so an empty one uses up exactly one dialog and
        // leaves *path untouched.
        if (answer.empty())
            return 0;
        *path = answer;
        // Whether the file exists, without opening it: opening a FIFO would wait for a writer.
        struct stat st;
        return stat(answer.c_str(), &st) == 0 ? 1 : 2;
    }
    int list_select(const choice_request& request, int* chosen) override {
        headless_state& s = hs();
        s.choice_requests.push_back(request);
        // Both ways of cancelling leave *chosen as it was; an index from 0 up is handed on as
        // given, so the script must suit the request's items.
        if (s.choices.empty())
            return 0;
        const int answer = s.choices.front();
        s.choices.pop_front();
        if (answer < 0)
            return 0;
        *chosen = answer;
        return 1;
    }
    bool keeps_plot_points() override {
        return hs().keep_points;
    }
    int run_loop() override {
        headless_state& s = hs();
        // A quit asked for before the loop starts does not stop it. The result is not cleared, so
        // a loop that ends because the queue ran dry returns the last one set, or 0 after a reset.
        s.quit = false;
        while (!s.quit && !s.posted.empty())
            run_next();
        return s.quit_result;
    }
    void quit_loop(int result) override {
        hs().quit = true;
        hs().quit_result = result;
    }
    void process_events() override {
        hs().process_calls++;
        if (!hs().posted.empty())
            run_next();
    }
    void delay(double seconds) override {
        hs().delays.push_back(seconds);
    }
    int progress(const std::string& command, double fraction) override {
        headless_state& s = hs();
        // Must be worked out before the push below, while back() is still the previous call. After
        // ("A", 0.5) and ("A", 1.0), a call ("A", 0.0) counts as new work and restarts the clock.
        const bool first = s.progress.empty() || s.progress.back().fraction == 1.0 ||
                           s.progress.back().command != command;
        // The size before the push is this call's number from 0: with cancel_at 2, the third call
        // returns 0. The default -1 matches no call.
        const int call = static_cast<int>(s.progress.size());
        s.progress.push_back({command, fraction});
        if (first)
            s.work_began = std::chrono::steady_clock::now();
        if (s.print_progress)
            print_line(command, fraction);
        return call == s.cancel_at ? 0 : 1;
    }

  private:
    // The batch command's progress line: on a terminal only, after the first second.
    static void print_line(const std::string& command, double fraction) {
        headless_state& s = hs();
        if (fraction == 1.0) {
            // Erased only if drawn, so redirected output gets no control characters.
            if (s.line_shown)
                std::fputs("\r\033[K", stderr);
            s.line_shown = false;
            return;
        }
        const double lasted =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - s.work_began).count();
        // Cuts off, not rounds: 0.426 and then 0.429 both give 42, and the second call leaves the
        // line alone.
        const int percent = static_cast<int>(100.0 * fraction);
        if (lasted <= 1.0 || (s.line_shown && percent == s.line_percent) || !isatty(2))
            return;
        std::fprintf(stderr, "\rVELMORA: %s: %d %%\033[K", command.c_str(), percent);
        std::fflush(stderr);
        s.line_shown = true;
        s.line_percent = percent;
    }
    // The queue must not be empty; both callers check. The action is taken off before it runs,
    // because it may post more or call process_events itself, which would otherwise start the same
    // action again.
    static void run_next() {
        std::function<void()> action = std::move(hs().posted.front());
        hs().posted.pop_front();
        action();
    }
};

} // namespace

ui_backend* headless_backend() {
    static headless_ui backend;
    return &backend;
}

void headless_reset() {
    // Assigned in place, so references from hs() stay valid.
    hs() = headless_state{};
    ui_state().settings.clear();
    ui_set_backend(headless_backend());
    ui_reset_panels();
}

const std::vector<progress_rec>& headless_progress() {
    return hs().progress;
}

void headless_cancel_progress_at(int call) {
    hs().cancel_at = call;
}

void headless_print_progress(bool on) {
    hs().print_progress = on;
}

void headless_keep_plot_points(bool keep) {
    hs().keep_points = keep;
}

void headless_print_popups(popup_print mode) {
    hs().print = mode;
}

void headless_quiet_popups(std::function<bool(const popup_rec&)> quiet) {
    hs().quiet = std::move(quiet);
}

// Refers to the live list: later popups appear in it, but references to single records may not
// outlast the next one.
const std::vector<popup_rec>& headless_popups() {
    return hs().popups;
}

void headless_clear_popups() {
    hs().popups.clear();
}

// Adds behind answers still waiting; it does not replace them.
void headless_answer_files(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        hs().answers.push_back(p);
}

const std::vector<file_request>& headless_file_requests() {
    return hs().requests;
}

void headless_answer_choices(const std::vector<int>& indices) {
    for (int i : indices)
        hs().choices.push_back(i);
}

const std::vector<choice_request>& headless_choice_requests() {
    return hs().choice_requests;
}

void headless_post(std::function<void()> action) {
    hs().posted.push_back(std::move(action));
}

// Called from inside a running action, it leaves that action out: during the first of three it
// gives 2.
size_t headless_pending() {
    return hs().posted.size();
}

int headless_process_calls() {
    return hs().process_calls;
}

const std::vector<double>& headless_delays() {
    return hs().delays;
}

ui_panel* headless_panel(int handle) {
    return ui_panel_of(handle);
}

ui_ctrl* headless_ctrl(int panel, int control) {
    ui_panel* p = ui_panel_of(panel);
    return p ? p->find(control) : nullptr;
}

// Kept in the shared ui state, not in hs().
int headless_active_panel() {
    return ui_state().active_panel;
}

int headless_bad_calls() {
    return ui_state().bad_calls;
}
