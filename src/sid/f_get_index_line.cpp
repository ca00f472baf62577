// get_index_line: reads an index line of the usual shape, "   m0( 2, 5) = 1.5D-03", in one
// pass: the "m0", both indices and the "=" found on the way, then the value as get_float
// reads it. Any line of another shape is left to the general routines (false), so every
// line gives the same indices and value either way. The layouts of the last lines read are
// kept (where their "m0", digits and "=" lie, and how their numbers are written), so that a
// line of a known layout is read from known places, and get_index_lines_at reads runs of such
// lines where they lie in the file's buffer, each checked against its layout's pattern.
#include "sid/sid.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The first character at or after s that is not a blank, eight at a time: reads up to 7 bytes
// behind the line's NUL (which ends the run).
static const char* skip_blanks(const char* s) {
    for (;; s += 8) {
        unsigned long long w;
        std::memcpy(&w, s, sizeof w);
        w ^= 0x2020202020202020ULL; // blanks to 0
        if (w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            return s + (__builtin_ctzll(w) >> 3);
#else
            while (*s == ' ')
                s++;
            return s;
#endif
        }
    }
}

// The digit run after *at, skipping other characters; false at an "=" or the line's end
// before a digit, or beyond 9 digits (an int for certain).
static bool index_at(const char** at, int* value) {
    const char* s = *at;
    while (!is_digit(*s)) {
        if (*s == '=' || *s == '\0')
            return false;
        s++;
    }
    int v = 0, n = 0;
    for (; is_digit(*s); s++, n++)
        if (n < 9) // nine digits always fit an int
            v = v * 10 + (*s - '0');
    if (n > 9)
        return false;
    *value = v;
    *at = s;
    return true;
}

// Bit k of each: byte k of the 64 at s is a blank, a digit, an "=" or a NUL.
struct line_bits {
    unsigned long long blank = 0, digit = 0, stop = 0;
};

// With `line_ends`, LF and CR count as stops too (for a line still in the file's buffer).
static line_bits classify(const char* s, bool line_ends = false) {
    line_bits b;
#if defined(__SSE2__)
    for (int k = 0; k < 4; k++) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
        const __m128i digit =
            _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x50)), _mm_set1_epi8(-118));
        __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('=')),
                                    _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        if (line_ends)
            stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
        auto bits = [k](__m128i m) {
            return static_cast<unsigned long long>(static_cast<unsigned>(_mm_movemask_epi8(m)))
                   << (16 * k);
        };
        b.blank |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
        b.digit |= bits(digit);
        b.stop |= bits(stop);
    }
#else
    for (int k = 0; k < 64; k++) {
        b.blank |= static_cast<unsigned long long>(s[k] == ' ') << k;
        b.digit |= static_cast<unsigned long long>(is_digit(s[k])) << k;
        b.stop |= static_cast<unsigned long long>(s[k] == '=' || s[k] == '\0' ||
                                                  (line_ends && (s[k] == '\n' || s[k] == '\r')))
                  << k;
    }
#endif
    return b;
}

// Bits from .. to (both included, to < 64).
static unsigned long long bit_range(int from, int to) {
    return (to == 63 ? ~0ULL : (2ULL << to) - 1) & ~((1ULL << from) - 1);
}

static int digits_at(const char* line, int from, int to) {
    int v = 0;
    for (int k = from; k < to; k++)
        v = v * 10 + (line[k] - '0');
    return v;
}

// Notes the layout of a line just read the usual way, when it lies within the 64 bytes.
static void learn(sid_line_layout* shape, int m0, int a0, int a1, int b0, int b1, int eq) {
    shape->known = eq < 64;
    shape->pattern_known = false;
    if (!shape->known)
        return;
    shape->m0 = m0;
    shape->a0 = a0;
    shape->a1 = a1;
    shape->b0 = b0;
    shape->b1 = b1;
    shape->eq = eq;
    shape->blank_mask = bit_range(0, m0);
    shape->blank_bits = bit_range(0, m0 - 1);
    shape->digit_mask = bit_range(m0 + 2, b1);
    shape->digit_bits = bit_range(a0, a1 - 1) | bit_range(b0, b1 - 1);
    shape->stop_mask = bit_range(m0 + 2, eq);
    shape->stop_bits = 1ULL << eq;
}

