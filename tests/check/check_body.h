// Small hand-made bodies for the model check's tests, written with the tests' SID builder and
// loaded through LOAD as a user would.
#pragma once

#include "sid_builder.h"

#include <string>

// A sound body: eight unit masses at the corners of the cube [-1, 1]^3, two shear modes of
// 1.5 Hz and 4 Hz (x and y motion growing with z), mass-normalised, a diagonal Ke, labelled
// "Eigen Mode 1 : 1.500 Hz" and "Eigen Mode 2 : 4.000 Hz"; small Ct and Cr.
sid_body_spec sound_body();
// Writes the body to a file and loads it with LOAD (the file dialog answered). True when the
// load succeeded without a popup.
bool load_body(const sid_body_spec& b, const std::string& file = "body.SID_FEM");
