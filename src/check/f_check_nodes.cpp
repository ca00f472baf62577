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
    const double size = finite.empty() ? 0.0 : check_distance(lo, hi);
    const double tol = 1e-12 * size;

    // Pairs of coincident nodes. Nodes at exactly one position are grouped first (a run of L
    // gives L (L - 1) / 2 pairs, counted without visiting them); the groups' positions then go
    // on the grid, where two groups within the tolerance give the product of their sizes.
    // Without an extent to measure by (every node at one point, or a box too large for a
    // double) only exact coincidence counts.
    std::vector<std::pair<std::array<double, 3>, int>> sorted;
    sorted.reserve(finite.size());
    for (int k : finite)
        sorted.push_back({{m.pos_nodes[0][k], m.pos_nodes[1][k], m.pos_nodes[2][k]}, k});
    std::sort(sorted.begin(), sorted.end());
    std::vector<size_t> group_start; // index into `sorted` of each group's first node
    for (size_t i = 0; i < sorted.size(); i++)
        if (i == 0 || sorted[i].first != sorted[i - 1].first)
            group_start.push_back(i);
    group_start.push_back(sorted.size());
    const size_t groups = group_start.size() - 1;

    std::vector<std::pair<int, int>> same; // a few examples, lowest indices first
    long long same_count = 0;
    auto add = [&](size_t ga, size_t gb) { // groups ga and gb (equal: pairs within one group)
        const long long la = static_cast<long long>(group_start[ga + 1] - group_start[ga]);
        const long long lb = static_cast<long long>(group_start[gb + 1] - group_start[gb]);
        same_count += ga == gb ? la * (la - 1) / 2 : la * lb;
        const int a = sorted[group_start[ga]].second;
        const int b = sorted[group_start[gb] + (ga == gb ? 1 : 0)].second;
        if (same.size() < 64)
            same.push_back({std::min(a, b), std::max(a, b)});
    };
    for (size_t g = 0; g < groups; g++)
        if (group_start[g + 1] - group_start[g] > 1)
            add(g, g);
    if (tol > 0.0 && std::isfinite(tol)) {
        std::vector<std::pair<cell, size_t>> grid;
        grid.reserve(groups);
        for (size_t g = 0; g < groups; g++) {
            const std::array<double, 3>& p = sorted[group_start[g]].first;
            cell c;
            for (int d = 0; d < 3; d++)
                c[d] = static_cast<int64_t>(std::floor((p[d] - lo[d]) / tol));
            grid.push_back({c, g});
        }
        std::sort(grid.begin(), grid.end());
        for (const auto& e : grid) {
            const std::array<double, 3>& p = sorted[group_start[e.second]].first;
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    for (int dz = -1; dz <= 1; dz++) {
                        const cell c = {e.first[0] + dx, e.first[1] + dy, e.first[2] + dz};
                        auto it = std::lower_bound(grid.begin(), grid.end(),
                                                   std::make_pair(c, size_t(0)));
                        for (; it != grid.end() && it->first == c; ++it) {
                            if (it->second <= e.second)
                                continue; // each pair of groups once
                            const std::array<double, 3>& q = sorted[group_start[it->second]].first;
                            if (check_distance(p.data(), q.data()) <= tol)
                                add(e.second, it->second);
                        }
                    }
        }
    }
    std::sort(same.begin(), same.end());
    if (same.size() > 4)
        same.resize(4);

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
