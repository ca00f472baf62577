// Shared test fixtures: a fresh model state and headless ui for every case, temporary files,
// and the folder of sample SID files written by other tools.
#pragma once

#include "main/app.h"
#include "model/model.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every case starts with the model at its start values and the four panels freshly loaded, as
// at program start, with popups recorded but not printed. A case ends with no bad ui call.
class ui_test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    int main_pnl() const {
        return model.main_pnl;
    }
};

// A backend that hands every call on to the headless one: a test overrides what it watches
// (and calls the base to pass it on).
class forwarding_backend : public ui_backend {
  public:
    void panel_created(ui_panel& p) override {
        inner->panel_created(p);
    }
    void panel_changed(ui_panel& p, change_kind w) override {
        inner->panel_changed(p, w);
    }
    void ctrl_changed(ui_panel& p, ui_ctrl& c, change_kind w) override {
        inner->ctrl_changed(p, c, w);
    }
    void message_popup(const std::string& t, const std::string& s) override {
        inner->message_popup(t, s);
    }
    void message_popup_details(const std::string& t,
                               const std::string& s,
                               const std::string& d) override {
        inner->message_popup_details(t, s, d);
    }
    int file_select(const file_request& r, std::string* path) override {
        return inner->file_select(r, path);
    }
    int run_loop() override {
        return inner->run_loop();
    }
    void quit_loop(int r) override {
        inner->quit_loop(r);
    }
    void process_events() override {
        inner->process_events();
    }
    void delay(double s) override {
        inner->delay(s);
    }

  private:
    ui_backend* inner = headless_backend();
};

// Writes `content` to a file of that name in a folder of its own for this test; returns the
// full path.
std::string write_temp_file(const std::string& name, const std::string& content);
// A folder of its own for this test (created empty).
std::string temp_dir();
// The samples folder, or "" when it is absent (as on a user's clone).
std::string samples_dir();
// The project's source folder (for examples/ and tests/data/).
std::string source_dir();
// A locale whose numbers are written with a decimal comma ("de_DE.UTF-8"), made with
// localedef in a folder of the tests' own (and LOCPATH pointed at it) when the system has none
// compiled; "" when none can be made. The process locale is left as it was.
std::string comma_locale();
// The names in a folder, sorted ("." and ".." left out).
std::vector<std::string> files_in(const std::string& dir);
// Whole contents of a file.
std::string read_file(const std::string& path);
