// paint_chart: draws a chart_data into `area`: the title; the left percent axis (0 to 100,
// grid every 20); the bars, at least one pixel wide, with their labels thinned so that none
// overlaps; the line over them; on the right a logarithmic axis with the curve, the reference
// as a dashed line and the marked position; a top axis of positions when the chart names it;
// the axis titles and a legend of the series present.
#include "chart/qt/chart_paint.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// The plot and its legend share these colours: draw_series draws with bar_fill to mark_ink, and
// draw_legend lists the same five in the order of legend_item::kind.
const QColor ink(0x20, 0x20, 0x20), grid(0xe3, 0xe3, 0xe3), bar_fill(0x4a, 0x7a, 0xb8),
    line_ink(0xe0, 0x8a, 0x1e), curve_ink(0xb8, 0x28, 0x3a), ref_ink(0x60, 0x60, 0x60),
    mark_ink(0x2a, 0x8a, 0x3a);

QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The step between labelled positions: the smallest of 1, 2, 5, 10, 20, 50, ... that keeps
// labels `width` wide apart by a gap.
int label_step(double slot, double width) {
    // With a slot of 10 px and labels 22 px wide, (22 + 8) / 10 = 3 positions are needed, so the
    // step is 5. A slot of zero asks for step 1, and the 1000000 limit ends the search before step
    // can overflow.
    const double need = slot > 0 ? (width + 8) / slot : 1;
    for (int step = 1;; step *= 10)
        for (int f : {1, 2, 5})
            if (f * step >= need || f * step > 1000000)
                return f * step;
}

// Whether position p (1-based) gets a label: position 1 always (in rank order the top-ranked
// bar), and the multiples of the step that keep their distance from it.
bool labelled(int p, int step, double slot, double width) {
    if (step == 1 || p == 1)
        return true;
    // Multiples of the step are not a full step away from position 1, so that gap is checked by
    // itself. With slot 15, width 22 and step 2, position 2 is only 15 px from position 1 and is
    // skipped, while position 4 at 45 px clears the 30 px needed.
    return p % step == 0 && (p - 1) * slot >= width + 8;
}

// Exponents -3 to 3 read as plain numbers, 0.001 to 1000; beyond them the label is short, such as
// 1e4, to keep the right margin narrow.
QString log_label(int exponent) {
    if (exponent >= -3 && exponent <= 3)
        return QString::number(std::pow(10.0, exponent), 'g', 4);
    return QStringLiteral("1e%1").arg(exponent);
}

// Height follows the share of the decades covered: on an axis from 1 to 100 the value 10 lies
// halfway up. Zero, negative and non-finite values land on the bottom edge, and values off the
// axis stay on its nearer edge. log_lo and log_hi must be positive and differ, since the
// difference of their logarithms is the divisor.
double log_y(const chart_geometry& g, double v) {
    double lo = std::log10(g.log_lo), hi = std::log10(g.log_hi);
    double t = v > 0 && std::isfinite(v) ? (std::log10(v) - lo) / (hi - lo) : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return g.plot.bottom() - t * g.plot.height();
}

// Device y grows downwards, so the value is taken off the bottom edge; 120 is drawn at the height
// of 100.
double pct_y(const chart_geometry& g, double v) {
    return g.plot.bottom() - std::clamp(v, 0.0, 100.0) / 100.0 * g.plot.height();
}

double pos_x(const chart_geometry& g, int p) {
    return g.plot.left() + (p - 0.5) * g.slot;
}

// The origin moves to `centre` before the turn, so the text turns about that point and reads
// upwards. Half the text's width then centres it, and the restore undoes both for the drawing that
// follows.
void draw_rotated(QPainter& p, const QPointF& centre, const QString& s) {
    p.save();
    p.translate(centre);
    p.rotate(-90);
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(-fm.horizontalAdvance(s) / 2, fm.ascent() / 2 - 1), s);
    p.restore();
}

