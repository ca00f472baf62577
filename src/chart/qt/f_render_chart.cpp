// render_chart: the chart drawn into the bytes of an SVG, PNG or PDF file of w x h pixels (for
// PDF a page of w x h points), on a white ground, with the same painter as the results panel.
#include "chart/qt/chart_paint.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

// Checks the size, then the branch for the format puts its own paint device over a buffer that
// writes into `out`, and paint_chart draws on it. The format must match exactly in lower case. A
// failure returns 0 with the reason in `error`; success returns 1 and leaves `error` untouched.
int render_chart(const chart_data& data,
                 const std::string& format,
                 int w,
                 int h,
                 QByteArray* out,
                 std::string* error) {
    out->clear();
    if (w < 1 || h < 1 || w > 20000 || h > 20000) {
        *error = "the chart size must be 1 to 20000 pixels each way";
        return 0;
    }
    const QRectF area(0, 0, w, h);
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    if (format == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(w, h));
        // Equal to the size, so one painter unit is one pixel.
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setResolution(96);
        svg.setTitle(QString::fromStdString(data.title));
        svg.setDescription(QStringLiteral("VELMORA participation chart"));
        QPainter p;
        if (!p.begin(&svg)) {
            *error = "the SVG writer could not start";
            return 0;
        }
        paint_chart(p, area, data);
        // The generator writes its document when painting ends, so this must precede the test for
        // an empty result.
        p.end();
    } else if (format == "png") {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paint_chart(p, area, data);
        p.end();
        if (!image.save(&buffer, "PNG")) {
            *error = "the PNG writer failed";
            return 0;
        }
    } else if (format == "pdf") {
        QPdfWriter pdf(&buffer);
        // ExactMatch keeps the page from being replaced by a standard size close to it.
        pdf.setPageSize(
            QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, so the area fills the page; it must
        // be set before painting begins.
        pdf.setResolution(72);
        pdf.setTitle(QString::fromStdString(data.title));
        pdf.setCreator(QStringLiteral("VELMORA"));
        QPainter p;
        if (!p.begin(&pdf)) {
            *error = "the PDF writer could not start";
            return 0;
        }
        paint_chart(p, area, data);
        p.end();
    } else {
        *error = "unknown chart format \"" + format + "\" (svg, png or pdf)";
        return 0;
    }
    if (out->isEmpty()) {
        *error = "the chart came out empty";
        return 0;
    }
    return 1;
}
