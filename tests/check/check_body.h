// Small hand-made bodies for the model check's tests: every value of the check's input set
// directly, written as an SID file and loaded through LOAD as a user would.
#pragma once

#include <string>
#include <vector>

struct check_body {
    std::vector<std::string> names;
    std::vector<std::vector<double>> pos;              // [node][3]
    std::vector<std::vector<std::vector<double>>> phi; // [mode][node][3]
    std::vector<std::string> labels;                   // the text after each mode line's "="
    double mass;
    double dcm[3];
    double j6[6];                                // xx, yy, zz, xy, xz, yz
    std::vector<std::vector<double>> ct, cr, ke; // [mode][3], [mode][3], [mode][mode]
};

// A sound body: eight unit masses at the corners of the cube [-1, 1]^3, two shear modes of
// 1.5 Hz and 4 Hz (x and y motion growing with z), mass-normalised, a diagonal Ke, labelled
// "Eigen Mode 1 : 1.5 Hz" and "Eigen Mode 2 : 4 Hz"; small Ct and Cr.
check_body sound_body();
// The body as the text of an SID file.
std::string check_sid_text(const check_body& b);
// Writes the body to a file and loads it with LOAD (the file dialog answered). True when the
// load succeeded.
bool load_body(const check_body& b, const std::string& file = "body.SID_FEM");
