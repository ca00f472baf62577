// find_key_padded: find_key for a line followed by SID_PAD readable bytes behind its NUL (as the
// lines of the file's buffer are), with the same result: the places where the key's first two
// characters stand are found 16 bytes at a time, and only those are compared further.
#include "sid/sid.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const char* find_key_padded(const char* text, const char* key) {
#if defined(__SSE2__)
    if (!key[0] || !key[1])
        return find_key(text, key);
    const __m128i k0 = _mm_set1_epi8(key[0]), k1 = _mm_set1_epi8(key[1]);
    const __m128i zero = _mm_setzero_si128();
    for (const char* s = text;; s += 16) { // reads up to 16 bytes behind the NUL
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 1));
        const unsigned nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, zero)));
        unsigned at = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(v0, k0), _mm_cmpeq_epi8(v1, k1))));
        if (nul)
            at &= (nul & (0u - nul)) - 1; // only places before the NUL
        for (; at; at &= at - 1) {
            const char* c = s + __builtin_ctz(at);
            size_t i = 2;
            while (key[i] && c[i] == key[i]) // stops at the line's NUL, which no key holds
                i++;
            if (!key[i])
                return c;
        }
        if (nul)
            return nullptr;
    }
#else
    return find_key(text, key);
#endif
}