// Whether the line at `line`, of bits `b` (classify), has the layout of `s`: blanks up to "m0",
// the same digit runs with no "=" or NUL (or line end) before them, and the first "=" or NUL
// where its "=" was, an "=" again. The usual walk then finds the same places.
static bool has_layout(const char* line, const line_bits& b, const sid_line_layout& s) {
    return (b.blank & s.blank_mask) == s.blank_bits && (b.digit & s.digit_mask) == s.digit_bits &&
           (b.stop & s.stop_mask) == s.stop_bits && line[s.m0] == 'm' && line[s.m0 + 1] == '0' &&
           line[s.eq] == '=';
}

// The pattern of `line`, a line of both of the shape's layouts (see sid_line_shape).
static void make_pattern(const char* line, sid_line_layout* shape) {
    const sid_number_shape& n = shape->number;
    const int p = shape->eq + 1, end = p + n.end; // below 96: eq < 64, n.end < 32
    for (int k = 0; k < 96; k++) {
        shape->pattern[k] = k < end ? static_cast<unsigned char>(line[k]) : 0;
        shape->slack[k] = k < end ? 0 : 255;
    }
    auto set = [shape](int from, int to, unsigned char slack) {
        for (int k = from; k < to; k++) {
            shape->slack[k] = slack;
            if (slack == 9)
                shape->pattern[k] = '0';
        }
    };
    set(shape->a0, shape->a1, 9);
    set(shape->b0, shape->b1, 9);
    const int f = n.fraction, e = p + 4 + f;
    set(p, p + 1, 255); // blank or sign
    set(p + 1, p + 2, 9);
    set(p + 3, p + 3 + f, 9);
    set(e, e + n.exponent_sign, 255);
    set(e + n.exponent_sign, end, 9);
    shape->pattern_known = true;
    shape->pattern_for = n.learned;
}

// The shape's pattern held for a run of lines: whether a line fits it, up to byte `end` (the
// bytes behind it may be anything).
struct pattern_vectors {
#if defined(__SSE2__)
    // read from the layout itself (it stays in the cache): a copy made for each run cost more
    // than the run's loads
    const unsigned char *pattern, *slack;
    int vectors;
    pattern_vectors(const sid_line_layout& shape, int end)
        : pattern(shape.pattern), slack(shape.slack), vectors((end + 15) / 16) {
    }
    bool fits(const char* line) const {
        __m128i bad = _mm_setzero_si128();
        for (int k = 0; k < vectors; k++) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * k));
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16 * k));
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slack + 16 * k));
            bad = _mm_or_si128(bad, _mm_subs_epu8(_mm_xor_si128(v, p), q));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xFFFF;
    }
#else
    const sid_line_layout& shape;
    int end;
    pattern_vectors(const sid_line_layout& s, int e) : shape(s), end(e) {
    }
    bool fits(const char* line) const {
        unsigned char bad = 0;
        for (int k = 0; k < end; k++) {
            const unsigned x = static_cast<unsigned char>(line[k]) ^ shape.pattern[k];
            bad |= x > shape.slack[k];
        }
        return !bad;
    }
#endif
};

// The test of a line against a pattern is inlined into the loop over the run's lines (the
// compiler leaves it a call of its own otherwise).
#if defined(__GNUC__)
#define SID_INLINE inline __attribute__((always_inline))
#else
#define SID_INLINE inline
#endif

// Whether a line's number sign (at p), the number's first digit, its exponent's sign (at es,
// where the layout writes one) and its line end (at end) are as a layout's lines have them;
// tested without a branch each: the signs change from line to line at random.
static SID_INLINE bool signs_fit(const char* line, int p, int es, int end, bool exponent_sign) {
    const char sign = line[p], e_sign = line[es], last = line[end];
    return ((sign == ' ') | (sign == '-') | (sign == '+')) & (line[p + 1] != '0') &
           (!exponent_sign | (e_sign == '-') | (e_sign == '+')) & ((last == '\n') | (last == '\r'));
}

