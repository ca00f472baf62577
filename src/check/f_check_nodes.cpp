// check_nodes: node names must be unique (a load-case file must otherwise name the shared
// ones by index), no two nodes may stand at the same position (within 1e-12 of the diagonal
// of the nodes' bounding box), and every position must be finite. Coincident nodes are found
// on a grid of that cell size (coincident_nodes). `names` are the file nodes' names in file
// order.
#include "check/check.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::string quoted(const std::string& name, int index) {
    return "\"" + name + "\" (index " + std::to_string(index) + ")";
}

} // namespace

check_item check_nodes(const model_state& m, const std::vector<std::string>& names) {
    check_item r{"nodes", CHECK_PASS, ""};
    const int nodes = m.nodes_a - 1;
    auto name = [&](int k) { return k < static_cast<int>(names.size()) ? names[k] : ""; };

    // The names in order (as a map of them would hold them), each shared one with its count.
    static const std::string no_name;
    std::vector<const std::string*> sorted_names(nodes > 0 ? nodes : 0);
    for (int k = 0; k < nodes; k++)
        sorted_names[k] = k < static_cast<int>(names.size()) ? &names[k] : &no_name;
    std::sort(sorted_names.begin(), sorted_names.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    std::vector<std::pair<const std::string*, int>> shared;
    for (size_t i = 0; i < sorted_names.size();) {
        size_t j = i + 1;
        while (j < sorted_names.size() && *sorted_names[j] == *sorted_names[i])
            j++;
        if (j - i > 1)
            shared.push_back({sorted_names[i], static_cast<int>(j - i)});
        i = j;
    }
    std::vector<const std::string*>().swap(sorted_names);

    std::vector<int> finite;
    finite.reserve(nodes > 0 ? nodes : 0);
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int k = 0; k < nodes; k++) {
        const double p[3] = {m.pos_nodes[0][k], m.pos_nodes[1][k], m.pos_nodes[2][k]};
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])))
            continue;
        finite.push_back(k);
        for (int d = 0; d < 3; d++) {
            lo[d] = std::fmin(lo[d], p[d]);
            hi[d] = std::fmax(hi[d], p[d]);
        }
    }
    const double size = finite.empty() ? 0.0 : check_distance(lo, hi);
    const double tol = 1e-12 * size;

    const double* const xyz[3] = {m.pos_nodes[0].data(), m.pos_nodes[1].data(),
                                  m.pos_nodes[2].data()};
    const int finite_nodes = static_cast<int>(finite.size());
    const node_pairs pairs = coincident_nodes(xyz, std::move(finite), lo, tol);
    const long long same_count = pairs.count;
    const std::vector<std::pair<int, int>>& same = pairs.examples;

    const int not_finite = nodes - finite_nodes;
    if (shared.empty()) {
        r.text = std::to_string(nodes) + (nodes == 1 ? " node" : " nodes") + ", names unique";
    } else {
        r.status = CHECK_WARNING;
        r.text = std::to_string(shared.size()) + (shared.size() == 1 ? " name" : " names") +
                 " shared by several nodes (name them by index in a load case):";
        for (size_t k = 0; k < shared.size() && k < 4; k++)
            r.text += std::string(k ? "," : "") + " \"" + *shared[k].first + "\" (" +
                      std::to_string(shared[k].second) + " nodes)";
        if (shared.size() > 4)
            r.text += ", and " + std::to_string(shared.size() - 4) + " more";
    }
    if (same_count == 0) {
        r.text += "; no two nodes at the same position";
    } else {
        r.status = CHECK_WARNING;
        r.text += "; " + std::to_string(same_count) + (same_count == 1 ? " pair" : " pairs") +
                  " of nodes at the same position:";
        for (size_t k = 0; k < same.size(); k++)
            r.text += std::string(k ? "," : "") + " " + quoted(name(same[k].first), same[k].first) +
                      " and " + quoted(name(same[k].second), same[k].second);
        if (same_count > 4)
            r.text += ", and " + std::to_string(same_count - 4) + " more";
    }
    if (not_finite > 0) {
        r.status = CHECK_WARNING;
        r.text += "; " + std::to_string(not_finite) + (not_finite == 1 ? " node" : " nodes") +
                  " without a finite position";
    }
    return r;
}