void draw_axes(QPainter& p, const chart_geometry& g, const chart_data& d, const QRectF& area) {
    const QFontMetricsF fm(p.font());
    // The grid goes first so that the frame and the series cover it; it starts at 20 because the
    // frame's bottom edge already marks 0.
    p.setPen(QPen(grid, 1));
    for (int v = 20; v <= 100; v += 20)
        p.drawLine(QPointF(g.plot.left(), pct_y(g, v)), QPointF(g.plot.right(), pct_y(g, v)));
    p.setPen(QPen(ink, 1));
    p.drawRect(g.plot);
    for (int v = 0; v <= 100; v += 20) {
        QString s = QString::number(v);
        double y = pct_y(g, v);
        p.drawLine(QPointF(g.plot.left() - 4, y), QPointF(g.plot.left(), y));
        p.drawText(QPointF(g.plot.left() - 6 - fm.horizontalAdvance(s), y + fm.ascent() / 2 - 1),
                   s);
    }
    draw_rotated(p, QPointF(area.left() + 10 + fm.height() / 2, g.plot.center().y()),
                 text(d.y_title));

    // The bars' labels under the plot, thinned.
    double widest = 0;
    // One step serves the whole axis, so the widest label decides it. bar_labels must hold at
    // least g.n entries, as the loop below indexes it by position.
    for (const std::string& s : d.bar_labels)
        widest = std::max(widest, fm.horizontalAdvance(text(s)));
    const int step = label_step(g.slot, widest);
    for (int i = 0; i < g.n; i++) {
        if (!labelled(i + 1, step, g.slot, widest))
            continue;
        QString s = text(d.bar_labels[i]);
        double x = pos_x(g, i + 1);
        p.drawLine(QPointF(x, g.plot.bottom()), QPointF(x, g.plot.bottom() + 3));
        p.drawText(QPointF(x - fm.horizontalAdvance(s) / 2, g.plot.bottom() + 4 + fm.ascent()), s);
    }
    const double x_title_y = g.plot.bottom() + 4 + fm.height() + 4 + fm.ascent();
    QString xt = text(d.x_title);
    p.drawText(QPointF(g.plot.center().x() - fm.horizontalAdvance(xt) / 2, x_title_y), xt);

    // The positions on top, for the line and the curve.
    if (!d.k_title.empty()) {
        // The last position has the most digits, so its width stands for the others.
        const double kwidth = fm.horizontalAdvance(QString::number(g.n));
        const int kstep = label_step(g.slot, kwidth);
        for (int k = 1; k <= g.n; k++) {
            if (!labelled(k, kstep, g.slot, kwidth))
                continue;
            QString s = QString::number(k);
            double x = pos_x(g, k);
            p.drawLine(QPointF(x, g.plot.top() - 3), QPointF(x, g.plot.top()));
            p.drawText(QPointF(x - fm.horizontalAdvance(s) / 2, g.plot.top() - 4 - fm.descent()),
                       s);
        }
        QString kt = text(d.k_title);
        p.drawText(QPointF(g.plot.center().x() - fm.horizontalAdvance(kt) / 2,
                           g.plot.top() - 4 - fm.height() - 2 - fm.descent()),
                   kt);
    }

    if (g.log_axis) {
        // Rounding guards against a logarithm that comes out just under a whole number, which a
        // plain cast would turn into the decade below.
        const int lo = static_cast<int>(std::lround(std::log10(g.log_lo)));
        const int hi = static_cast<int>(std::lround(std::log10(g.log_hi)));
        const double per_decade = g.plot.height() / std::max(1, hi - lo);
        // Decades are skipped when labels would touch: 20 decades on 200 px give 10 px each, and a
        // 16 px font needs 20, so every second one is labelled. Counting starts at the top, so the
        // highest decade has a label and the lowest may not.
        const int dstep = std::max(1, static_cast<int>(std::ceil((fm.height() + 4) / per_decade)));
        for (int e = hi; e >= lo; e -= dstep) {
            double y = log_y(g, std::pow(10.0, e));
            p.drawLine(QPointF(g.plot.right(), y), QPointF(g.plot.right() + 4, y));
            p.drawText(QPointF(g.plot.right() + 6, y + fm.ascent() / 2 - 1), log_label(e));
        }
        draw_rotated(p, QPointF(area.right() - 10 - fm.height() / 2, g.plot.center().y()),
                     text(d.y2_title));
    }
}

