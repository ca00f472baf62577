// bench_export: builds in memory a solved model of 8,000 nodes and 100 modes in which every
// mode moves every node in every degree of freedom (some nodes held), then writes its JSON
// results document and its CSV mode table to /tmp and prints the times. Optional arguments:
// nodes, modes, JSON path. Also prints the peak resident memory of the process.
#include "export/export.h"
#include "results/results.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string path = argc > 3 ? argv[3] : "/tmp/velmora-bench-results.json";
    // Both counts have to be set before alloc_model_tables, which takes no arguments. nodes_a is
    // one more than the number of nodes, so 8000 nodes give 8001, while the loops below fill
    // indexes 0 to 7999.
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    // The counts are tested first, so a zero or negative one never reaches the allocation. Text
    // that is not a number ends here too, since atoi turns it into 0.
    if (nodes < 1 || modes < 1 || !alloc_model_tables()) {
        std::fprintf(stderr, "bench_export: cannot hold the model\n");
        return 1;
    }
    // The fixed seed gives the same body in each run with the same counts, so times can be
    // compared between runs.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    results_info info{"bench.SID_FEM", 1.0, {}, {}};
    int held = 0;
    for (int k = 0; k < nodes; k++) {
        info.node_names.push_back(std::to_string(1000 + k));
        case_node_entry e{};
        e.node = k;
        // Every 50th node holds two degrees of freedom, so 8000 nodes give 160 held nodes and held
        // = 320.
        if (k % 50 == 0) {
            e.hold[0] = e.hold[2] = 1;
            held += 2;
        }
        if (k % 7 == 0) {
            e.load[1] = 100.0 * u(rng);
            e.load[5] = 10.0 * u(rng);
        }
        // One entry serves a node that is both held and loaded, such as k = 350. With 8000 nodes
        // that makes 160 + 1143 - 23 = 1280 entries; the other nodes get none.
        if (k % 50 == 0 || k % 7 == 0)
            model.sol_case.nodes.push_back(e);
    }
    for (int i = 0; i < modes; i++)
        info.mode_labels.push_back(" Eigen Mode " + std::to_string(i + 1));
    // One value per mode, six more, and one per held degree of freedom: 100 + 6 + 320 = 426 for
    // the default body.
    model.v_sol.assign(static_cast<size_t>(modes + 6 + held), 0.0);
    for (double& v : model.v_sol)
        v = u(rng);
    for (int i = 0; i < modes; i++)
        for (int d = 0; d < 3; d++)
            for (int k = 0; k < nodes; k++) {
                model.phi_nodes[d][i][k] = u(rng) + 1e-3; // never 0
                model.psi_nodes[d][i][k] = u(rng) + 1e-3;
            }
    // No solver runs here: the random v_sol stands as the solution, and the flag marks the model
    // as solved before the writers read it.
    model.sol_flag = 1;

    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    std::vector<std::string> text;
    // The document is built fully in memory first, so that formatting (t0 to t1) and disk writing
    // (t1 to t2) are timed apart.
    write_results_json(info, model, &text);
    auto t1 = clock::now();
    std::string error;
    if (!write_report_file(path, text, &error)) {
        std::fprintf(stderr, "bench_export: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    auto t2 = clock::now();
    // The CSV time covers all three steps: gathering the mode results, formatting them and writing
    // the file.
    const std::string csv = write_modes_csv(mode_results(model), info.mode_labels);
    if (!write_report_file(path + ".csv", {csv}, &error)) {
        std::fprintf(stderr, "bench_export: %s.csv: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    auto t3 = clock::now();
    const double format_s = std::chrono::duration<double>(t1 - t0).count();
    const double write_s = std::chrono::duration<double>(t2 - t1).count();
    size_t bytes = 0;
    for (const std::string& piece : text)
        bytes += piece.size();
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("JSON of %d nodes x %d modes: %.1f MB to %s\n", nodes, modes, mb, path.c_str());
    std::printf("format %.3f s, write %.3f s, total %.3f s: %.0f MB/s\n", format_s, write_s,
                format_s + write_s, mb / (format_s + write_s));
    std::printf("CSV of %d modes: %.4f s\n", modes, std::chrono::duration<double>(t3 - t2).count());
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // Eight bytes per double, six components per node and mode: 8 x 100 x 6 x 8000 is 38.4 MB for
    // the default body.
    double shapes = 8.0 * modes * 6.0 * nodes / 1e6;
    std::printf("peak resident %.0f MB (the mode shapes alone: %.0f MB)\n", ru.ru_maxrss / 1024.0,
                shapes);
    return 0;
}
