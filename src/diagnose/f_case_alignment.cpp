// case_alignment: the alignment with the modes of a load case as a load-case file holds it:
// its non-zero loads by column (node entries in ascending node order, FX..LZ within a node) and
// its motion as v_acc holds it (accelerations, squares and products of the angular
// velocities).
#include "diagnose/diagnose.h"
#include "loadcase/loadcase.h"

#include <algorithm>

load_alignment case_alignment(const model_state& m, const load_case& lc) {
    std::vector<std::pair<int, double>> loads;
    for (const case_node_entry& e : lc.nodes)
        for (int j = 0; j < 6; j++)
            if (e.load[j] != 0.0 && e.node >= 0 && e.node + 1 < m.nodes_a)
                loads.push_back({6 * e.node + j, e.load[j]});
    std::stable_sort(loads.begin(), loads.end(),
                     [](const std::pair<int, double>& a, const std::pair<int, double>& b) {
                         return a.first < b.first;
                     });
    double acc[12];
    motion_products(lc.motion, acc);
    return load_alignment_of(m, loads, acc);
}
