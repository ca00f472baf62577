// Small SID files for the tests, written from a description of the body: one builder for every
// test that needs a model file, so that the layout the reader expects is spelled in one place.
#pragma once

#include <array>
#include <string>
#include <vector>

struct sid_node_spec {
    std::string name;
    std::array<double, 3> pos{};                 // x, y, z
    std::vector<std::array<double, 3>> phi, psi; // [mode][direction]; missing modes are 0
};

struct sid_body_spec {
    std::string header_note = ":No. nodes, No. modes"; // text behind the counts
    double mass = 1.0;
    std::vector<std::string> modes; // the text after each mode line's "="
    std::vector<sid_node_spec> nodes;
    std::array<double, 3> mdcm{};
    std::array<double, 6> j{};                 // J entries 1..6
    std::vector<std::array<double, 3>> ct, cr; // [mode][direction]
    std::vector<std::array<double, 6>> oe;     // [mode][1..6]
    std::vector<std::vector<double>> ke;       // [mode][mode]
};

// The SID text of `body`: header, refmod with mass and the mode lines, the frame with one
// node block set per node (origin, phi, psi), then mdCM, J, Ct, Cr, Oe and Ke. Only entries
// that differ from 0 get an index line; values are written with "%.17g", so they read back to
// the same doubles. `cut_after_node` >= 0 ends the text right after that node's blocks.
std::string sid_text(const sid_body_spec& body, int cut_after_node = -1);

// Four nodes on a line along x (node "1" at the frame origin, "2" twice, and "tip"), two modes
// with a diagonal Ke: a body whose load cases solve, for the batch and pipeline tests.
sid_body_spec small_body();
