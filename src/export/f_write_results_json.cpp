// write_results_json: the JSON results document of the solution in m, as pieces of text that
// follow each other: one object with the keys "format", "version", "model", "case", "limit",
// "frame", "modes", "reactions", "nodes", "alignment" in this order, each on a line of its own,
// the elements of the arrays one line each, two blanks a level, ending with a line end. The node objects
// are written into pieces of about a megabyte, each handed to `sink` as soon as it is full, so
// that a writer can stream the document; the other form collects the pieces.
#include "diagnose/diagnose.h"
#include "export/export.h"

void write_results_json(const results_info& info,
                        const model_state& m,
                        const std::function<void(std::string&&)>& sink) {
    std::string s = "{\n  \"format\": \"velmora-results\",\n  \"version\": 1,\n  \"model\": ";
    json_model(&s, info, m);
    s += ",\n  \"case\": ";
    json_case(&s, m.sol_case, info.node_names, "  ");
    s += ",\n  \"limit\": ";
    json_number(&s, info.limit);
    s += ",\n  \"frame\": ";
    json_frame(&s, m);
    s += ",\n  \"modes\": ";
    json_modes(&s, mode_results(m), info.mode_labels, "  ");
    s += ",\n  \"reactions\": ";
    json_reactions(&s, m, info.node_names, "  ");
    s += ",\n  \"nodes\": ";

    const int nodes = m.nodes_a - 1;
    const std::string tail = ",\n  \"alignment\": ";
    if (nodes <= 0) {
        s += "[]" + tail;
        json_alignment(&s, case_alignment(m, m.sol_case));
        s += "\n}\n";
        sink(std::move(s));
        return;
    }
    s += "[\n";
    std::vector<double> weights(static_cast<size_t>(m.modes_a));
    const std::string none;
    const size_t piece = 1u << 20;
    // Room for a node of the usual size past the end of a piece.
    const size_t room = piece + 256 + 6 * 24 * static_cast<size_t>(m.modes_a);
    for (int k = 0; k < nodes; k++) {
        if (s.size() > piece) {
            sink(std::move(s));
            s = std::string();
            s.reserve(room);
        }
        s += "    ";
        json_node(&s, m, k,
                  k < static_cast<int>(info.node_names.size()) ? info.node_names[k] : none,
                  weights.data());
        s += k + 1 < nodes ? ",\n" : "\n";
    }
    s += "  ]" + tail;
    json_alignment(&s, case_alignment(m, m.sol_case));
    s += "\n}\n";
    sink(std::move(s));
}

void write_results_json(const results_info& info,
                        const model_state& m,
                        std::vector<std::string>* out) {
    write_results_json(info, m, [out](std::string&& piece) { out->push_back(std::move(piece)); });
}
