// write_results_json: the JSON results document of the solution in m, as pieces of text that
// follow each other: one object with the keys "format", "version", "model", "case", "limit",
// "frame", "modes", "reactions", "nodes", "alignment" in this order, each on a line of its
// own, the elements of the arrays one line each, two blanks a level, ending with a line end. The
// node objects are made in rounds of about a megabyte on the machine's cores, and the pieces of a
// round handed to `sink` in order as soon as it is made, so that a writer can stream the
// document; the other form collects the pieces.
#include "diagnose/diagnose.h"
#include "export/export.h"
#include "parallel/parallel.h"

#include <algorithm>
#include <exception>
#include <new>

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
    sink(std::move(s));
    s = std::string();
    // The node objects are made on the machine's cores, a round of consecutive runs of nodes at
    // a time (one run a task, each into its own piece), and handed over in node order: the
    // text is the same for any number of threads. A round holds about 2 MB of text; while the
    // threads make one round, the first task hands the round before it over.
    const size_t per_node = 256 + 6 * 24 * static_cast<size_t>(m.modes_a);
    const int threads = std::max(1, std::min(thread_count(), nodes));
    const int per_round = threads == 1 ? 1 : 4 * threads;
    const size_t round_bytes = 2u << 20;
    const int run = static_cast<int>(std::max<size_t>(
        1, std::min<size_t>(nodes, round_bytes / per_round / per_node)));
    std::vector<std::string> pieces(static_cast<size_t>(per_round)), made;
    std::vector<std::vector<double>> weights(static_cast<size_t>(threads),
                                             std::vector<double>(m.modes_a));
    std::vector<char> out_of_memory(static_cast<size_t>(per_round));
    std::exception_ptr sink_failed;
    const auto hand_over = [&]() {
        try {
            for (std::string& piece : made)
                sink(std::move(piece));
        } catch (...) {
            sink_failed = std::current_exception();
        }
        made.clear();
    };
    const std::string none;
    for (int first = 0; first < nodes; first += run * per_round) {
        const int tasks = std::min(per_round, (nodes - first + run - 1) / run);
        const int handing = made.empty() ? 0 : 1;
        parallel_for(tasks + handing, threads, [&](int task, int worker) {
            if (task < handing) {
                hand_over();
                return;
            }
            const int t = task - handing;
            std::string& text = pieces[t];
            try {
                text.clear();
                const int k0 = first + t * run, k1 = std::min(nodes, k0 + run);
                text.reserve(per_node * static_cast<size_t>(k1 - k0));
                for (int k = k0; k < k1; k++) {
                    text += "    ";
                    json_node(&text, m, k,
                              k < static_cast<int>(info.node_names.size()) ? info.node_names[k]
                                                                           : none,
                              weights[worker].data());
                    text += k + 1 < nodes ? ",\n" : "\n";
                }
            } catch (const std::bad_alloc&) {
                out_of_memory[t] = 1;
            }
        });
        if (sink_failed)
            std::rethrow_exception(sink_failed);
        for (int t = 0; t < tasks; t++)
            if (out_of_memory[t])
                throw std::bad_alloc();
        for (int t = 0; t < tasks; t++) {
            made.push_back(std::move(pieces[t]));
            pieces[t] = std::string();
        }
    }
    hand_over();
    if (sink_failed)
        std::rethrow_exception(sink_failed);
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
