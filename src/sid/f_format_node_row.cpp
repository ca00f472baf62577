// format_node_row: the node list's row of a node, "Node <name>:" and its position's x, y and z
// at the list's tab stops, each number as "%1.6E" prints it. The row is assembled from its
// fixed pieces and format_e6, the same bytes that snprintf gave with that format, without the
// cost of parsing the format and printf's general conversion for each node. The name is cut to
// SID_NAME_LENGTH characters (it may be shorter). Writes at most SID_NODE_ROW_SIZE bytes, the
// NUL included; returns the position of the NUL.
#include "sid/sid.h"

#include <cstring>

char* format_node_row(char* row, const char* name, const double pos[3]) {
    static const char labels[3][11] = {":\033p150lx: ", "\033p260ly: ", "\033p370lz: "};
    std::memcpy(row, "Node ", 5);
    char* out = row + 5;
    const size_t name_length = strnlen(name, SID_NAME_LENGTH);
    std::memcpy(out, name, name_length);
    out += name_length;
    for (int d = 0; d < 3; d++) {
        const size_t length = d == 0 ? 10 : 9;
        std::memcpy(out, labels[d], length);
        out = format_e6(out + length, pos[d]);
    }
    *out = '\0';
    return out;
}
