// panel_window::apply: mirrors one change of a stored control in its widgets (value, label,
// dimmed or visible state, list rows or current row, plots, plotting area), with the widget's
// signals blocked so that a command's change never reaches a callback.
#include "ui/qt/qt_widgets.h"

#include <cstdio>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolTip>

static void show_number(QLineEdit* e, double v, int precision) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 0 : precision > 15 ? 15 : precision, v);
    e->setText(QString::fromLatin1(buf));
    e->setCursorPosition(0);
}

void panel_window::apply(const ui_ctrl& c, change_kind what) {
    ctrl_widgets* cw = find(c.def->id);
    if (!cw)
        return;
    QWidget* w = cw->widget;
    const QSignalBlocker block(w);
    switch (what) {
        case CH_VALUE:
            if (auto* s = qobject_cast<QDoubleSpinBox*>(w))
                s->setValue(c.dval);
            else if (auto* s = qobject_cast<QSpinBox*>(w))
                s->setValue(c.ival);
            else if (auto* b = qobject_cast<QCheckBox*>(w))
                b->setChecked(c.ival != 0);
            else if (c.def->kind == KIND_INDICATOR)
                show_number(static_cast<QLineEdit*>(w), c.def->type == VT_INT ? c.ival : c.dval,
                            c.def->precision);
            else if (c.def->kind == KIND_TEXT) {
                auto* e = static_cast<QLineEdit*>(w);
                e->setText(qt_text(c.sval));
                e->setCursorPosition(0);
                e->setToolTip(e->text()); // the whole text, when the field is too narrow
            }
            break;
        case CH_LABEL:
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(qt_text(c.label));
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(qt_text(c.label));
            else if (cw->caption)
                cw->caption->setText(qt_text(c.label));
            break;
        case CH_DIMMED:
            w->setEnabled(!c.dimmed);
            if (cw->caption)
                cw->caption->setEnabled(!c.dimmed);
            break;
        case CH_VISIBLE:
            w->setVisible(c.visible != 0);
            if (cw->caption)
                cw->caption->setVisible(c.visible != 0);
            break;
        case CH_ROWS:
            if (cw->list)
                cw->list->rows()->rows_changed();
            break;
        case CH_CURRENT:
            if (cw->list)
                cw->list->show_current();
            break;
        case CH_PLOTS:
            if (cw->graph)
                cw->graph->update();
            if (cw->chart)
                cw->chart->update();
            break;
        case CH_AREA:
            if (cw->graph) {
                cw->design.setSize(QSize(c.plot_w, c.plot_h));
                lay_out();
            }
            break;
        case CH_TOOLTIP: {
            const QString tip = qt_text(c.tooltip);
            w->setToolTip(tip);
            // A tip shown now follows at once; an empty one goes.
            if (tip.isEmpty())
                QToolTip::hideText();
            else if (w->underMouse() && QToolTip::isVisible())
                QToolTip::showText(QCursor::pos(), tip, w);
            break;
        }
        case CH_ACTIVE:
        case CH_FOCUS:
            break;
    }
}
