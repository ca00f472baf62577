// get_line: hands out the next line of an SID file read in chunks of SID_CHUNK bytes. A line
// ends at LF, CR or CR LF and holds at most SID_LINE_SIZE - 2 characters. Input: the open file;
// output: the line in `line`, ended by a NUL. Returns 1, or 0 after "Reached EOF in header"
// (the file ends before a line end) or "Line buffer too small (1000 characters only)".
#include "sid/sid.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

// Moves the unread bytes to the front and appends the next chunk of the file.
static void refill(sid_file* f) {
    size_t left = f->end - f->begin;
    if (left > 0 && f->begin > 0)
        std::memmove(f->buf.get(), f->buf.get() + f->begin, left);
    f->begin = 0;
    f->end = left;
    if (f->at_eof)
        return;
    size_t got = std::fread(f->buf.get() + left, 1, SID_CHUNK, f->fp);
    f->end += got;
    if (got < static_cast<size_t>(SID_CHUNK))
        f->at_eof = true; // the end of the file or a read error: nothing more comes
}

int get_line(char* line, sid_file* f) {
    const size_t most = SID_LINE_SIZE - 1; // characters stored before a line end must come
    for (;;) {
        if (f->after_cr) {
            if (f->begin == f->end)
                refill(f); // still empty afterwards only at the end of the file
            if (f->begin < f->end && f->buf[f->begin] == '\n')
                f->begin++;
            f->after_cr = false;
        }
        const char* s = f->buf.get() + f->begin;
        size_t avail = f->end - f->begin;
        size_t window = avail < most ? avail : most;
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', window));
        size_t n = lf ? static_cast<size_t>(lf - s) : window;
        const char* cr = static_cast<const char*>(std::memchr(s, '\r', n));
        if (cr)
            n = static_cast<size_t>(cr - s);
        if (lf || cr) {
            std::memcpy(line, s, n);
            line[n] = '\0';
            f->after_cr = s[n] == '\r';
            f->begin += n + 1;
            return 1;
        }
        if (window == most) {
            char text[64];
            std::snprintf(text, sizeof text, "Line buffer too small (%d characters only)",
                          static_cast<int>(SID_LINE_SIZE));
            MessagePopup("VELMORA: ERROR", text);
            return 0;
        }
        if (f->at_eof) {
            MessagePopup("VELMORA: ERROR", "Reached EOF in header");
            return 0;
        }
        refill(f);
    }
}
