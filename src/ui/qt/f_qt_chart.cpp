// The chart widget: the stored chart of its control drawn by the chart painter over the whole
// widget; hovering a bar shows that bar's tooltip, a left click on a bar is delivered as a
// click on the chart (the control's callback gets the bar's position).
#include "chart/qt/chart_paint.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui_input.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

chart_widget::chart_widget(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void chart_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (const ui_ctrl* c = qt_stored_ctrl(panel_, control_))
        paint_chart(p, QRectF(rect()), c->chart);
    else
        p.fillRect(rect(), Qt::white);
}

void chart_widget::mouseMoveEvent(QMouseEvent* event) {
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    int bar = c ? chart_bar_at(c->chart, QRectF(rect()), event->position()) : 0;
    if (bar == hovered_)
        return;
    hovered_ = bar;
    if (bar > 0 && !c->chart.bar_tips[bar - 1].empty())
        QToolTip::showText(event->globalPosition().toPoint(), qt_text(c->chart.bar_tips[bar - 1]),
                           this);
    else
        QToolTip::hideText();
}

void chart_widget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    int bar = c ? chart_bar_at(c->chart, QRectF(rect()), event->position()) : 0;
    if (bar > 0)
        qt_deliver([&] { return user_click_chart(panel_, control_, bar); });
}
