// same_file: whether two paths name the same existing file: equal device and inode of what
// each names once every symbolic link is followed. A path that names nothing is no file.
#include "files/files.h"

#include <sys/stat.h>

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a.empty() || b.empty() || stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
