// bench_check: the model check of a body of 8,000 nodes and 500 modes (arguments: nodes,
// modes) in which every mode moves every node, with a diagonal Ke: prints the time of the
// MAC (the Gram matrix of the translational shapes and the pairs), of the eigenvalues of a
// coupled Ke, and of the node check, in seconds.
#include "check/check.h"

#include <chrono>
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
    return lambda.empty() ? 1 : 0;
}
