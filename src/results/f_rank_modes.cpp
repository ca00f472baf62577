// rank_modes: the one ranking procedure of the results panel and the report. Weights in (n
// non-negative doubles, their total, a variant and a limit in percent), rows out: rank r is
// the r-th largest distinct weight that is eligible and greater than 0, held by the lowest
// numbered mode with that weight, percentage 100 * weight / total; the variant says which
// ranks are listed. Same rows as n passes of "largest eligible weight below the last pass
// value", found by one sort of the weights that can be listed.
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
                rank_work* work,
                std::vector<rank_row>* rows) {
    rows->clear();
    // Only weights that a pass can pick: eligible and strictly above the pass's start of 0.0
    // (a NaN never compares greater, so it is never picked either). Past rank 1 a row is listed
    // at 0.05 % and more (every weight but the report's q rankings): the percentage does not
    // fall as the weight rises, so every weight above a listed one is listed too, and the
    // listed rows keep their ranks when the others are left out before the sort. Of those
    // left out only the largest (lowest index of equal ones) can still make rank 1.
    // The test is made for every weight and the weight written whether it is kept or not
    // (no branch to mispredict); the count moves on only for the kept ones. Where the floor
    // applies, a weight below `cut` (4.999e-4 of a total of normal size) has a percentage below
    // 0.05 however the product and the quotient round, so it is passed over without dividing.
    // `work` keeps its size between calls (only the first `kept` entries count).
    const bool floor = variant != RANK_REPORT_Q;
    const bool dof = dof_variant(variant);
    if (work->size() < static_cast<size_t>(n > 0 ? n : 0) + 1)
        work->resize(static_cast<size_t>(n > 0 ? n : 0) + 1);
    std::pair<double, int>* out = work->data();
    const double cut = floor && total >= 1e-300 && total <= 1e300 ? total * 4.999e-4 : 0.0;
    size_t kept = 0;
    for (int i = 0; i < n; i++) {
        if (x[i] < cut)
            continue;
        const double pct = percent_of(x[i], total);
        const bool keep = (x[i] > 0.0) & (!dof | (pct > limit)) & (!floor | (pct >= 0.05));
        out[kept] = std::pair<double, int>(x[i], i);
        kept += keep;
    }
    if (kept == 0 && floor) {
        double best = 0.0;
        int best_at = -1;
        for (int i = 0; i < n; i++)
            if (x[i] > best && (!dof || percent_of(x[i], total) > limit)) {
                best = x[i];
                best_at = i;
            }
        if (best_at >= 0)
            out[kept++] = std::pair<double, int>(best, best_at);
    }
    // Falling weights. Of equal weights a pass that scans upwards with a strict comparison keeps
    // the lowest index, so each group of equal weights yields one row with its lowest mode.
    std::sort(out, out + kept,
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                  return a.first > b.first;
              });
    const size_t count = kept;
    int rank = 0;
    for (size_t g = 0; g < count;) {
        const double weight = out[g].first;
        int lowest = out[g].second;
        size_t next = g + 1;
        for (; next < count && out[next].first == weight; next++)
            if (out[next].second < lowest)
                lowest = out[next].second;
        g = next;
        rank++;
        double pct = percent_of(weight, total);
        bool listed = true;
        if (rank >= 2)
            listed = variant == RANK_REPORT_Q ? weight != 0.0 : pct >= 0.05;
        if (listed)
            rows->push_back(rank_row{rank, lowest + 1, weight, pct});
    }
}