#if defined(__SSE2__)
// Whether the V vectors at `line` fit a pattern held in registers (its bytes and its slack).
template <int V>
static SID_INLINE bool
fits_vectors(const char* line, const __m128i (&pattern)[V], const __m128i (&slack)[V]) {
    __m128i bad = _mm_setzero_si128();
    for (int k = 0; k < V; k++) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * k));
        bad = _mm_or_si128(bad, _mm_subs_epu8(_mm_xor_si128(v, pattern[k]), slack[k]));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xFFFF;
}
#endif

static bool plain_only = false;

void sid_test_plain(bool on) {
    plain_only = on;
}

bool sid_plain_reading() {
    return plain_only;
}

// Whether a layout's pattern can be used: made for its number layout of now.
static bool has_pattern(const sid_line_layout& l) {
    return l.known && l.number.known && l.pattern_known && l.pattern_for == l.number.learned;
}

// Whether the line at `line` (with 96 bytes left in the data) fits layout `shape`'s pattern and
// ends behind its number. `pattern` is the shape's; the signs are tested without a branch each:
// they change from line to line at random.
static SID_INLINE bool
fits_layout(const char* line, const sid_line_layout& shape, const pattern_vectors& pattern) {
    const int end = shape.eq + 1 + shape.number.end;
    const int p = shape.eq + 1, es = p + 4 + shape.number.fraction;
    return signs_fit(line, p, es, end, shape.number.exponent_sign != 0) && pattern.fits(line);
}

// Whether the lines of layouts a and b differ only where their second index begins ("m0( 1,  9)"
// and "m0( 1, 10)"): their signs, number and line end lie in the same places, so that a run can
// take the lines of both, one loop testing each line against both patterns.
static bool pair_layouts(const sid_line_layout& a, const sid_line_layout& b) {
    return a.m0 == b.m0 && a.a0 == b.a0 && a.a1 == b.a1 && a.b1 == b.b1 && a.eq == b.eq &&
           a.number.fraction == b.number.fraction &&
           a.number.exponent_sign == b.number.exponent_sign && a.number.end == b.number.end;
}

// The lines from s + *at that fit layout `shape`'s pattern (or, with `other`, a layout that
// pair_layouts pairs with it, that of its pattern), as long as `count` stays below `most` and 96
// bytes are left: their indices go to i and j and the places of their "=" to eqs from `count`
// on (the numbers are converted afterwards). Returns the new count; *at moves behind the lines
// taken, and *last_other says whether the last one taken was of `other`. V is the patterns'
// count of 16-byte vectors (with SSE2; 0 without): they are then held in registers for the
// whole run.
template <int V>
static int lines_of_pattern(const char* s,
                            size_t avail,
                            size_t* at_,
                            const sid_line_layout& shape,
                            const sid_line_layout* other,
                            int count,
                            int most,
                            int* i,
                            int* j,
                            const char** eqs,
                            bool* last_other) {
    // the pattern holds all but the number's signs, its first digit and the line end; the
    // places are held in locals: the stores into i and j could otherwise change them
    const int end = shape.eq + 1 + shape.number.end;
    const int a0 = shape.a0, a1 = shape.a1, b0 = shape.b0, b1 = shape.b1, eq = shape.eq;
    const int other_b0 = other ? other->b0 : b0;
    const bool paired = other != nullptr;
    const int p = shape.eq + 1, es = p + 4 + shape.number.fraction;
    const bool exponent_sign = shape.number.exponent_sign != 0;
#if defined(__SSE2__)
    __m128i pattern[V], slack[V], other_pattern[V], other_slack[V];
    for (int k = 0; k < V; k++) {
        pattern[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape.pattern + 16 * k));
        slack[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape.slack + 16 * k));
        const sid_line_layout& o = paired ? *other : shape;
        other_pattern[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.pattern + 16 * k));
        other_slack[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.slack + 16 * k));
    }
#else
    const pattern_vectors pattern(shape, end);
    const pattern_vectors other_pattern(paired ? *other : shape, end);
