// The coincident-node count that takes clusters as a whole against the plain one that compares
// every pair of neighbouring nodes: the same count and the same examples on random bodies with
// exact ties, clusters within the tolerance, lattices at exactly the tolerance, signed zeros,
// far-flung coordinates and tolerances too small to measure by.
#include "check/check.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct body {
    std::vector<double> x, y, z;
    void add(double a, double b, double c) {
        x.push_back(a);
        y.push_back(b);
        z.push_back(c);
    }
};

// Both forms on `b` at `tol` (negative: 1e-12 of the box's diagonal, as the node check takes
// it); returns the count.
long long same_both_ways(const body& b, double tol, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<int> finite;
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t k = 0; k < b.x.size(); k++) {
        const double p[3] = {b.x[k], b.y[k], b.z[k]};
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])))
            continue;
        finite.push_back(static_cast<int>(k));
        for (int d = 0; d < 3; d++) {
            lo[d] = std::fmin(lo[d], p[d]);
            hi[d] = std::fmax(hi[d], p[d]);
        }
    }
    if (tol < 0.0)
        tol = 1e-12 * check_distance(lo, hi);
    const double* const xyz[3] = {b.x.data(), b.y.data(), b.z.data()};
    const node_pairs fast = coincident_nodes(xyz, finite, lo, tol);
    const node_pairs plain = coincident_nodes(xyz, finite, lo, tol, true);
    EXPECT_EQ(fast.count, plain.count);
    EXPECT_EQ(fast.examples, plain.examples);
    EXPECT_LE(fast.examples.size(), 4u);
    return plain.count;
}

} // namespace

TEST(coincident_nodes, clusters_counted_whole_agree_with_every_pair_compared) {
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    for (int round = 0; round < 12; round++) {
        const std::string what = "round " + std::to_string(round);
        const double tol = 1.0;
        body b;
        // Clusters of every spread about the tolerance, some copied exactly, a lattice of
        // half and whole tolerances (distances exactly at it), scattered nodes between.
        const int clusters = 1 + round % 5;
        for (int c = 0; c < clusters; c++) {
            const double cx = 40.0 * u(rng), cy = 40.0 * u(rng), cz = 40.0 * u(rng);
            const double spread = tol * std::pow(10.0, -3.0 + 0.5 * ((round + c) % 8));
            const int n = 50 + pick(rng) % 400;
            for (int k = 0; k < n; k++)
                b.add(cx + spread * u(rng), cy + spread * u(rng), cz + spread * u(rng));
        }
        for (int k = 0; k < 300; k++)
            b.add(0.5 * (pick(rng) % 8), 0.5 * (pick(rng) % 8), round % 2 ? 0.0 : -0.0);
        for (int k = 0; k < 500; k++)
            b.add(40.0 * u(rng), 40.0 * u(rng), 40.0 * u(rng));
        for (int k = 0; k < 200; k++) { // exact copies of earlier nodes
            const size_t from = pick(rng) % b.x.size();
            b.add(b.x[from], b.y[from], b.z[from]);
        }
        b.add(NAN, 0.0, 0.0);
        b.add(0.0, INFINITY, 0.0);
        std::vector<size_t> order(b.x.size()); // the nodes in a random order
        for (size_t k = 0; k < order.size(); k++)
            order[k] = k;
        std::shuffle(order.begin(), order.end(), rng);
        body mixed;
        for (size_t k : order)
            mixed.add(b.x[k], b.y[k], b.z[k]);
        b = mixed;
        const long long pairs = same_both_ways(b, tol, what);
        EXPECT_GT(pairs, 1000) << what; // the clusters were met
    }
}

TEST(coincident_nodes, the_benchmark_bodys_coordinates_and_odd_tolerances_agree) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> e(-20.0, 9.0), sign(-1.0, 1.0);
    body b; // mantissa and exponent drawn apart: most coordinates near 0, a few far out
    auto coordinate = [&] { return (sign(rng) < 0 ? -1.0 : 1.0) * std::pow(10.0, e(rng)); };
    for (int k = 0; k < 20000; k++)
        b.add(coordinate(), coordinate(), coordinate());
    EXPECT_GT(same_both_ways(b, -1.0, "log-uniform"), 100000);

    body tiny; // a tolerance among the subnormal numbers
    for (int k = 0; k < 200; k++)
        tiny.add(1e-310 * (k % 7), 1e-310 * (k % 3), 0.0);
    same_both_ways(tiny, 2e-310, "subnormal");
    same_both_ways(tiny, 0.0, "exact only");
    same_both_ways(tiny, INFINITY, "no measure");

    body huge; // coordinates near the largest double, their box's diagonal still finite
    for (int k = 0; k < 300; k++)
        huge.add((k % 3 - 1) * 5e307, 1e300 * (k % 5) + 1e296 * (k % 7), 0.0);
    same_both_ways(huge, -1.0, "near overflow");
    body over; // coordinates whose differences overflow: a box without a measure
    for (int k = 0; k < 300; k++)
        over.add((k % 3 - 1) * 1.7e308, 1e300 * (k % 5), 0.0);
    same_both_ways(over, -1.0, "overflowing box");
}
