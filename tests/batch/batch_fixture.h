// Helpers that run the batch command (the model is the shared builder's small_body()).
#pragma once

#include "sid_builder.h"

#include <string>

// The SID text of small_body(): four nodes on a line along x ("1" at the frame origin, "2"
// twice, so that naming by index can be tested, and "tip"), two modes with a diagonal Ke.
inline std::string small_body_sid() {
    return sid_text(small_body());
}

struct run_result {
    int status;
    std::string out, err;
};
// Runs velmora-report with the arguments (each quoted for the shell) in `dir`, where its
// stdout.txt and stderr.txt are left; a run that blocks is ended after a minute (status 124).
// `stdout_to`, when given, is the shell's redirection of stdout in place of stdout.txt (such as
// ">/dev/full" or ">&-").
run_result
run_report(const std::string& args, const std::string& dir, const std::string& stdout_to = "");
// Shell-quotes one argument.
std::string shq(const std::string& s);
