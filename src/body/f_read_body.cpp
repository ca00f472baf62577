// read_body: an SID file into a document in one streaming pass, read in pieces of 1 MB (a
// line may be of any length). Lines end at a line feed, a carriage return or a pair of them;
// a last line without a line end is read too. Returns 1, or 0 with *error set.
#include "body/body.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int read_body(const std::string& path,
              body_document* doc,
              std::string* error,
              const body_read_options& options) {
    *doc = body_document();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = path + ": " + std::strerror(errno);
        return 0;
    }
    body_reader r;
    r.doc = doc;
    r.options = &options;
    r.error = error;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        r.bytes = size > 0 ? (size_t)size : 0;
        std::fseek(f, 0, SEEK_SET);
    }
    std::vector<char> buf(1 << 20);
    std::string carry; // a line begun in the previous piece
    bool cr = false;   // the previous piece ended with a carriage return
    bool ok = true;
    size_t got;
    while (ok && (got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        size_t p = 0;
        if (cr && buf[0] == '\n')
            p = 1;
        cr = false;
        while (ok && p < got) {
            const char* s = buf.data() + p;
            const void* nl = std::memchr(s, '\n', got - p);
            const void* crp = std::memchr(s, '\r', nl ? (const char*)nl - s : got - p);
            const char* e = crp ? (const char*)crp : nl ? (const char*)nl : nullptr;
            if (!e) {
                carry.append(s, got - p);
                p = got;
                break;
            }
            std::string_view line(s, (size_t)(e - s));
            if (!carry.empty()) {
                carry.append(line.data(), line.size());
                ok = body_read_line(r, carry);
                carry.clear();
            } else
                ok = body_read_line(r, line);
            p = (size_t)(e - buf.data()) + 1;
            if (*e == '\r') {
                if (p < got && buf[p] == '\n')
                    p++;
                else if (p == got)
                    cr = true;
            }
        }
    }
    if (ok && std::ferror(f)) {
        *error = path + ": " + std::strerror(errno);
        ok = false;
    }
    std::fclose(f);
    if (ok && !carry.empty())
        ok = body_read_line(r, carry);
    return ok ? body_read_end(r) : 0;
}
