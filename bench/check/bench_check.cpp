// bench_check: the model check of a body of 8,000 nodes and 500 modes (arguments: nodes,
// modes) in which every mode moves every node, with a diagonal Ke: prints the time of the
// MAC (the Gram matrix of the translational shapes and the pairs), of the eigenvalues of a
// coupled Ke, and of the node check, in seconds; then the coincident-node count of clustered
// bodies of 20,000 nodes (beside the plain count that compares every pair) and of 10^6 nodes.
#include "check/check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 500;
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    if (nodes < 1 || modes < 1 || !alloc_model_tables()) {
        std::fprintf(stderr, "bench_check: cannot hold the model\n");
        return 1;
    }
    std::mt19937_64 rng(16);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int d = 0; d < 3; d++)
        for (int k = 0; k < nodes; k++) {
            model.pos_nodes[d][k] = 10.0 * u(rng);
            for (int m = 0; m < modes; m++)
                model.phi_nodes[d][m][k] = u(rng);
        }
    for (int m = 0; m < modes; m++)
        model.m_ke[m][m] = 1.0 + m;

    std::vector<mac_pair> pairs;
    auto t0 = std::chrono::steady_clock::now();
    check_item mac = check_mac(model, &pairs);
    const double t_mac = seconds_since(t0);
    std::printf("MAC of %d nodes x %d modes: %.3f s (%zu pairs above 0.9; %s)\n", nodes, modes,
                t_mac, pairs.size(), mac.text.c_str());

    for (int a = 0; a < modes; a++)
        for (int b = 0; b < a; b++)
            model.m_ke[a][b] = model.m_ke[b][a] = 0.01 * u(rng);
    t0 = std::chrono::steady_clock::now();
    std::vector<double> lambda = ke_eigenvalues(model);
    std::printf("eigenvalues of a coupled Ke of %d modes: %.3f s\n", modes, seconds_since(t0));

    std::vector<std::string> names(nodes);
    for (int k = 0; k < nodes; k++)
        names[k] = std::to_string(k + 1);
    t0 = std::chrono::steady_clock::now();
    check_item n = check_nodes(model, names);
    std::printf("node check of %d nodes: %.3f s (%s)\n", nodes, seconds_since(t0), n.text.c_str());
    free_memory();

    // Coincident nodes in clusters: coordinates of random sign, mantissa and exponent from
    // 1e-20 to 1e9, so that most nodes crowd within the tolerance of the origin's axes (the
    // plain count compares every pair of them: shown up to 20,000 nodes).
    std::uniform_real_distribution<double> e(-20.0, 9.0);
    for (int n : {20000, 1000000}) {
        std::vector<double> xyz_rows[3];
        for (auto& row : xyz_rows)
            for (int k = 0; k < n; k++)
                row.push_back((u(rng) < 0 ? -1.0 : 1.0) * (1.0 + 0.1 * u(rng)) *
                              std::pow(10.0, e(rng)));
        std::vector<int> finite(n);
        double lo[3], hi[3];
        for (int d = 0; d < 3; d++) {
            lo[d] = *std::min_element(xyz_rows[d].begin(), xyz_rows[d].end());
            hi[d] = *std::max_element(xyz_rows[d].begin(), xyz_rows[d].end());
        }
        for (int k = 0; k < n; k++)
            finite[k] = k;
        const double tol = 1e-12 * check_distance(lo, hi);
        const double* const xyz[3] = {xyz_rows[0].data(), xyz_rows[1].data(), xyz_rows[2].data()};
        t0 = std::chrono::steady_clock::now();
        const node_pairs fast = coincident_nodes(xyz, finite, lo, tol);
        const double t_fast = seconds_since(t0);
        std::printf("coincident nodes of %d clustered nodes: %.3f s (%lld pairs)", n, t_fast,
                    fast.count);
        if (n <= 20000) {
            t0 = std::chrono::steady_clock::now();
            const node_pairs plain = coincident_nodes(xyz, finite, lo, tol, true);
            std::printf("; every pair compared: %.3f s (%s)", seconds_since(t0),
                        plain.count == fast.count && plain.examples == fast.examples ? "the same"
                                                                                     : "DIFFERENT");
        }
        std::printf("\n");
    }
    return lambda.empty() ? 1 : 0;
}