#endif
    bool in_other = false, taken_other = false;
    size_t at = *at_;
    for (; count < most && avail - at >= 96; count++) {
        const char* line = s + at; // what is read lies within the data
        if (!signs_fit(line, p, es, end, exponent_sign))
            break;
#if defined(__SSE2__)
        in_other = !fits_vectors<V>(line, pattern, slack);
        if (in_other && !(paired && fits_vectors<V>(line, other_pattern, other_slack)))
            break;
#else
        in_other = !pattern.fits(line);
        if (in_other && !(paired && other_pattern.fits(line)))
            break;
#endif
        taken_other = in_other;
        eqs[count] = line + eq;
        i[count] = digits_at(line, a0, a1);
        j[count] = digits_at(line, in_other ? other_b0 : b0, b1);
        at += end + 1;
        at += line[end] == '\r' && s[at] == '\n'; // s[at] lies within the data
    }
    if (at != *at_)
        *last_other = taken_other;
    *at_ = at;
    return count;
}

// lines_of_pattern for the layouts' count of vectors.
static int lines_of_layout(const char* s,
                           size_t avail,
                           size_t* at,
                           const sid_line_layout& shape,
                           const sid_line_layout* other,
                           int count,
                           int most,
                           int* i,
                           int* j,
                           const char** eqs,
                           bool* last_other) {
#if defined(__SSE2__)
    using lines = int (*)(const char*, size_t, size_t*, const sid_line_layout&,
                          const sid_line_layout*, int, int, int*, int*, const char**, bool*);
    // the pattern's bytes up to its line end, below 96
    static const lines by_vectors[6] = {lines_of_pattern<1>, lines_of_pattern<2>,
                                        lines_of_pattern<3>, lines_of_pattern<4>,
                                        lines_of_pattern<5>, lines_of_pattern<6>};
    const int end = shape.eq + 1 + shape.number.end;
    return by_vectors[(end + 15) / 16 - 1](s, avail, at, shape, other, count, most, i, j, eqs,
                                           last_other);
#else
    return lines_of_pattern<0>(s, avail, at, shape, other, count, most, i, j, eqs, last_other);
#endif
}

// Whether two number layouts read their numbers alike (get_values_placed gives the same values
// with either).
static bool same_number_layout(const sid_number_shape& a, const sid_number_shape& b) {
    return a.fraction == b.fraction && a.exponent_sign == b.exponent_sign && a.end == b.end;
}

int get_index_lines_at(const char* s,
                       size_t avail,
                       sid_line_shape& shapes,
                       int most,
                       int* i,
                       int* j,
                       double* value,
                       size_t* length) {
    int count = 0;
    size_t at = 0;
    if (plain_only || !shapes.now().known || !shapes.now().number.known)
        most = 0;
    most = std::min(most, static_cast<int>(SID_RUN));
    if (most > 0 && has_pattern(shapes.now())) {
        // by the patterns of the layouts kept: a line that fits none of them ends the run; the
        // numbers of lines that follow each other with the same number layout are converted
        // together afterwards (index lines change their layout as an index gains a digit, their
        // numbers mostly not)
        const char* eqs[SID_RUN];
        // lines from[g] .. from[g + 1] - 1 have layout[g]; every group but the first has a line
        int from[SID_RUN + 2], layout[SID_RUN + 1]; // (set before they are read)
        int groups = 0;
        for (;;) {
            layout[groups] = shapes.at;
            from[groups] = count;
            // a layout kept that differs from this one only where the second index begins
            int pair = -1;
            for (int r = 0; r < 4 && pair < 0; r++)
                if (r != shapes.at && has_pattern(shapes.all[r]) &&
                    pair_layouts(shapes.now(), shapes.all[r]))
                    pair = r;
            bool last_other = false;
            count = lines_of_layout(s, avail, &at, shapes.now(),
                                    pair >= 0 ? &shapes.all[pair] : nullptr, count, most, i, j,
                                    eqs, &last_other);
            if (last_other)
                shapes.at = pair; // the layout of the last line taken (its number's alike)
            groups++;
            if (count == most || avail - at < 96)
                break;
            int next = -1;
            for (int r = 0; r < 4 && next < 0; r++)
                if (r != shapes.at && has_pattern(shapes.all[r]) &&
                    fits_layout(s + at, shapes.all[r],
                                pattern_vectors(shapes.all[r],
                                                shapes.all[r].eq + 1 + shapes.all[r].number.end)))
                    next = r;
            if (next < 0)
                break;
            shapes.at = next;
        }
        from[groups] = count;
        for (int g = 0; g < groups;) {
            const sid_number_shape& number = shapes.all[layout[g]].number;
            int h = g + 1;
            while (h < groups && same_number_layout(shapes.all[layout[h]].number, number))
                h++;
            get_values_placed(eqs + from[g], from[h] - from[g], number, value + from[g]);
            g = h;
        }
        *length = at;
        return count;
    }
    // without a pattern the lines are checked one by one
    const sid_line_layout& shape = shapes.now();
    const size_t end = static_cast<size_t>(shape.eq) + 1 + static_cast<size_t>(shape.number.end);
    sid_decimal d[SID_RUN];
    for (; count < most && avail - at >= 96; count++) {
        const char* line = s + at; // what is read lies within the data
        if (!has_layout(line, classify(line, true), shape) ||
            (line[end] != '\n' && line[end] != '\r') ||
            !get_decimal_known(line + shape.eq, shape.number, &d[count]))
            break;
        i[count] = digits_at(line, shape.a0, shape.a1);
        j[count] = digits_at(line, shape.b0, shape.b1);
        at += end + 1;
        at += line[end] == '\r' && s[at] == '\n'; // s[at] lies within the data
    }
    for (int k = 0; k < count; k++)
        value[k] = sid_decimal_value(d[k]);
    *length = at;
    return count;
}

