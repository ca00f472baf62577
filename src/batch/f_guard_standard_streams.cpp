// guard_standard_streams: /dev/null in place of a closed standard stream. Without it the first
// file the run opens would get that descriptor, and what is printed would go into that file.
#include "batch/batch.h"

#include <fcntl.h>
#include <unistd.h>

void guard_standard_streams() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1)
            continue;
        // Standard output read-only: a result written there fails, and the run says so.
        const int got = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (got >= 0 && got != fd) {
            dup2(got, fd);
            close(got);
        }
    }
}
