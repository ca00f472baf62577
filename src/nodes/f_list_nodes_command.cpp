// list_nodes_command: velmora-report --list-nodes, run after the model has been loaded: the
// node table as CSV on stdout and, when `json_path` is not empty, as JSON there (through the
// report's file replacement; "-" writes the JSON to stdout in place of the CSV). Returns the
// exit status: 0, or 5 when the JSON file could not be written (the reason on stderr). Both
// are written while they are made, never held whole.
#include "nodes/nodes.h"
#include "results/results.h"

#include <cstdio>

static void to_stdout(const std::string& piece) {
    std::fwrite(piece.data(), 1, piece.size(), stdout);
}

int list_nodes_command(const std::string& json_path) {
    if (json_path == "-") {
        node_table_json(model, to_stdout);
        std::fflush(stdout);
        return 0;
    }
    node_table_csv(model, to_stdout);
    std::fflush(stdout);
    if (json_path.empty())
        return 0;
    std::string error;
    if (!write_report_file(
            json_path, [](const report_sink& put) { node_table_json(model, put); }, &error)) {
        std::fprintf(stderr, "VELMORA: ERROR: %s: %s\n", json_path.c_str(), error.c_str());
        return 5;
    }
    return 0;
}
