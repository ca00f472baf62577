// note_unreadable_file: why an input cannot be read, as a note, when it cannot be opened as a
// regular file. The file is not read (a FIFO is not opened at all).
#include "batch/batch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int note_unreadable_file(const std::string& path) {
    struct stat st;
    std::string why;
    if (stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            why = std::strerror(errno);
        else
            close(fd);
    }
    if (why.empty())
        return 0;
    batch_note(path + ": " + why);
    return 1;
}
