// append_node_blocks: appends the report's node data to the pieces of a report: for every file
// node in node order (or every node of a range) a block of the node field and the column
// heads, then one line per degree of freedom with the node-data ranking of its modes above
// `limit` (percent). The nodes are split into `parts` runs of consecutive nodes, formatted by
// as many threads into as many pieces (0: as many as the cores the process may use, at most 8,
// and the size of the model make worthwhile); the text is the same for any split. The "%3d"
// and "%5.1f" fields go through the quick formatters.
#include "parallel/parallel.h"
#include "results/results.h"
#include "ui/ui.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

// One node-data entry: "MODE %3d %5.1f%%   ;" for rank 1, with three blanks before it for
// every further rank; built in place and appended at once, printf only for unusual values.
static void append_entry(std::string* s, const rank_row& r) {
    char e[22] = {' ', ' ', ' ', 'M', 'O', 'D', 'E', ' '};
    if (res_put_3d(e + 8, r.mode) && res_put_5_1f(e + 12, r.percent)) {
        e[11] = ' ';
        e[17] = '%';
        e[18] = e[19] = e[20] = ' ';
        e[21] = ';';
        if (r.rank == 1)
            s->append(e + 3, 19);
        else
            s->append(e, 22);
        return;
    }
    AppendPrintf(s, r.rank == 1 ? "MODE %3d %5.1f%%   ;" : "   MODE %3d %5.1f%%   ;", r.mode,
                 r.percent);
}

// The blocks of nodes k0 .. k1-1, `heads` being the column heads line after the node field.
static void blocks(std::string* s,
                   const node_labels& labels,
                   double limit,
                   const model_state& m,
                   const std::string& heads,
                   int k0,
                   int k1) {
    static const char* const headings[6] = {
        "\nWITH RESPECT TO TRANSLATIONS x:   ", "\nWITH RESPECT TO TRANSLATIONS y:   ",
        "\nWITH RESPECT TO TRANSLATIONS z:   ", "\nWITH RESPECT TO ROTATIONS x:      ",
        "\nWITH RESPECT TO ROTATIONS y:      ", "\nWITH RESPECT TO ROTATIONS z:      "};
    // The weights of a run of nodes at a time (a cache line of each shape row).
    const int run = 16;
    std::vector<double> x(static_cast<size_t>(6 * run) * m.modes_a), totals(6 * run);
    rank_work work;
    std::vector<rank_row> rows;
    work.reserve(m.modes_a);
    rows.reserve(m.modes_a);
    for (int first = k0; first < k1; first += run) {
        const int count = std::min(run, k1 - first);
        node_run_weights(m, first, count, x.data(), totals.data());
        for (int g = 0; g < count; g++) {
            *s += "\n";
            res_append_node_field(s, labels, first + g, 31);
            *s += heads;
            for (int d = 0; d < 6; d++) {
                *s += headings[d];
                const double total = totals[6 * g + d];
                if (!(total > 0.0))
                    continue;
                rank_modes(x.data() + static_cast<size_t>(6 * g + d) * m.modes_a, m.modes_a, total,
                           RANK_REPORT_NODE, limit, &work, &rows);
                for (const rank_row& r : rows)
                    append_entry(s, r);
            }
            *s += "\n";
        }
    }
}

void append_node_blocks(std::vector<std::string>* pieces,
                        const node_labels& labels,
                        double limit,
                        const model_state& m,
                        int parts) {
    append_node_blocks(pieces, labels, limit, m, parts, 0, m.nodes_a - 1);
}

void append_node_blocks(std::vector<std::string>* pieces,
                        const node_labels& labels,
                        double limit,
                        const model_state& m,
                        int parts,
                        int first_node,
                        int end_node) {
    std::string heads;
    for (int r = 1; r <= m.modes_a; r++) {
        heads += "   NR. ";
        res_append_3d(&heads, r);
        heads += "            ";
    }
    const int nodes = end_node - first_node;
    if (nodes <= 0)
        return;
    if (parts <= 0) {
        // A thread is worth its start only for some hundred thousand entries of work.
        const long cells = static_cast<long>(nodes) * m.modes_a;
        parts = std::min(thread_count(), 8);
        parts = static_cast<int>(std::min<long>(parts, cells / 20000));
    }
    parts = std::max(1, std::min(parts, nodes));
    // Room for a block of the usual size: field and heads, six headings, every mode listed.
    const size_t per_node = 40 + heads.size() + 6 * (40 + 22 * static_cast<size_t>(m.modes_a));
    const size_t first = pieces->size();
    pieces->resize(first + parts);
    std::vector<int> done(parts, 0), out_of_memory(parts, 0);
    auto run = [&](int p) {
        try {
            const int k0 = first_node + static_cast<int>(static_cast<long>(nodes) * p / parts);
            const int k1 =
                first_node + static_cast<int>(static_cast<long>(nodes) * (p + 1) / parts);
            std::string& text = (*pieces)[first + p];
            text.reserve(per_node * static_cast<size_t>(k1 - k0) + 64);
            blocks(&text, labels, limit, m, heads, k0, k1);
            done[p] = 1;
        } catch (const std::bad_alloc&) {
            out_of_memory[p] = 1;
        }
    };
    std::vector<std::thread> threads;
    for (int p = 1; p < parts; p++) {
        try {
            threads.emplace_back(run, p);
        } catch (const std::system_error&) {
            break; // no more threads: the rest is formatted here
        }
    }
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (int p = 0; p < parts; p++) {
        if (!done[p] && !out_of_memory[p])
            run(p);
        if (out_of_memory[p])
            throw std::bad_alloc();
    }
}
