// A small whole SID body made in code for the tests: every block, every relation between
// blocks holding, in a chosen dialect; a case breaks what it tests.
#pragma once

#include "body/body.h"

#include <string>

struct whole_sid_options {
    int nodes = 3;
    int modes = 2;
    int gr_layout = BODY_LAYOUT_MODE_TRIPLES;
    int ge_layout = BODY_LAYOUT_AXIS_BLOCKS;
    bool row_column_mode = false; // the file writes m1 indices as (row, column, mode)
    bool mass_normalised = true;  // Me = I (else a full, positive definite Me)
};

// The body as a document (written with body_text, it is the file).
body_document whole_sid(const whole_sid_options& o = {});
