// Shared test fixtures: a fresh model state and headless ui for every case, temporary files,
// and the folder of sample SID files written by other tools.
#pragma once

#include "main/app.h"
#include "model/model.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <gtest/gtest.h>
#include <string>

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
// Whole contents of a file.
std::string read_file(const std::string& path);
