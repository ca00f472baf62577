// get_line: hands out the next line of an SID file read in chunks of `capacity` bytes. A line
// ends at LF, CR or CR LF and holds at most SID_LINE_SIZE - 2 characters. Input: the open file;
// output: *line points at the line inside the file's buffer, its line end replaced by a NUL
// (valid until the next call). Returns 1, or 0 after "Reached EOF in header" (the file ends
// before a line end) or "Line buffer too small (1000 characters only)".
#include "sid/sid.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Moves the unread bytes to the front and appends the next chunk of the file.
static void refill(sid_file* f) {
    size_t left = f->end - f->begin;
    if (left > 0 && f->begin > 0)
        std::memmove(f->buf.get(), f->buf.get() + f->begin, left);
    f->begin = 0;
    f->end = left;
    if (f->at_eof)
        return;
    size_t got = std::fread(f->buf.get() + left, 1, f->capacity, f->fp);
    f->end += got;
    f->end_offset += static_cast<long long>(got);
    if (got < f->capacity)
        f->at_eof = true; // the end of the file or a read error: nothing more comes
    sid_tell(f);
}

// Reads whole 16-byte blocks: the buffer holds SID_PAD bytes behind its data for that.
size_t sid_line_end(const char* s, size_t window) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (size_t k = 0; k < window; k += 16) {
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr))));
        if (mask) {
            size_t at = k + static_cast<size_t>(__builtin_ctz(mask));
            return at < window ? at : window;
        }
    }
    return window;
#else
    const char* lf = static_cast<const char*>(std::memchr(s, '\n', window));
    size_t n = lf ? static_cast<size_t>(lf - s) : window;
    const char* cr = static_cast<const char*>(std::memchr(s, '\r', n));
    return cr ? static_cast<size_t>(cr - s) : n;
#endif
}

int get_line(char** line, sid_file* f) {
    const size_t most = SID_LINE_SIZE - 1; // characters stored before a line end must come
    if (f->cancelled)
        return 0; // the read was stopped: no line, no message
    for (;;) {
        if (f->after_cr) {
            if (f->begin == f->end)
                refill(f); // still empty afterwards only at the end of the file
            if (f->begin < f->end && f->buf[f->begin] == '\n')
                f->begin++;
            f->after_cr = false;
        }
        char* s = f->buf.get() + f->begin;
        size_t avail = f->end - f->begin;
        size_t window = avail < most ? avail : most;
        size_t n = sid_line_end(s, window);
        if (n < window) {
            f->after_cr = s[n] == '\r';
            s[n] = '\0';
            *line = s;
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
