// get_nodename: replaces the text of a "new node" line by the node's name: the text after the
// line's first "=", without the spaces right after it, cut to SID_NAME_LENGTH characters. A
// line without "=" names no node: the name is then empty. No result.
#include "sid/sid.h"

#include <cstring>

void get_nodename(char* line) {
    char* eq = std::strchr(line, '=');
    if (!eq) {
        line[0] = '\0';
        return;
    }
    char* s = eq + 1;
    while (*s == ' ')
        s++;
    size_t n = std::strlen(s);
    if (n > SID_NAME_LENGTH)
        n = SID_NAME_LENGTH;
    std::memmove(line, s, n);
    line[n] = '\0';
}
