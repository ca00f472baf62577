// Charts of a solution: the participation of every mode as bars, the cumulative participation
// of the modes in rank order, and the truncation error of keeping the k highest ranked modes,
// as chart_data for the results panel's chart and for chart files.
#pragma once

#include "model/model.h"
#include "ui/chart_data.h"

#include <string>
#include <vector>

// What the chart shows beside the solution: the order of the bars, and the truncation curve
// when there is one (error[k-1] = e_k as a fraction, NaN where it has none; empty: no curve)
// with the tolerance in percent and k* (0: none).
struct chart_options {
    bool by_rank = false;
    std::vector<double> error;
    double tolerance = 1.0;
    int keep = 0;
    std::string title;
};

// The chart of the solution in m: a bar per mode (its overall participation in percent, in
// mode order or by rank), labelled by mode number, with the mode's list label, q and percent
// as its tooltip (labels[i] for mode i+1); the line of cumulative percent over the k highest
// ranked modes; the curve 100 * e_k with the tolerance line and k* marked.
chart_data results_chart(const model_state& m,
                         const std::vector<std::string>& labels,
                         const chart_options& options);

// The mode number that bar `position` (1-based) of such a chart stands for; 0 for none.
int chart_bar_mode(const model_state& m, bool by_rank, int position);
