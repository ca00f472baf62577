// results_chart: the participation chart of a solution. Percent = 100 * |q| / sum of |q| (the
// sum in mode order, as the ranking adds it); rank order = |q| descending, equal |q| by mode
// number (the study's mode order, so that bar k stands for the k-th mode it keeps); the
// cumulative line adds the percentages in that order.
#include "results/results.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

int chart_bar_mode(const model_state& m, bool by_rank, int position) {
    if (!solution_usable(m) || position < 1 || position > m.modes_a)
        return 0;
    if (!by_rank)
        return position;
    return mode_order(m.v_sol, m.modes_a)[position - 1] + 1;
}

chart_data results_chart(const model_state& m,
                         const std::vector<std::string>& labels,
                         const chart_options& o) {
    chart_data d;
    d.title = o.title;
    d.y_title = "participation [%]";
    d.bar_name = "participation";
    if (!solution_usable(m))
        return d;
    const int n = m.modes_a;
    std::vector<double> w(n);
    const double total = overall_weights(m, w.data());
    const std::vector<int> order = mode_order(m.v_sol, n);
    std::vector<double> pct(n);
    for (int i = 0; i < n; i++)
        pct[i] = total > 0.0 ? 100.0 * w[i] / total : 0.0;

    d.x_title = o.by_rank ? "mode (in rank order)" : "mode";
    for (int p = 0; p < n; p++) {
        const int i = o.by_rank ? order[p] : p;
        d.bars.push_back(pct[i]);
        d.bar_labels.push_back(std::to_string(i + 1));
        std::string tip = mode_title(labels, i);
        AppendPrintf(&tip, "\nq = %.9g\n%.2f %% of the participation", m.v_sol[6 + i], pct[i]);
        d.bar_tips.push_back(tip);
    }
    double sum = 0.0;
    for (int k = 0; k < n; k++) {
        sum += pct[order[k]];
        d.line.push_back(std::min(sum, 100.0));
    }
    d.line_name = "cumulative, k highest ranked modes";
    d.k_title = "k (modes kept, highest ranked first)";
    if (static_cast<int>(o.error.size()) == n) {
        for (double e : o.error)
            d.curve.push_back(std::isfinite(e) ? 100.0 * e
                                               : std::numeric_limits<double>::quiet_NaN());
        d.y2_title = "truncation error e_k [%]";
        d.curve_name = "truncation error e_k";
        d.reference = o.tolerance;
        AppendPrintf(&d.reference_name, "tolerance %g %%", o.tolerance);
        d.mark = o.keep >= 1 && o.keep <= n ? o.keep : 0;
        if (d.mark)
            AppendPrintf(&d.mark_name, "k* = %d", d.mark);
    }
    return d;
}
