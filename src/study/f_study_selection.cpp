// study_selection: the modes the body must keep for every case of the study: the union of the
// cases' S_{k*}, in mode order.
#include "study/study.h"

#include <set>

std::vector<int> study_selection(const std::vector<case_result>& results) {
    std::set<int> all;
    for (const case_result& r : results)
        all.insert(r.keep_modes.begin(), r.keep_modes.end());
    return std::vector<int>(all.begin(), all.end());
}
