// bench_report: builds in memory a solved model of 8,000 nodes and 100 modes in which every
// mode moves every node in every degree of freedom, with node list rows as the node panel
// writes them, then writes its MPF report to /tmp and prints the time and the rate. Optional
// arguments: nodes, modes, report path.
#include "results/results.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string path = argc > 3 ? argv[3] : "/tmp/velmora-bench-report.MPF";
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    if (nodes < 1 || modes < 1 || !alloc_model_tables()) {
        std::fprintf(stderr, "bench_report: cannot hold the model\n");
        return 1;
    }
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::string> labels(nodes);
    int held = 0;
    for (int k = 0; k < nodes; k++) {
        char row[256];
        std::snprintf(row, sizeof row,
                      "Node %d:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", 1000 + k,
                      u(rng), u(rng), u(rng));
        labels[k] = row;
        if (k % 50 == 0) {
            model.v_constr[k][0] = model.v_constr[k][2] = 1;
            labels[k] += "\033p480l  TX  TZ";
            held += 2;
        }
        if (k % 7 == 0) {
            model.v_force[k][1] = 100.0 * u(rng);
            model.v_force[k][5] = 10.0 * u(rng);
        }
    }
    model.v_sol.assign(static_cast<size_t>(modes + 6 + held), 0.0);
    for (int i = 0; i < modes; i++) {
        model.v_sol[6 + i] = u(rng) * (1.0 + i);
        for (int d = 0; d < 3; d++)
            for (int k = 0; k < nodes; k++) {
                model.phi_nodes[d][i][k] = u(rng) + 1e-3; // never 0
                model.psi_nodes[d][i][k] = u(rng) + 1e-3;
            }
    }
    model.sol_flag = 1;
    model.v_acc[2] = -9.81;
    model.v_acc[6] = 4.0;

    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    std::vector<std::string> text;
    write_mpf(path, "bench.SID_FEM", 0.0, labels, model, &text);
    auto t1 = clock::now();
    std::string error;
    if (!write_report_file(path, text, &error)) {
        std::fprintf(stderr, "bench_report: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    auto t2 = clock::now();
    double format_s = std::chrono::duration<double>(t1 - t0).count();
    double write_s = std::chrono::duration<double>(t2 - t1).count();
    double total_s = format_s + write_s;
    size_t bytes = 0;
    for (const std::string& piece : text)
        bytes += piece.size();
    double mb = static_cast<double>(bytes) / 1e6;
    std::printf("report of %d nodes x %d modes: %.1f MB to %s\n", nodes, modes, mb, path.c_str());
    std::printf("format %.3f s, write %.3f s, total %.3f s: %.0f MB/s\n", format_s, write_s,
                total_s, mb / total_s);
    return 0;
}