// Later series lie over earlier ones: bars, line, reference, curve, mark. `bars` needs g.n values,
// `line` too unless it is empty, and `curve` whenever there is a log axis. Antialiasing is
// switched on only after the bars, which sit on whole pixels.
void draw_series(QPainter& p, const chart_geometry& g, const chart_data& d) {
    // Bars: whole pixels, at least one wide, so that none vanishes however many there are.
    const double bw = std::clamp(std::floor(g.slot * 0.7), 1.0, 60.0);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < g.n; i++) {
        double v = d.bars[i];
        if (!std::isfinite(v) || v <= 0)
            continue;
        double x = std::round(pos_x(g, i + 1) - bw / 2);
        double y = pct_y(g, v);
        // A small positive value still shows: 0.1 percent of a 300 px plot is 0.3 px and is drawn
        // as 1 px.
        double h = std::max(1.0, g.plot.bottom() - y);
        p.fillRect(QRectF(x, g.plot.bottom() - h, bw, h), bar_fill);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Beyond 60 positions the dots would crowd together, so only the paths are drawn.
    const bool dots = g.n <= 60;
    if (!d.line.empty()) {
        QPainterPath path;
        for (int i = 0; i < g.n; i++) {
            QPointF at(pos_x(g, i + 1), pct_y(g, d.line[i]));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.setPen(QPen(line_ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (dots) {
            p.setBrush(line_ink);
            for (int i = 0; i < g.n; i++)
                p.drawEllipse(QPointF(pos_x(g, i + 1), pct_y(g, d.line[i])), 2.5, 2.5);
        }
    }
    if (g.log_axis) {
        if (d.reference > 0 && std::isfinite(d.reference)) {
            p.setPen(QPen(ref_ink, 1.5, Qt::DashLine));
            double y = log_y(g, d.reference);
            p.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
        }
        QPainterPath path;
        // `open` says whether the previous position had a finite value, so a gap breaks the curve
        // instead of being bridged. For 5, NaN, 7, 8 only 7 to 8 is joined; the lone 5 appears
        // just as a dot, if dots are drawn.
        bool open = false;
        for (int i = 0; i < g.n; i++) {
            double v = d.curve[i];
            if (!std::isfinite(v)) {
                open = false;
                continue;
            }
            QPointF at(pos_x(g, i + 1), log_y(g, v));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        p.setPen(QPen(curve_ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (dots) {
            p.setBrush(curve_ink);
            for (int i = 0; i < g.n; i++)
                if (std::isfinite(d.curve[i]))
                    p.drawEllipse(QPointF(pos_x(g, i + 1), log_y(g, d.curve[i])), 2.5, 2.5);
        }
        // The mark is a 1-based position, and one outside 1 to g.n draws nothing. Its vertical
        // line appears even where the curve has no finite value; the ring needs one.
        if (d.mark >= 1 && d.mark <= g.n) {
            double x = pos_x(g, d.mark);
            p.setPen(QPen(mark_ink, 1.5, Qt::DotLine));
            p.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
            if (std::isfinite(d.curve[d.mark - 1])) {
                p.setPen(QPen(mark_ink, 2));
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(x, log_y(g, d.curve[d.mark - 1])), 5, 5);
            }
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void draw_legend(QPainter& p, const chart_geometry& g, const chart_data& d, const QRectF& area) {
    const QFontMetricsF fm(p.font());
    // Indexed by legend_item::kind, so a new kind needs its colour added here.
    const QColor colours[] = {bar_fill, line_ink, curve_ink, ref_ink, mark_ink};
    const auto rows = legend_rows(chart_legend(d, g.log_axis), area.width() - 8);
    // y is the middle of a row, counted up from the bottom. With two rows and a font height of 16,
    // the first is centred 8 + 1.5 * 20 = 38 px above the area's bottom and the second 18 px.
    double y = area.bottom() - 8 - (rows.size() - 0.5) * (fm.height() + 4);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& row : rows) {
        double total = 0;
        for (const legend_item& it : row)
            total += legend_item_width(it);
        // A row wider than the area starts at the left margin and runs over on the right, so its
        // first entry stays visible.
        double x = std::max(area.left() + 4, area.center().x() - total / 2);
        for (const legend_item& it : row) {
            const QColor& c = colours[it.kind];
            switch (it.kind) {
                case 0:
                    p.fillRect(QRectF(x, y - 5, 18, 10), c);
                    break;
                case 4:
                    p.setPen(QPen(c, 2));
                    p.setBrush(Qt::white);
                    p.drawEllipse(QPointF(x + 9, y), 5, 5);
                    break;
                default:
                    p.setPen(QPen(c, 2, it.kind == 3 ? Qt::DashLine : Qt::SolidLine));
                    p.drawLine(QPointF(x, y), QPointF(x + 18, y));
            }
            p.setPen(ink);
            p.drawText(QPointF(x + 24, y + fm.ascent() / 2 - 1), text(it.name));
            x += legend_item_width(it);
        }
        y += fm.height() + 4;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

// The geometry is worked out once and handed to each step, so axes and series agree on every
// position. The save and restore give the caller back its own font, pen and brush.
void paint_chart(QPainter& p, const QRectF& area, const chart_data& d) {
    p.save();
    p.setFont(chart_font());
    p.fillRect(area, Qt::white);
    const chart_geometry g = chart_layout(d, area);
    if (!d.title.empty()) {
        QFont bold = chart_font();
        bold.setBold(true);
        p.setFont(bold);
        const QFontMetricsF fm(bold);
        QString t = text(d.title);
        p.setPen(ink);
        p.drawText(
            QPointF(area.center().x() - fm.horizontalAdvance(t) / 2, area.top() + 8 + fm.ascent()),
            t);
        // draw_axes and draw_legend measure text with the painter's current font, so the bold one
        // must be gone before they run.
        p.setFont(chart_font());
    }
    p.setPen(ink);
    draw_axes(p, g, d, area);
    draw_series(p, g, d);
    draw_legend(p, g, d, area);
    p.restore();
}
