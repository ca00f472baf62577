// watch_stdout: the standard output as a stream of our own over file descriptor 1 that keeps the
// reason of the first write that failed, so that the run can name it at the end (the C library
// keeps only an error flag). Line-buffered on a terminal, else fully buffered, as before.
#include "batch/batch.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

int first_error = 0;

ssize_t write_out(void*, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(1, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (first_error == 0)
                first_error = n == 0 ? EIO : errno;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

int close_out(void*) {
    return 0; // descriptor 1 stays open: what the run writes to stdout goes through this stream
}

} // namespace

void watch_stdout() {
    cookie_io_functions_t io = {nullptr, write_out, nullptr, close_out};
    std::FILE* f = fopencookie(nullptr, "w", io);
    if (!f)
        return;
    std::fflush(stdout);
    setvbuf(f, nullptr, isatty(1) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = f;
}

int stdout_write_error() {
    return first_error;
}
