// find_key: the first occurrence of `key` in the line `text`, as strstr finds it, or nullptr.
// Keys are a few characters: each candidate start is found by strchr and checked in place.
#include "sid/sid.h"

#include <cstring>

const char* find_key(const char* text, const char* key) {
    for (const char* s = std::strchr(text, key[0]); s; s = std::strchr(s + 1, key[0])) {
        size_t i = 1;
        while (key[i] && s[i] == key[i]) // stops at the line's NUL, which no key holds
            i++;
        if (!key[i])
            return s;
    }
    return nullptr;
}
