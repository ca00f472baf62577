// check_nodes: node names must be unique (a load-case file must otherwise name the shared
// ones by index), no two nodes may stand at the same position (within 1e-12 of the diagonal
// of the nodes' bounding box), and every position must be finite. Coincident nodes are found
// on a grid of that cell size, each node compared with the nodes of its 27 neighbouring
// cells. `names` are the file nodes' names in file order.
#include "check/check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

using cell = std::array<int64_t, 3>;

std::string quoted(const std::string& name, int index) {
    return "\"" + name + "\" (index " + std::to_string(index) + ")";
}

} // namespace

check_item check_nodes(const model_state& m, const std::vector<std::string>& names) {
    check_item r{"nodes", CHECK_PASS, ""};
    const int nodes = m.nodes_a - 1;
    auto name = [&](int k) { return k < static_cast<int>(names.size()) ? names[k] : ""; };

    std::map<std::string, int> uses;
    for (int k = 0; k < nodes; k++)
        uses[name(k)]++;
    std::vector<std::string> shared;
    for (const auto& u : uses)
        if (u.second > 1)
            shared.push_back(u.first);

    std::vector<int> finite;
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
    const double size =
        finite.empty() ? 0.0 : std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    const double tol = 1e-12 * size;

    // Pairs of coincident nodes, found through the grid (or all of them when the body has no
    // extent at all).
    std::vector<std::pair<int, int>> same;
    long long same_count = 0;
    auto add = [&](int a, int b) {
        if (same.size() < 4)
            same.push_back({std::min(a, b), std::max(a, b)});
        same_count++;
    };
    if (!(size > 0.0)) {
        for (size_t k = 1; k < finite.size(); k++)
            add(finite[0], finite[k]);
    } else {
        std::vector<std::pair<cell, int>> grid;
        grid.reserve(finite.size());
        for (int k : finite) {
            cell c;
            for (int d = 0; d < 3; d++)
                c[d] = static_cast<int64_t>(std::floor((m.pos_nodes[d][k] - lo[d]) / tol));
            grid.push_back({c, k});
        }
        std::sort(grid.begin(), grid.end());
        for (const auto& g : grid) {
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    for (int dz = -1; dz <= 1; dz++) {
                        const cell c = {g.first[0] + dx, g.first[1] + dy, g.first[2] + dz};
                        auto it = std::lower_bound(grid.begin(), grid.end(), std::make_pair(c, -1));
                        for (; it != grid.end() && it->first == c; ++it) {
                            if (it->second <= g.second)
                                continue; // each pair once, from its lower index
                            const int a = g.second, b = it->second;
                            const double dist = std::hypot(m.pos_nodes[0][a] - m.pos_nodes[0][b],
                                                           m.pos_nodes[1][a] - m.pos_nodes[1][b],
                                                           m.pos_nodes[2][a] - m.pos_nodes[2][b]);
                            if (dist <= tol)
                                add(a, b);
                        }
                    }
        }
        std::sort(same.begin(), same.end());
    }

    const int not_finite = nodes - static_cast<int>(finite.size());
    if (shared.empty()) {
        r.text = std::to_string(nodes) + (nodes == 1 ? " node" : " nodes") + ", names unique";
    } else {
        r.status = CHECK_WARNING;
        r.text = std::to_string(shared.size()) + (shared.size() == 1 ? " name" : " names") +
                 " shared by several nodes (name them by index in a load case):";
        for (size_t k = 0; k < shared.size() && k < 4; k++)
            r.text += std::string(k ? "," : "") + " \"" + shared[k] + "\" (" +
                      std::to_string(uses[shared[k]]) + " nodes)";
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
