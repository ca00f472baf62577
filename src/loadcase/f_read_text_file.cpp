// read_text_file and write_text_file: whole small text files (load-case files). Writing goes
// to a temporary file beside the target, which is renamed over it only when complete, so a
// failed write never leaves a half-written file in place of the old one.
#include "loadcase/loadcase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int read_text_file(const std::string& path, std::string* text, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = std::string("cannot be opened (") + std::strerror(errno) + ")";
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

int write_text_file(const std::string& path, const std::string& text, std::string* error) {
    std::string tmp = path + ".tmp-" + std::to_string(getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        *error = std::string("cannot be written (") + std::strerror(errno) + ")";
        return 0;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        *error = std::string("cannot be written (") + std::strerror(errno) + ")";
        std::remove(tmp.c_str());
        return 0;
    }
    return 1;
}
