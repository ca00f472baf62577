// keep_list_text: mode numbers as the batch command prints them, separated by blanks.
#include "reduce/reduce.h"

std::string keep_list_text(const std::vector<int>& modes) {
    std::string s;
    for (int m : modes)
        s += (s.empty() ? "" : " ") + std::to_string(m);
    return s;
}
