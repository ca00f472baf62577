// Fuzz target support (see fuzz_support.h).
#include "fuzz_support.h"

#include "main/app.h"
#include "ui/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

void fuzz_start() {
    static bool started = false;
    if (started)
        return;
    started = true;
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (!init_panels())
        fuzz_finding("the panels cannot be loaded");
}

std::string fuzz_file(const uint8_t* bytes, size_t size, int slot) {
    // One descriptor per slot stays open for the whole process, so a later call for slot 1 leaves
    // the text of slot 0 intact; slot must be 0 to 3.
    static int fds[4] = {-1, -1, -1, -1};
    int& fd = fds[slot];
    if (fd < 0)
        fd = memfd_create("velmora-fuzz", MFD_CLOEXEC);
    // Emptying the file first drops the previous input's tail: 10 bytes written over 100 would
    // otherwise keep 90 old ones.
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size)))
        fuzz_finding("the memory file cannot be written");
    return "/proc/self/fd/" + std::to_string(fd);
}

void fuzz_finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}
