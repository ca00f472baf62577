// create_temp_file: a new file for the text that will replace `target`, in target's folder (a
// rename within one folder is one step). Where the file system allows, the file has no name
// until it is complete (O_TMPFILE): a process killed while writing leaves nothing behind. Else
// it gets a unique hidden name of our pattern, ".<name>.velmora-XXXXXX" (".velmora-XXXXXX" when
// that would be too long). Either way it carries an exclusive lock while open, which tells a
// live writer's file from a stale one. The permissions are set to `mode` exactly.
#include "files/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(std::string* error, const char* what, int err) {
    *error = std::string(what) + ": " + std::strerror(err);
    return 0;
}

int create_temp_file(const std::string& target, mode_t mode, temp_file* t, std::string* error) {
    const size_t slash = target.rfind('/');
    t->folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    t->name.clear();
    t->fd = -1;
#ifdef O_TMPFILE
    // Naming the finished file needs /proc/self/fd (see publish_temp_file).
    if (access("/proc/self/fd", X_OK) == 0)
        t->fd = open(t->folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    if (t->fd < 0) {
        const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string name = prefix + "." + base + ".velmora-XXXXXX";
        t->fd = mkostemp(&name[0], O_CLOEXEC);
        if (t->fd < 0 && errno == ENAMETOOLONG) {
            name = prefix + ".velmora-XXXXXX";
            t->fd = mkostemp(&name[0], O_CLOEXEC);
        }
        if (t->fd < 0)
            return fail(error, "cannot create a file in its folder", errno);
        t->name = name;
    }
    if (flock(t->fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL) {
        const int err = errno;
        discard_temp_file(t);
        return fail(error, "cannot lock the new file", err);
    }
    if (fchmod(t->fd, mode) != 0) {
        const int err = errno;
        discard_temp_file(t);
        return fail(error, "cannot set its permissions", err);
    }
    return 1;
}
