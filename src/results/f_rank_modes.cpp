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
    work->clear();
    // Only weights that a pass can pick: eligible and strictly above the pass's start of 0.0
    // (a NaN never compares greater, so it is never picked either). Past rank 1 a row is listed
    // at 0.05 % and more (every weight but the report's q rankings): the percentage does not
    // fall as the weight rises, so every weight above a listed one is listed too, and the
    // listed rows keep their ranks when the others are left out before the sort. Of those
    // left out only the largest (lowest index of equal ones) can still make rank 1.
    // The test is made for every weight and the weight written whether it is kept or not
    // (no branch to mispredict); the count moves on only for the kept ones.
    const bool floor = variant != RANK_REPORT_Q;
    const bool dof = dof_variant(variant);
    work->resize(static_cast<size_t>(n > 0 ? n : 0));
    std::pair<double, int>* out = work->data();
    size_t kept = 0;
    for (int i = 0; i < n; i++) {
        const double pct = percent_of(x[i], total);
        const bool keep = (x[i] > 0.0) & (!dof | (pct > limit)) & (!floor | (pct >= 0.05));
        out[kept] = std::pair<double, int>(x[i], i);
        kept += keep;
    }
    work->resize(kept);
    if (kept == 0 && floor) {
        double best = 0.0;
        int best_at = -1;
        for (int i = 0; i < n; i++)
            if (x[i] > best && (!dof || percent_of(x[i], total) > limit)) {
                best = x[i];
                best_at = i;
            }
        if (best_at >= 0)
            work->emplace_back(best, best_at);
    }
    // Falling weights. Of equal weights a pass that scans upwards with a strict comparison keeps
    // the lowest index, so each group of equal weights yields one row with its lowest mode.
    std::sort(work->begin(), work->end(),
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                  return a.first > b.first;
              });
    const size_t count = work->size();
    int rank = 0;
    for (size_t g = 0; g < count;) {
        const double weight = (*work)[g].first;
        int lowest = (*work)[g].second;
        size_t next = g + 1;
        for (; next < count && (*work)[next].first == weight; next++)
            if ((*work)[next].second < lowest)
                lowest = (*work)[next].second;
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
