// write_mpf: the whole MPF report as text, in consecutive pieces handed over as they are made:
// the header (report path, SID file, counts, limit, reference-frame motion), the held degrees
// of freedom, the loads, the ranking of the weighing coefficients, then one block per file node
// with the ranking in each degree of freedom above the limit, made in runs of nodes. Lines end
// in "\n"; the text ends with "NODE DATA END" and no line end.
#include "results/results.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>

static void append_header(std::string* s,
                          const std::string& path,
                          const std::string& sid_file,
                          double limit,
                          const model_state& m) {
    *s += "DATAFILE: ";
    *s += path;
    *s += "\n\n\nSID FILE: ";
    *s += sid_file;
    AppendPrintf(s, "\n\n\nNUMBER OF NODES: %d\n\n\nNUMBER OF MODES: %d", m.nodes_a - 1, m.modes_a);
    AppendPrintf(s, "\n\n\nSELECTED LIMIT: %.1f %%", limit);
    const double* a = m.v_acc;
    AppendPrintf(s,
                 "\n\n\nACCELERATIONS OF REFERENCE FRAME:\nddX: %.2f\t\tddALPHA: %.2f\t\tdALPHA: "
                 "%.2f\nddY: %.2f\t\tddBETA:  %.2f\t\tdBETA:  %.2f\nddZ: %.2f\t\tddGAMMA: "
                 "%.2f\t\tdGAMMA: %.2f",
                 a[0], a[3], std::sqrt(a[6]), a[1], a[4], std::sqrt(a[7]), a[2], a[5],
                 std::sqrt(a[8]));
}

static void
append_load_case(std::string* s, const node_labels& labels, const model_state& m) {
    static const char* const held[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    static const char* const loads[6] = {"FX=", "FY=", "FZ=", "LX=", "LY=", "LZ="};
    *s += "\n\n\nCONSTRAINTS:\n";
    for (int k = 0; k <= m.nodes_a - 2; k++) {
        bool first = true;
        for (int d = 0; d < 6; d++) {
            if (m.v_constr[k][d] != 1)
                continue;
            if (first)
                res_append_node_field(s, labels, k, 25);
            else
                *s += "\t";
            *s += held[d];
            first = false;
        }
        if (!first)
            *s += "\n";
    }
    *s += "CONSTRAINTS END";
    *s += "\n\n\nAPPLIED FORCES:\n";
    bool any = false;
    for (int k = 0; k <= m.nodes_a - 2; k++) {
        bool first = true;
        for (int d = 0; d < 6; d++) {
            double f = m.v_force[k][d];
            if (f == 0.0)
                continue;
            if (first)
                res_append_node_field(s, labels, k, 25);
            else
                *s += "\t";
            *s += loads[d];
            AppendPrintf(s, "%.1f", f);
            first = false;
        }
        if (!first) {
            *s += "\n";
            any = true;
        }
    }
    *s += any ? "APPLIED FORCES END" : "NO APPLIED FORCES";
}

// Text of the node data is made in runs of nodes of about this size, each written before the
// next is made (enough nodes for the threads of append_node_blocks to be worth their start).
static const double run_bytes = 16.0 * 1024 * 1024;

bool write_mpf(const std::string& path,
               const std::string& sid_file,
               double limit,
               const node_labels& labels,
               const model_state& m,
               const std::function<void(const std::string&)>& put,
               const std::function<bool(double)>& go_on) {
    const int nodes = m.nodes_a > 1 ? m.nodes_a - 1 : 0;
    const size_t modes = static_cast<size_t>(m.modes_a);
    std::string s;
    s.reserve(4096 + path.size() + sid_file.size() + static_cast<size_t>(nodes) * 200 + modes * 64);

    append_header(&s, path, sid_file, limit, m);
    append_load_case(&s, labels, m);

    std::vector<double> x(modes);
    rank_work work;
    std::vector<rank_row> rows;

    s += "\n\n\nWEIGHING COEFFICIENTS q(t) (ONLY NON-ZERO ELEMENTS):";
    double total = overall_weights(m, x.data());
    rank_modes(x.data(), m.modes_a, total, RANK_REPORT_Q, 0.0, &work, &rows);
    for (const rank_row& r : rows)
        AppendPrintf(&s, "\nNR. %3d: MODE %3d  %5.1f %%  REAL VALUE: %1.6E", r.rank, r.mode,
                     r.percent, m.v_sol[5 + r.mode]);

    s += "\n\n\nNODE DATA (ONLY ELEMENTS GREATER THAN LIMIT - IF LIMIT IS ZERO, ONLY NON-ZERO "
         "ELEMENTS):";
    put(s);
    std::string().swap(s);

    // A block of the usual size at most: field and heads, six headings, every mode listed.
    const double per_node = 40.0 + 22.0 * modes + 6.0 * (40.0 + 22.0 * modes);
    const int run = static_cast<int>(std::max(1.0, std::min<double>(nodes, run_bytes / per_node)));
    std::vector<std::string> pieces;
    if (go_on && !go_on(0.0))
        return false;
    for (int k = 0; k < nodes; k += run) {
        pieces.clear();
        const int end = std::min(nodes, k + run);
        append_node_blocks(&pieces, labels, limit, m, 0, k, end);
        for (const std::string& piece : pieces)
            put(piece);
        if (go_on && !go_on(static_cast<double>(end) / nodes))
            return false;
    }
    put("\nNODE DATA END");
    return true;
}

void write_mpf(const std::string& path,
               const std::string& sid_file,
               double limit,
               const node_labels& labels,
               const model_state& m,
               std::vector<std::string>* out) {
    out->clear();
    write_mpf(path, sid_file, limit, labels, m,
              [out](const std::string& piece) { out->push_back(piece); });
}
