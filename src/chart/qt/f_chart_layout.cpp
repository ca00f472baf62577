// chart_layout: the margins that the title, the axes' labels and titles and the legend need
// around the plotting rectangle, the bars' slot width, and the logarithmic axis' range: whole
// decades from below the smallest positive value (or the reference) to above the largest, at
// most 16 of them, counted down from the top.
#include "chart/qt/chart_paint.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

// Turns a chart's data and an area into positions. chart_layout() measures text in chart_font(),
// asks chart_legend() which series appear and legend_rows() how many rows they take, and leaves
// the rest to the plot. chart_bar_at() repeats that layout, so it needs the same data and area as
// the drawing to find the right bar.
QFont chart_font() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(12);
    return f;
}

chart_geometry chart_layout(const chart_data& data, const QRectF& area) {
    chart_geometry g;
    g.n = static_cast<int>(data.bars.size());
    const QFontMetricsF fm(chart_font());
    const double line = fm.height();

    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double v : data.curve)
        if (std::isfinite(v) && v > 0.0) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (data.reference > 0.0 && std::isfinite(data.reference)) {
        lo = std::min(lo, data.reference);
        hi = std::max(hi, data.reference);
    }
    g.log_axis = !data.curve.empty();
    if (g.log_axis) {
        // Still infinite the wrong way round: neither the curve nor the reference gave a usable
        // value, so a default range keeps the logarithms finite.
        if (!(lo <= hi)) {
            lo = 1e-3;
            hi = 1e2;
        }
        // Values from 0.03 to 40 give exponents -2 and 2, an axis from 0.01 to 100.
        double top = std::ceil(std::log10(hi)), bottom = std::floor(std::log10(lo));
        // A lone value of 10 gives 1 for both ends; the top moves to 2, so the axis never has zero
        // length.
        if (top <= bottom)
            top = bottom + 1;
        // From 1e-20 to 1, the bottom rises from -20 to -16.
        bottom = std::max(bottom, top - 16);
        g.log_lo = std::pow(10.0, bottom);
        g.log_hi = std::pow(10.0, top);
    }

    double left = 10 + line + 6 + fm.horizontalAdvance(QStringLiteral("100")) + 6;
    double right =
        g.log_axis ? 6 + fm.horizontalAdvance(QStringLiteral("1e-10")) + 6 + line + 10 : 16;
    double top = 8 + (data.title.empty() ? 0 : line + 8);
    if (!data.k_title.empty())
        top += 2 * line + 8;
    else
        top += line / 2;
    // Wraps by the area's width, not the plot's, as the plot's height depends on this row count.
    const size_t rows = legend_rows(chart_legend(data, g.log_axis), area.width() - 8).size();
    double bottom = line + 6 + line + 8 + rows * (line + 4) + 8;
    g.plot = QRectF(area.left() + left, area.top() + top, area.width() - left - right,
                    area.height() - top - bottom);
    // Margins can exceed a tiny area; a positive width keeps the slot usable as a divisor.
    if (g.plot.width() < 1)
        g.plot.setWidth(1);
    if (g.plot.height() < 1)
        g.plot.setHeight(1);
    g.slot = g.n > 0 ? g.plot.width() / g.n : g.plot.width();
    return g;
}

std::vector<legend_item> chart_legend(const chart_data& d, bool log_axis) {
    std::vector<legend_item> items;
    if (!d.bar_name.empty())
        items.push_back({d.bar_name, 0});
    if (!d.line.empty() && !d.line_name.empty())
        items.push_back({d.line_name, 1});
    if (log_axis && !d.curve_name.empty())
        items.push_back({d.curve_name, 2});
    if (log_axis && d.reference > 0 && !d.reference_name.empty())
        items.push_back({d.reference_name, 3});
    if (log_axis && d.mark >= 1 && !d.mark_name.empty())
        items.push_back({d.mark_name, 4});
    return items;
}

double legend_item_width(const legend_item& item) {
    const QFontMetricsF fm(chart_font());
    return 24 + fm.horizontalAdvance(QString::fromStdString(item.name)) + 18;
}

std::vector<std::vector<legend_item>> legend_rows(const std::vector<legend_item>& items,
                                                  double width) {
    std::vector<std::vector<legend_item>> rows;
    double used = 0;
    for (const legend_item& it : items) {
        double w = legend_item_width(it);
        // At width 200, items of 90, 90 and 60 make two rows, since 180 fits and 240 does not.
        if (rows.empty() || (used + w > width && !rows.back().empty())) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(it);
        used += w;
    }
    return rows;
}

int chart_bar_at(const chart_data& data, const QRectF& area, const QPointF& point) {
    const chart_geometry g = chart_layout(data, area);
    if (g.n == 0 || !g.plot.contains(point))
        return 0;
    // With the plot starting at 50 and slots of 20, x = 95 gives floor(2.25) + 1 = 3.
    int p = static_cast<int>(std::floor((point.x() - g.plot.left()) / g.slot)) + 1;
    // contains() accepts the right edge, where the formula gives n + 1.
    return std::clamp(p, 1, g.n);
}
