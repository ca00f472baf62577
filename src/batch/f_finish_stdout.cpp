// finish_stdout: the standard output flushed and closed before the exit, so that a result that
// did not reach it (a full disk, a closed pipe or stream) is not taken for a success. The reason
// is the one watch_stdout kept.
#include "batch/batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int finish_stdout(int status) {
    // (a stream closed at the start is /dev/null for reading only: its writes fail with EBADF)
    bool failed = std::ferror(stdout) != 0;
    failed = std::fflush(stdout) != 0 || failed;
    failed = std::fclose(stdout) != 0 || failed;
    int err = stdout_write_error();
    if (close(1) != 0 && errno != EBADF) { // a file system that reports late does so here
        failed = true;
        err = err != 0 ? err : errno;
    }
    if (!failed && err == 0)
        return status;
    std::fprintf(stderr, "VELMORA: ERROR: standard output: %s\n",
                 err != 0 ? std::strerror(err) : "a write failed");
    return status == 0 ? 5 : status;
}
