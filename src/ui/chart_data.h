// A chart as the ui layer holds it: bars at positions 1..n on a percent axis, a line over the
// same positions on that axis, and a curve on a second, logarithmic axis at the right with a
// horizontal reference line and one marked position. Plain data: commands fill it, a backend
// draws it, and a click on a bar reports the bar's position to the control's callback.
#pragma once

#include <string>
#include <vector>

struct chart_data {
    std::string title;
    std::string x_title;  // under the bars' labels
    std::string k_title;  // over the top axis of the line and the curve; "" draws none
    std::string y_title;  // left axis, percent
    std::string y2_title; // right axis, logarithmic

    std::vector<std::string> bar_labels; // one per position, under the bars
    std::vector<double> bars;            // bar heights on the left axis (0..100)
    std::vector<std::string> bar_tips;   // one tooltip per bar ("" for none)
    std::string bar_name;                // legend entries ("" leaves the item out)

    std::vector<double> line; // left axis, one value per position (empty: no line)
    std::string line_name;

    // Right axis: one value per position; a value that is not finite has no point, one that is
    // not above 0 is drawn on the axis floor.
    std::vector<double> curve;
    std::string curve_name;
    double reference = 0.0; // horizontal line on the right axis, drawn when above 0
    std::string reference_name;
    int mark = 0; // marked position on the curve, 1-based; 0 marks none
    std::string mark_name;
};
