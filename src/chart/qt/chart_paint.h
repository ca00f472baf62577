// The chart painter: one drawing of a chart_data for the results panel's chart widget and for
// chart files (SVG, PNG, PDF), so that the screen and the files show the same chart. Sizes are
// in the paint device's pixels (a PDF page's points), fonts by pixel size.
#pragma once

#include "ui/chart_data.h"

#include <string>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QRectF>

class QPainter;

// Where the parts of a chart go inside `area`: the plotting rectangle and the width of one
// bar's slot (position p, 1-based, is centred at plot.left() + (p - 0.5) * slot).
struct chart_geometry {
    QRectF plot;
    double slot = 0.0;
    int n = 0;
    bool log_axis = false;
    double log_lo = 1.0, log_hi = 10.0; // right axis range, powers of ten
};

// The legend's entries of the series a chart shows, and their rows: as many entries on a row
// as fit `width` (at least one).
struct legend_item {
    std::string name;
    int kind; // 0 bar, 1 line, 2 curve, 3 reference, 4 mark
};
std::vector<legend_item> chart_legend(const chart_data& data, bool log_axis);
std::vector<std::vector<legend_item>> legend_rows(const std::vector<legend_item>& items,
                                                  double width);
double legend_item_width(const legend_item& item);

// The font every chart is drawn with.
QFont chart_font();
chart_geometry chart_layout(const chart_data& data, const QRectF& area);
void paint_chart(QPainter& painter, const QRectF& area, const chart_data& data);
// The bar position (1-based) under `point`, 0 when there is none: the slot's whole height
// over the plotting rectangle counts, so that a short bar is easy to hit.
int chart_bar_at(const chart_data& data, const QRectF& area, const QPointF& point);
// The chart drawn into a file's bytes: `format` "svg", "png" or "pdf", w x h pixels (points for
// PDF). Needs a Gui application object. Returns 1, or 0 with *error saying why.
int render_chart(const chart_data& data,
                 const std::string& format,
                 int w,
                 int h,
                 QByteArray* out,
                 std::string* error);
