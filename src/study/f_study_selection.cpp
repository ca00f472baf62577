// study_selection: the modes the body must keep for every case of the study: the union of the
// cases' S_{k*} and, when given, of the modes kept by frequency, in mode order.
#include "study/study.h"

#include <set>

std::vector<int> study_selection(const std::vector<case_result>& results,
                                 const std::vector<int>* also) {
    std::set<int> all;
    if (also)
        all.insert(also->begin(), also->end());
    for (const case_result& r : results)
        all.insert(r.keep_modes.begin(), r.keep_modes.end());
    return std::vector<int>(all.begin(), all.end());
}
