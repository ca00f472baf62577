// read_text_file: the whole of a small text file (a load-case file), refused past 64 MiB.
#include "loadcase/loadcase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int read_text_file(const std::string& path, std::string* text, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return 0;
    }
    std::string s;
    char buf[65536];
    size_t n;
    // fread returns 0 at the end of the file and on an error alike, so the loop's end alone does
    // not show success.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        s.append(buf, n);
        // Checked after each chunk, so an oversized file is given up within one buffer of the
        // limit; exactly 64 MiB still passes.
        if (s.size() > (64u << 20)) {
            std::fclose(f);
            *error = "is too large for a load-case file";
            return 0;
        }
    }
    // Must be asked before fclose, which ends the use of f.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = "cannot be read";
        return 0;
    }
    *text = std::move(s);
    return 1;
}
