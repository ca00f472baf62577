// rank_modes: the one ranking procedure of the results panel and the report. Weights in (n
// non-negative doubles, their total, a variant and a limit in percent), rows out: rank r is
// the r-th largest distinct weight that is eligible and greater than 0, held by the lowest
// numbered mode with that weight, percentage 100 * weight / total; the variant says which
// ranks are listed. Same rows as n passes of "largest eligible weight below the last pass
// value", found by one sort.
#include "results/results.h"

#include <algorithm>

static bool dof_variant(rank_variant variant) {
    return variant == RANK_DOF || variant == RANK_REPORT_NODE;
}

static double percent_of(double weight, double total) {
    return 100.0 * weight / total;
}

void rank_modes(const double* x,
                int n,
                double total,
                rank_variant variant,
                double limit,
                std::vector<int>* work,
                std::vector<rank_row>* rows) {
    rows->clear();
    work->clear();
    // Only weights that a pass can pick: eligible and strictly above the pass's start of 0.0
    // (a NaN never compares greater, so it is never picked either).
    for (int i = 0; i < n; i++) {
        if (!(x[i] > 0.0))
            continue;
        if (dof_variant(variant) && !(percent_of(x[i], total) > limit))
            continue;
        work->push_back(i);
    }
    // Falling weights; of equal weights the lowest index first, which is the one a pass that
    // scans upwards with a strict comparison keeps.
    std::sort(work->begin(), work->end(),
              [x](int a, int b) { return x[a] > x[b] || (x[a] == x[b] && a < b); });
    int rank = 0;
    double last = 0.0;
    for (int i : *work) {
        if (rank > 0 && x[i] == last)
            continue; // a tie with the pass value before: never picked
        rank++;
        last = x[i];
        double pct = percent_of(last, total);
        bool listed = true;
        if (rank >= 2)
            listed = variant == RANK_REPORT_Q ? last != 0.0 : pct >= 0.05;
        if (listed)
            rows->push_back(rank_row{rank, i + 1, last, pct});
    }
}
