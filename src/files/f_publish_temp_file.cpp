// publish_temp_file: puts the complete temporary file in place of `target` in one step. An
// unnamed file first gets a unique hidden name of our pattern beside the target (through its
// /proc/self/fd entry, as linkat needs), which is then renamed over the target: the old file
// stays whole until the new one replaces it. After a failure nothing at `target` changes and
// the temporary file is gone. The file is closed in every case.
#include "files/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

static int fail(std::string* error, const char* what, int err) {
    *error = std::string(what) + ": " + std::strerror(err);
    return 0;
}

// A name for the unnamed file: ".<name>.velmora-XXXXXX" beside the target, or the short
// ".velmora-XXXXXX" when that is too long; tried until one is free.
static int link_unnamed(temp_file* t, const std::string& target) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 rng(std::random_device{}());
    const size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string proc = "/proc/self/fd/" + std::to_string(t->fd);
    bool short_name = false;
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = prefix + (short_name ? "" : "." + base) + ".velmora-";
        for (int k = 0; k < 6; k++)
            name += letters[rng() % (sizeof letters - 1)];
        if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t->name = name;
            return 1;
        }
        if (errno == ENAMETOOLONG && !short_name)
            short_name = true;
        else if (errno != EEXIST)
            return 0;
    }
    errno = EEXIST;
    return 0;
}

int publish_temp_file(temp_file* t, const std::string& target, std::string* error) {
    if (t->name.empty() && !link_unnamed(t, target)) {
        const int err = errno;
        discard_temp_file(t);
        return fail(error, "cannot name the new file", err);
    }
    if (std::rename(t->name.c_str(), target.c_str()) != 0) {
        const int err = errno;
        discard_temp_file(t);
        return fail(error, "cannot replace the file", err);
    }
    t->name.clear(); // it is the target now
    close(t->fd);
    t->fd = -1;
    return 1;
}
