// coincident_nodes: the pairs of nodes that stand at the same position, from the nodes'
// coordinates `xyz[0..2]` at the indices `finite` (every coordinate finite; lo = their least
// coordinates), within `tol` (0 or not finite: exact coincidence only).
//
// Two nodes coincide when they stand at exactly one position, or when their cells of a grid of
// cell size `tol` are neighbours (or one cell) and check_distance of the two is at most `tol`.
// Nodes at exactly one position form a group (a group of L gives L (L - 1) / 2 pairs); two
// groups that coincide give the product of their sizes. The examples are the first 64 pairs met
// in this order: the groups in position order, then the groups' cells in grid order, each
// group's neighbour cells in turn; of these the four lowest (each pair lower index first) are
// kept.
//
// The count comes from each cell and each of its neighbours after it, compared as a whole
// where the boxes of their groups decide it (all pairs within the tolerance, or none) and split
// where they do not, so a cluster of many nodes within the tolerance costs no
// comparison of every pair. `pairwise` compares every pair of neighbouring groups instead
// (and collects its examples from that walk): the plain form, which the fast one must match.
#include "check/check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using cell = std::array<int64_t, 3>;

struct node_point { // a node; after grouping: a group, `k` its lowest node and `w` its size
    std::array<double, 3> p;
    int k;
    int w;
};

struct grid_entry { // a group on the grid: its cell, its lowest node and its size
    cell c;
    int k;
    int w;
};

// A group, first by its position (grouping), then on the grid in the same place: the two are
// never held at once.
union group_slot {
    node_point point;
    grid_entry entry;
};

bool same_cell(const cell& a, const cell& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool cell_less(const cell& a, const cell& b) {
    for (int d = 0; d < 3; d++)
        if (a[d] != b[d])
            return a[d] < b[d];
    return false;
}

// Relative margin of the box tests: far above the few rounding errors of a distance, far
// below anything that makes a box test decide what its pairs would not.
constexpr double MARGIN = 1e-9;
// Below this tolerance the distances may be subnormal, where their rounding is not relative:
// every pair is compared.
constexpr double SMALLEST_TOL = 1e-290;

struct box {
    double lo[3], hi[3];
    long long w = 0;  // total weight
    long long ww = 0; // sum of the squared weights
};

box box_of(const node_point* a, size_t n) {
    box b;
    for (int d = 0; d < 3; d++) {
        b.lo[d] = INFINITY;
        b.hi[d] = -INFINITY;
    }
    for (size_t i = 0; i < n; i++) {
        for (int d = 0; d < 3; d++) { // finite coordinates: no NaN to mind
            const double v = a[i].p[d];
            b.lo[d] = v < b.lo[d] ? v : b.lo[d];
            b.hi[d] = v > b.hi[d] ? v : b.hi[d];
        }
        b.w += a[i].w;
        b.ww += static_cast<long long>(a[i].w) * a[i].w;
    }
    return b;
}

// 1: every pair of a point of `a` and one of `b` lies within tol as check_distance measures
// it; -1: none does; 0: undecided. Each coordinate difference of two points is at most the
// difference of the far box ends and at least the gap between the boxes, rounded the same way.
int decide(const box& a, const box& b, double tol) {
    double far[3], gap[3];
    bool far_finite = true;
    for (int d = 0; d < 3; d++) {
        // No NaN here: the ends are finite, a difference at most overflows.
        const double f1 = a.hi[d] - b.lo[d], f2 = b.hi[d] - a.lo[d];
        const double g1 = b.lo[d] - a.hi[d], g2 = a.lo[d] - b.hi[d];
        far[d] = f1 > f2 ? f1 : f2;
        gap[d] = g1 > g2 ? g1 : g2;
        gap[d] = gap[d] > 0.0 ? gap[d] : 0.0;
        if (std::isinf(gap[d]))
            return -1;
        far_finite = far_finite && std::isfinite(far[d]);
    }
    if (std::hypot(gap[0], gap[1], gap[2]) * (1.0 - MARGIN) > tol)
        return -1;
    if (far_finite && std::hypot(far[0], far[1], far[2]) * (1.0 + MARGIN) < tol)
        return 1;
    return 0;
}

bool within(const node_point& a, const node_point& b, double tol) {
    return check_distance(a.p.data(), b.p.data()) <= tol;
}

// Splits [a, a + n) across the middle of the box's longest side (where that leaves a side empty,
// at the median along it); returns the first part's size. The middle, not the median: a cluster
// with a few far points around it is cut from them at once, and its own box soon decides.
size_t split(node_point* a, size_t n, const box& b) {
    int axis = 0;
    for (int d = 1; d < 3; d++)
        if (b.hi[d] - b.lo[d] > b.hi[axis] - b.lo[axis])
            axis = d;
    const double middle = b.lo[axis] + 0.5 * (b.hi[axis] - b.lo[axis]);
    const size_t cut = static_cast<size_t>(
        std::partition(a, a + n,
                       [axis, middle](const node_point& x) { return x.p[axis] < middle; }) -
        a);
    if (cut > 0 && cut < n)
        return cut;
    const size_t half = n / 2;
    std::nth_element(a, a + half, a + n, [axis](const node_point& x, const node_point& y) {
        return x.p[axis] < y.p[axis];
    });
    return half;
}

long long cross_pairs(
    node_point* a, size_t na, const box& ba, node_point* b, size_t nb, const box& bb, double tol) {
    const int d = decide(ba, bb, tol);
    if (d != 0)
        return d > 0 ? ba.w * bb.w : 0;
    if (na * nb <= 64) {
        long long count = 0;
        for (size_t i = 0; i < na; i++)
            for (size_t j = 0; j < nb; j++)
                if (within(a[i], b[j], tol))
                    count += static_cast<long long>(a[i].w) * b[j].w;
        return count;
    }
    if (na >= nb) {
        const size_t h = split(a, na, ba);
        return cross_pairs(a, h, box_of(a, h), b, nb, bb, tol) +
               cross_pairs(a + h, na - h, box_of(a + h, na - h), b, nb, bb, tol);
    }
    const size_t h = split(b, nb, bb);
    return cross_pairs(a, na, ba, b, h, box_of(b, h), tol) +
           cross_pairs(a, na, ba, b + h, nb - h, box_of(b + h, nb - h), tol);
}

long long self_pairs(node_point* a, size_t n, const box& b, double tol) {
    if (n < 2)
        return 0;
    if (decide(b, b, tol) > 0)
        return (b.w * b.w - b.ww) / 2;
    if (n <= 8) {
        long long count = 0;
        for (size_t i = 0; i < n; i++)
            for (size_t j = i + 1; j < n; j++)
                if (within(a[i], a[j], tol))
                    count += static_cast<long long>(a[i].w) * a[j].w;
        return count;
    }
    const size_t h = split(a, n, b);
    const box b1 = box_of(a, h), b2 = box_of(a + h, n - h);
    return self_pairs(a, h, b1, tol) + self_pairs(a + h, n - h, b2, tol) +
           cross_pairs(a, h, b1, a + h, n - h, b2, tol);
}

} // namespace

