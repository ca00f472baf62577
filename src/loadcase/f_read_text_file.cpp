// read_text_file: the whole of a small text file (a load-case file), refused past 64 MiB. Only a
// regular file (or a link to one) is opened, so that a FIFO or a device never blocks the reading
// or never ends; it is checked before the open and again on what was opened (without blocking),
// in case the path changed in between.
#include "loadcase/loadcase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int read_text_file(const std::string& path, std::string* text, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return 0;
    }
    const int fd = S_ISREG(st.st_mode) ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (S_ISREG(st.st_mode) && fd < 0) {
        *error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return 0;
    }
    std::FILE* f =
        fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        if (fd >= 0)
            close(fd);
        *error = "cannot be opened (not a regular file)";
        return 0;
    }
    std::string s;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        s.append(buf, n);
        if (s.size() > (64u << 20)) {
            std::fclose(f);
            *error = "is too large for a load-case file";
            return 0;
        }
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = "cannot be read";
        return 0;
    }
    *text = std::move(s);
    return 1;
}
