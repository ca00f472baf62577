// A small body written as an SID file for the batch tests, and helpers that run the batch
// command and enter a load case through the panels.
#pragma once

#include <string>

// Four nodes on a line along x (node "1" at the frame origin, "2" and "3", and "tip" with a
// name shared by no other), two modes with a diagonal Ke; the node "2" appears twice in name
// ("2" and "2") so that naming by index can be tested.
std::string small_body_sid();

struct run_result {
    int status;
    std::string out, err;
};
// Runs velmora-report with the arguments (each quoted for the shell) in `dir`.
run_result run_report(const std::string& args, const std::string& dir);
// Shell-quotes one argument.
std::string shq(const std::string& s);
