// node_title: the title of a node as its list row carries it: the row label's text before its
// first ':' (the whole label when it has none), at most its first 20 characters. The node panel
// shows it; the report builds its node fields from it.
#include "loadcase/loadcase.h"

std::string node_title(std::string_view label) {
    size_t end = label.find(':');
    if (end == std::string_view::npos)
        end = label.size();
    if (end > 20)
        end = 20;
    return std::string(label.substr(0, end));
}
