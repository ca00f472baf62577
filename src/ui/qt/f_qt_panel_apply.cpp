// panel_window::apply: mirrors one change of a stored control in its widgets (value, label,
// dimmed or visible state, list rows or current row, plots, plotting area), with the widget's
// signals blocked so that a command's change never reaches a callback.
#include "ui/qt/qt_widgets.h"
#include "ui/ui_input.h"

#include <cstdio>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>

// The precision is held to 0 to 15, so a stored 20 prints 15 decimals and a negative one prints
// none. With that limit the buffer holds any double: the largest has 309 digits before the point,
// and sign, point and 15 decimals make 326 characters.
static void show_number(QLineEdit* e, double v, int precision) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 0 : precision > 15 ? 15 : precision, v);
    e->setText(QString::fromLatin1(buf));
    // setText leaves the cursor at the end, which in a narrow field would scroll the leading
    // digits out of sight.
    e->setCursorPosition(0);
}

// A command's menu of files: a small arrow at the button's right end opens it; choosing a file
// commits the command with that file chosen (user_choose_file). No files, no arrow.
void panel_window::show_file_menu(QPushButton* button, const ui_ctrl& c) {
    // The arrow is looked up by its object name among the button's children, so it is made on the
    // first call and reused by later ones.
    QToolButton* arrow = button->findChild<QToolButton*>(QStringLiteral("file_menu"));
    if (!arrow) {
        arrow = new QToolButton(button);
        arrow->setObjectName(QStringLiteral("file_menu"));
        arrow->setArrowType(Qt::DownArrow);
        arrow->setAutoRaise(true);
        arrow->setPopupMode(QToolButton::InstantPopup);
        arrow->setToolTip(QStringLiteral("Recent files"));
        arrow->setMenu(new QMenu(arrow));
    }
    // The arrow is a square 8 pixels lower than the button but at least 12: on a button 30 high it
    // is 22, with its top at 4 and its right edge 3 pixels from the button's.
    const int side = std::max(12, button->height() - 8);
    arrow->setGeometry(button->width() - side - 3, (button->height() - side) / 2, side, side);
    QMenu* menu = arrow->menu();
    // Each call rebuilds the menu from the stored text; clearing also deletes the old actions,
    // which the menu owns, and their connections with them.
    menu->clear();
    const int panel = handle_, id = c.def->id;
    for (const QString& path : qt_text(c.menu).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QFileInfo info(path);
        QAction* a = menu->addAction(QStringLiteral("%1    %2").arg(info.fileName(), info.path()));
        a->setToolTip(path);
        // The path, like the panel and control ids, is captured by value: the action fires long
        // after this loop, when a reference to a local would dangle.
        const std::string chosen = QFile::encodeName(path).toStdString();
        connect(a, &QAction::triggered, this, [panel, id, chosen] {
            qt_deliver([&] { return user_choose_file(panel, id, chosen); });
        });
    }
    arrow->setVisible(!menu->isEmpty());
}

// Also called to undo a refused input: the signal handlers set up in build pass the stored control
// with CH_VALUE, which overwrites what the user entered.
void panel_window::apply(const ui_ctrl& c, change_kind what) {
    ctrl_widgets* cw = find(c.def->id);
    if (!cw)
        return;
    QWidget* w = cw->widget;
    // Without this, setValue or setText below would emit the change signal and deliver the stored
    // value as new user input. The blocker ends with the function, on every path out.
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
            else if (c.def->kind == KIND_STRING) {
                auto* e = static_cast<QLineEdit*>(w);
                // Each keystroke is delivered at once, so the value coming back is often the text
                // already shown; setting it again would throw the cursor to the end while the user
                // types in the middle.
                if (e->text() != qt_text(c.sval))
                    e->setText(qt_text(c.sval));
            } else if (c.def->kind == KIND_TEXT) {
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
            // The caption is a sibling of the control on the canvas, not its child, so it doesn't
            // follow the control's state by itself.
            if (cw->caption)
                cw->caption->setEnabled(!c.dimmed);
            break;
        case CH_VISIBLE:
            if (cw->in_tabs)
                break; // the tabs show their current page
            // The stored flag alone doesn't decide: in compact mode a control whose design place
            // starts at or beyond MODEL_COLUMN stays hidden, and set_compact applies this change
            // again to bring it back.
            w->setVisible(shown_now(c, *cw));
            if (cw->caption)
                cw->caption->setVisible(shown_now(c, *cw));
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
        case CH_SHADING:
            if (cw->graph)
                cw->graph->update();
            if (cw->chart)
                cw->chart->update();
            break;
        case CH_AREA:
            if (cw->graph) {
                // Only the design size changes here; lay_out derives the real geometry from it. At
                // a scale of 1.5, a plot 400 wide at left 100 runs from 150 to 750.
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
        case CH_MENU:
            if (auto* b = qobject_cast<QPushButton*>(w))
                show_file_menu(b, c);
            break;
        case CH_ACTIVE:
        case CH_FOCUS:
            break;
    }
}
