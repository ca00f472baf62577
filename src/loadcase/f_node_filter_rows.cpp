// node_filter_rows: the indices of the node names that contain `text` anywhere, comparing ASCII
// letters without their case (other bytes as they are, so names in any encoding are found by
// their own bytes); every index for an empty text. One pass over the names with a folded copy
// of the text: a hundred thousand names take a few milliseconds.
#include "loadcase/loadcase.h"

#include <algorithm>

static char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool same_folded(char a, char b) {
    return fold(a) == b;
}

std::vector<int> node_filter_rows(const std::vector<std::string>& names, const std::string& text) {
    std::string want(text);
    std::transform(want.begin(), want.end(), want.begin(), fold);
    std::vector<int> rows;
    rows.reserve(names.size());
    for (size_t k = 0; k < names.size(); k++) {
        const std::string& name = names[k];
        if (want.empty() || std::search(name.begin(), name.end(), want.begin(), want.end(),
                                        same_folded) != name.end())
            rows.push_back(static_cast<int>(k));
    }
    return rows;
}