node_pairs coincident_nodes(const double* const xyz[3],
                            std::vector<int> finite,
                            const double lo[3],
                            double tol,
                            bool pairwise) {
    node_pairs r;
    std::vector<std::pair<int, int>> same; // the first 64 examples
    auto example = [&](int a, int b) {
        if (same.size() < 64)
            same.push_back({std::min(a, b), std::max(a, b)});
    };

    // Groups of nodes at exactly one position, in position order.
    std::vector<group_slot> groups;
    groups.reserve(finite.size());
    for (int k : finite)
        groups.push_back(group_slot{{{xyz[0][k], xyz[1][k], xyz[2][k]}, k, 1}});
    std::vector<int>().swap(finite);
    std::sort(groups.begin(), groups.end(), [](const group_slot& a, const group_slot& b) {
        return a.point.p != b.point.p ? a.point.p < b.point.p : a.point.k < b.point.k;
    });
    size_t out = 0;
    for (size_t i = 0; i < groups.size();) {
        size_t j = i + 1;
        while (j < groups.size() && groups[j].point.p == groups[i].point.p)
            j++;
        const long long l = static_cast<long long>(j - i);
        if (l > 1) {
            r.count += l * (l - 1) / 2;
            example(groups[i].point.k, groups[i + 1].point.k);
        }
        groups[out].point = groups[i].point;
        groups[out].point.w = static_cast<int>(l);
        out++;
        i = j;
    }
    groups.resize(out);

    if (tol > 0.0 && std::isfinite(tol)) {
        // Each group takes its cell in its place; its position is read from the rows again.
        for (group_slot& g : groups) {
            const node_point at = g.point;
            cell c;
            for (int d = 0; d < 3; d++)
                c[d] = static_cast<int64_t>(std::floor((at.p[d] - lo[d]) / tol));
            g.entry = grid_entry{c, at.k, at.w};
        }
        const auto point_of = [&](const grid_entry& e) {
            return node_point{{xyz[0][e.k], xyz[1][e.k], xyz[2][e.k]}, e.k, e.w};
        };
        // Grid order: by cell, within a cell by position (the groups' order before).
        std::sort(groups.begin(), groups.end(), [&](const group_slot& a, const group_slot& b) {
            if (!same_cell(a.entry.c, b.entry.c))
                return cell_less(a.entry.c, b.entry.c);
            return point_of(a.entry).p < point_of(b.entry).p;
        });
        auto first_at = [&](const cell& c) {
            return std::lower_bound(
                groups.begin(), groups.end(), c,
                [](const group_slot& g, const cell& at) { return cell_less(g.entry.c, at); });
        };

        // The walk over each group's neighbour cells: every pair of neighbouring groups once.
        // Without `pairwise` it only collects the examples, and stops at the 64th.
        const bool walk_all = pairwise || tol < SMALLEST_TOL;
        for (const group_slot& g : groups) {
            if (!walk_all && same.size() >= 64)
                break;
            const grid_entry& e = g.entry;
            const node_point p = point_of(e);
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++) {
                    // The cells (dx, dy, -1), (dx, dy, 0), (dx, dy, 1) lie together in grid
                    // order, each cell's groups in their order: one search for the three.
                    const int64_t x = e.c[0] + dx, y = e.c[1] + dy, z_last = e.c[2] + 1;
                    for (auto it = first_at({x, y, e.c[2] - 1});
                         it != groups.end() && it->entry.c[0] == x && it->entry.c[1] == y &&
                         it->entry.c[2] <= z_last;
                         ++it) {
                        const node_point q = point_of(it->entry);
                        if (!(p.p < q.p))
                            continue; // each pair of groups once
                        if (!within(p, q, tol))
                            continue;
                        if (walk_all)
                            r.count += static_cast<long long>(p.w) * q.w;
                        example(p.k, q.k);
                    }
                }
        }

        // The count, cell by cell: the pairs within each cell, then those with each
        // neighbour cell that comes after it in grid order.
        if (!walk_all) {
            // Copies of a cell's groups, made room for at their exact size: a dense cell holds
            // many, and growing by doubling would hold the old copy beside the new.
            std::vector<node_point> a, b;
            const auto room = [](std::vector<node_point>& v, size_t n) {
                v.clear();
                if (v.capacity() < n) {
                    std::vector<node_point>().swap(v);
                    v.reserve(n);
                }
            };
            for (size_t i = 0; i < groups.size();) {
                const cell c0 = groups[i].entry.c;
                size_t j = i + 1;
                while (j < groups.size() && same_cell(groups[j].entry.c, c0))
                    j++;
                room(a, j - i);
                for (size_t t = i; t < j; t++)
                    a.push_back(point_of(groups[t].entry));
                const box ba = box_of(a.data(), a.size());
                r.count += self_pairs(a.data(), a.size(), ba, tol);
                for (int dx = 0; dx <= 1; dx++)
                    for (int dy = dx ? -1 : 0; dy <= 1; dy++) {
                        // Cells (c0 + dx, c0 + dy, c0 + dz) for dz -1 .. 1 lie together in
                        // grid order; of (0, 0, dz) only dz = 1 comes after c0.
                        const int dz0 = dx == 0 && dy == 0 ? 1 : -1;
                        const cell from = {c0[0] + dx, c0[1] + dy, c0[2] + dz0};
                        auto it = dx == 0 && dy == 0 ? groups.begin() + j : first_at(from);
                        while (it != groups.end() && it->entry.c[0] == from[0] &&
                               it->entry.c[1] == from[1] && it->entry.c[2] <= c0[2] + 1) {
                            if (it->entry.c[2] < from[2]) {
                                ++it;
                                continue;
                            }
                            const cell c1 = it->entry.c;
                            auto end = it;
                            while (end != groups.end() && same_cell(end->entry.c, c1))
                                ++end;
                            room(b, static_cast<size_t>(end - it));
                            for (; it != end; ++it)
                                b.push_back(point_of(it->entry));
                            r.count += cross_pairs(a.data(), a.size(), ba, b.data(), b.size(),
                                                   box_of(b.data(), b.size()), tol);
                        }
                    }
                i = j;
            }
        }
    }
    std::sort(same.begin(), same.end());
    if (same.size() > 4)
        same.resize(4);
    r.examples = std::move(same);
    return r;
}
