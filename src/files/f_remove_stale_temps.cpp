// remove_stale_temps: removes the temporary files of our pattern (".<name>.velmora-XXXXXX" or
// ".velmora-XXXXXX") in `folder` that a writer left behind when it died: regular files that no
// process holds locked and that have not changed for STALE_SECONDS (a file just created is not
// locked yet for a moment). Links and other kinds of files are never touched.
#include "files/files.h"

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const time_t STALE_SECONDS = 10;

// ".velmora-" and six letters or digits at the end of a hidden name.
static bool ours(const char* name) {
    static const char mark[] = ".velmora-";
    const size_t n = std::strlen(name), m = sizeof mark - 1;
    if (name[0] != '.' || n < m + 6 || std::strncmp(name + n - m - 6, mark, m) != 0)
        return false;
    for (size_t k = n - 6; k < n; k++) {
        const char c = name[k];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int remove_stale_temps(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    const int dfd = dirfd(dir);
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        if (!ours(e->d_name))
            continue;
        const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st, named;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= STALE_SECONDS &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino &&
            unlinkat(dfd, e->d_name, 0) == 0)
            removed++;
        close(fd);
    }
    closedir(dir);
    return removed;
}
