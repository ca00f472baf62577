// output_path_kind: what a write to `path` does. A path that names nothing yet, a regular file
// or a link to one is replaced as a whole (the regular file only when we may write it); a
// character device, such as /dev/null, is written in place and never replaced; anything else (a
// folder, a FIFO, a socket, a block device, a link to nothing) is refused, with *why saying so.
// A path whose folder cannot be looked at is left to the write, which then says why it fails.
#include "files/files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

output_kind output_path_kind(const std::string& path, std::string* why) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return OUTPUT_REPLACE; // nothing there, or a folder the write will fail to use
    const bool link = S_ISLNK(st.st_mode);
    if (link && stat(path.c_str(), &st) != 0) {
        *why =
            std::string("it is a symbolic link to nothing usable (") + std::strerror(errno) + ")";
        return OUTPUT_REFUSED;
    }
    if (S_ISCHR(st.st_mode))
        return OUTPUT_DEVICE;
    if (!S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? "it is a folder"
                                   : "it is neither a regular file nor a "
                                     "character device";
        return OUTPUT_REFUSED;
    }
    if (access(path.c_str(), W_OK) != 0) {
        *why = std::string("the file may not be written (") + std::strerror(errno) + ")";
        return OUTPUT_REFUSED;
    }
    return OUTPUT_REPLACE;
}
