// overwritten_input: the name of the first input file that writing `output` would destroy,
// compared by identity (so "./case.json" and "case.json", a link or a hard link are caught),
// or "" when the output is none of them.
#include "files/files.h"

std::string overwritten_input(const std::string& output,
                              const std::vector<std::pair<std::string, std::string>>& inputs) {
    for (const auto& input : inputs)
        if (!input.second.empty() && same_file(output, input.second))
            return input.first;
    return std::string();
}
