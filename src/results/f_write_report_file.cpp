// write_report_file: writes a report's text, given in pieces, to `path` without ever leaving a
// partial file there. The text goes to a new file of a unique name in the same folder, is flushed
// to the disk, and then renamed over `path` in one step, so an existing file is replaced only by
// the complete new report; after any failure the new file is removed and `path` is as it was.
// Returns 1, or 0 with what failed in *error.
#include "results/results.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(std::string* error, const char* what, int err) {
    *error = std::string(what) + ": " + std::strerror(err);
    return 0;
}

// The file that a write to `path` would change: a symbolic link's target, so that the link
// itself stays a link.
static std::string target_of(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

// Permissions for the new file: those of the file it replaces, else what creating it afresh
// would give (0666 less the process's umask).
static mode_t mode_for(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int write_report_file(const std::string& path,
                      const std::vector<std::string>& pieces,
                      std::string* error) {
    const std::string target = target_of(path);
    std::string temp = target + ".tmp-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0 && errno == ENAMETOOLONG) {
        // A name near the longest allowed: a short one in the same folder.
        size_t slash = target.rfind('/');
        temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
               ".velmora-XXXXXX";
        fd = mkstemp(&temp[0]);
    }
    if (fd < 0)
        return fail(error, "cannot create a file in its folder", errno);
    int err = 0;
    const char* what = nullptr;
    if (fchmod(fd, mode_for(target)) != 0) {
        err = errno;
        what = "cannot set its permissions";
    }
    FILE* f = what ? nullptr : fdopen(fd, "w");
    if (!what && !f) {
        err = errno;
        what = "cannot open it for writing";
    }
    if (f) {
        bool written = true;
        for (const std::string& piece : pieces)
            written = written && std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
        if (!written || std::fflush(f) != 0) {
            err = errno;
            what = "cannot write it";
        } else if (fsync(fileno(f)) != 0 && errno != EINVAL && errno != EROFS) {
            err = errno;
            what = "cannot write it to the disk";
        }
        if (std::fclose(f) != 0 && !what) {
            err = errno;
            what = "cannot close it";
        }
    } else {
        close(fd);
    }
    if (!what && std::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        what = "cannot replace the file";
    }
    if (what) {
        std::remove(temp.c_str());
        return fail(error, what, err);
    }
    return 1;
}
