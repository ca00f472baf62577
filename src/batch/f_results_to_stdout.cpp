// results_to_stdout: the standard output kept for one result (a write to `name` goes there, see
// set_stream_output), and what the run prints besides sent to stderr, so that the result can be
// piped on its own.
#include "batch/batch.h"
#include "files/files.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void results_to_stdout(const std::string& name) {
    std::fflush(stdout);
    const int kept = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (kept < 0)
        return; // a write to `name` then writes a file of that name, and says so
    dup2(2, 1);
    set_stream_output(name, kept);
}
