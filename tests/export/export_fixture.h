// The hand-made body of the export tests (tests/data/export/small.SID_FEM) and its load case,
// loaded and computed through the commands as a user would.
#pragma once

#include "test_support.h"

#include <string>

// Path of a file in tests/data/export/.
std::string export_data(const std::string& name);
// LOAD with the dialog answered by `path`; true when the model was read.
bool load_model(const std::string& path);
// Makes the text of a load-case file the load case (as OPEN CASE does); true when it is valid.
bool apply_case_text(const std::string& text);
// COMPUTE; true when the weighing coefficients were computed.
bool compute();
// The small body with tests/data/export/case.json applied and computed.
void load_small_solved();