// Makes the pattern from `line`, just read with both layouts known, unless it is made already.
static void note_pattern(const char* line, sid_line_layout* shape) {
    if (shape->known && shape->number.known &&
        !(shape->pattern_known && shape->pattern_for == shape->number.learned))
        make_pattern(line, shape);
}

bool get_index_line(const char* line, int* i, int* j, double* value, sid_line_shape* shapes) {
    if (plain_only)
        shapes = nullptr;
    if (shapes && shapes->now().known) {
        const line_bits bits = classify(line); // once for all the layouts tried
        int hit = has_layout(line, bits, shapes->now()) ? shapes->at : -1;
        for (int r = 0; r < 4 && hit < 0; r++)
            if (r != shapes->at && shapes->all[r].known && has_layout(line, bits, shapes->all[r]))
                hit = r;
        if (hit >= 0) {
            shapes->at = hit;
            sid_line_layout& s = shapes->all[hit];
            *i = digits_at(line, s.a0, s.a1);
            *j = digits_at(line, s.b0, s.b1);
            *value = get_float_shaped(line + s.eq, &s.number);
            note_pattern(line, &s);
            return true;
        }
    }
    const char* s = skip_blanks(line);
    // "m0" first after at least one blank: the line's first "m0", and not at its start.
    if (s == line || s[0] != 'm' || s[1] != '0')
        return false;
    const char* m0 = s;
    s += 2;
    int a = 0, b = 0;
    const char* a1 = s;
    if (!index_at(&a1, &a))
        return false;
    const char* b1 = a1;
    if (!index_at(&b1, &b))
        return false;
    s = b1;
    for (;;) { // no "=" came before: this is the line's first
        s = skip_blanks(s);
        if (*s == '=')
            break;
        if (*s++ == '\0')
            return false;
    }
    *i = a;
    *j = b;
    if (shapes) {
        if (shapes->now().known) { // a slot other than the last line's: the oldest layout's
            if (shapes->next == shapes->at)
                shapes->next = (shapes->next + 1) % 4;
            shapes->at = shapes->next;
            shapes->next = (shapes->next + 1) % 4;
        }
        sid_line_layout* shape = &shapes->all[shapes->at];
        // where the digit runs begin: behind the non-digits that index_at skipped
        const char* a0 = a1;
        while (a0 > m0 + 2 && is_digit(a0[-1]))
            a0--;
        const char* b0 = b1;
        while (b0 > a1 && is_digit(b0[-1]))
            b0--;
        learn(shape, static_cast<int>(m0 - line), static_cast<int>(a0 - line),
              static_cast<int>(a1 - line), static_cast<int>(b0 - line), static_cast<int>(b1 - line),
              static_cast<int>(s - line));
        *value = get_float_shaped(s, &shape->number);
        note_pattern(line, shape);
    } else {
        *value = plain_only ? get_float_after(s) : get_float_padded(s);
    }
    return true;
}
