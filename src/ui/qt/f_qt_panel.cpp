// The panel window: built from a stored panel (the panel table's title, size, controls and
// places), one widget per control with its caption above it, and the one adapter that turns
// widget signals into user input (a refused input shows the stored value again). The title-bar
// close acts as the panel's close command. A panel with a list, graph or chart is resizable
// (see panel_window in qt_widgets.h), its place and size kept in the user settings.
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <cfloat>
#include <climits>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

static const int CAPTION_GAP = 18; // a caption sits this far above its control

// A number field in the "C" conventions that reads a typed comma as the decimal point. Users
// whose locale writes decimal commas type "1,5"; read as a thousands separator it would become
// 15, a silent error of a factor ten.
class decimal_spin_box : public QDoubleSpinBox {
  public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& text, int& pos) const override {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return QDoubleSpinBox::validate(text, pos);
    }
    double valueFromText(const QString& text) const override {
        QString t = text;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return QDoubleSpinBox::valueFromText(t);
    }
};

std::map<int, panel_window*>& qt_windows() {
    static std::map<int, panel_window*> windows;
    return windows;
}

panel_window* qt_window(int panel) {
    auto it = qt_windows().find(panel);
    return it == qt_windows().end() ? nullptr : it->second;
}

static bool has_growing_control(const ui_panel& panel) {
    for (const ui_ctrl& c : panel.ctrls)
        if (c.def->kind == KIND_LIST || c.def->kind == KIND_GRAPH || c.def->kind == KIND_CHART)
            return true;
    return false;
}

// Windowless platforms (offscreen, for tests and screenshots) have no real screen to fit.
static bool real_screen() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

panel_window::panel_window(ui_panel& panel)
    : QWidget(nullptr, Qt::Window), handle_(panel.handle), close_ctrl_(panel.def->close_ctrl),
      escape_ctrl_(panel.resource == PNL_MAIN ? CTRL_NONE : panel.def->close_ctrl),
      design_(panel.def->width, panel.def->height) {
    setWindowTitle(qt_text(panel.def->title));
    setProperty("velmora_resource", panel.resource);
    canvas_ = this;
    if (has_growing_control(panel)) {
        QVBoxLayout* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setFocusPolicy(Qt::NoFocus);
        canvas_ = new QWidget;
        canvas_->setMinimumSize(design_);
        canvas_->installEventFilter(this);
        scroll_->setWidget(canvas_);
        box->addWidget(scroll_);
        keep_timer_ = new QTimer(this);
        keep_timer_->setSingleShot(true);
        keep_timer_->setInterval(300);
        connect(keep_timer_, &QTimer::timeout, this, [this] { keep_geometry(); });
    }
    for (ui_ctrl& c : panel.ctrls)
        build(c);
    if (panel.resource == PNL_RES)
        make_tabs({RES_OVERALL_LIST, RES_LIST_TX, RES_LIST_TY, RES_LIST_TZ, RES_LIST_RX,
                   RES_LIST_RY, RES_LIST_RZ});
    for (ui_ctrl& c : panel.ctrls) {
        apply(c, CH_LABEL);
        apply(c, CH_VALUE);
        apply(c, CH_DIMMED);
        apply(c, CH_VISIBLE);
    }
    setEnabled(!panel.dimmed);
    add_shortcuts(panel.resource);
    setAcceptDrops(panel.resource == PNL_MAIN);
    if (!scroll_) {
        setFixedSize(design_);
        return;
    }
    setMinimumSize(240, 160);
    resize(design_);
    const QByteArray kept = QSettings().value(settings_key()).toByteArray();
    if (!kept.isEmpty() && restoreGeometry(kept)) {
        setProperty("velmora_placed", true);
    } else if (real_screen() && screen()) {
        // The first time: the panel's own size where the screen has room for it and a frame.
        const QRect room = screen()->availableGeometry();
        resize(std::min(design_.width(), room.width() - 16),
               std::min(design_.height(), room.height() - 40));
    }
}

QString panel_window::settings_key() const {
    return QStringLiteral("windows/%1/geometry").arg(property("velmora_resource").toInt());
}

void panel_window::keep_geometry() {
    if (scroll_ && isVisible() && isWindow())
        QSettings().setValue(settings_key(), saveGeometry());
}

void panel_window::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (keep_timer_)
        keep_timer_->start();
}

void panel_window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (keep_timer_)
        keep_timer_->start();
}

bool panel_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Resize)
        lay_out();
    return QWidget::eventFilter(watched, event);
}

// Positions scale with the canvas; a growing control's far edges scale too, the others keep
// their size. Every edge only moves by the same factor, so controls apart at the panel's own
// size stay apart.
void panel_window::lay_out() {
    const int design_w = compact_ ? MODEL_COLUMN : design_.width();
    const double sx = std::max(1.0, canvas_->width() / double(design_w));
    const double sy = std::max(1.0, canvas_->height() / double(design_.height()));
    if (tabs_) {
        const QRect& d = tabs_design_;
        const int x = qRound(d.left() * sx), y = qRound(d.top() * sy);
        tabs_->setGeometry(x, y, qRound((d.left() + d.width()) * sx) - x,
                           qRound((d.top() + d.height()) * sy) - y);
    }
    for (auto& [id, cw] : ctrls_) {
        if (cw.in_tabs)
            continue;
        const QRect& d = cw.design;
        const int x = qRound(d.left() * sx), y = qRound(d.top() * sy);
        const int w = cw.grows ? qRound((d.left() + d.width()) * sx) - x : d.width();
        const int h = cw.grows ? qRound((d.top() + d.height()) * sy) - y : d.height();
        cw.widget->setGeometry(x, y, w, h);
        if (cw.caption)
            cw.caption->setGeometry(x, y - CAPTION_GAP, std::max(cw.caption->width(), 40), 16);
    }
}

void panel_window::make_tabs(const std::vector<int>& lists) {
    QTabWidget* tabs = new QTabWidget(canvas_);
    tabs->setObjectName(QStringLiteral("rankings"));
    for (int id : lists) {
        ctrl_widgets* cw = find(id);
        if (!cw)
            continue;
        if (!tabs_) // the tabs take the first list's place and the room of its caption
            tabs_design_ = cw->design.adjusted(0, -CAPTION_GAP, 0, 0);
        tabs_ = tabs;
        QString title = cw->caption ? cw->caption->text() : QString();
        delete cw->caption;
        cw->caption = nullptr;
        const ctrl_def* d = find_ctrl_def(id);
        if (title.isEmpty() && d && d->caption)
            title = qt_text(d->caption);
        tabs->addTab(cw->widget, title);
        cw->in_tabs = true;
    }
    if (!tabs_) {
        delete tabs;
        return;
    }
    tabs->setGeometry(tabs_design_);
}

bool panel_window::shown_now(const ui_ctrl& c, const ctrl_widgets& cw) const {
    return c.visible != 0 && !(compact_ && cw.design.left() >= MODEL_COLUMN);
}

void panel_window::set_compact(bool on) {
    if (on == compact_ || !scroll_)
        return;
    compact_ = on;
    canvas_->setMinimumSize(on ? QSize(MODEL_COLUMN, design_.height()) : design_);
    for (auto& [id, cw] : ctrls_)
        if (const ui_ctrl* c = qt_stored_ctrl(handle_, id))
            apply(*c, CH_VISIBLE);
    lay_out();
}

ctrl_widgets* panel_window::find(int control) {
    auto it = ctrls_.find(control);
    return it == ctrls_.end() ? nullptr : &it->second;
}

void panel_window::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (close_ctrl_ != CTRL_NONE)
        qt_deliver([this] { return user_commit(handle_, close_ctrl_); });
}

// The command that Enter gives in a panel, as a dialog's default button: DONE in the node and
// motion panels (a number being typed is entered first, by its field).
static int enter_ctrl_of(int resource) {
    return resource == PNL_NODE ? NODE_DONE : resource == PNL_ACC ? ACC_DONE : CTRL_NONE;
}

void panel_window::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && escape_ctrl_ != CTRL_NONE) {
        event->accept();
        qt_deliver([this] { return user_commit(handle_, escape_ctrl_); });
        return;
    }
    const int enter = enter_ctrl_of(property("velmora_resource").toInt());
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && enter != CTRL_NONE) {
        event->accept();
        // On a button, Enter presses that button.
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()))
            if (b->window() == this) {
                b->click();
                return;
            }
        qt_deliver([this, enter] { return user_commit(handle_, enter); });
        return;
    }
    QWidget::keyPressEvent(event);
}

int panel_window::drop_target(const QMimeData* data, std::string* path) const {
    if (property("velmora_resource").toInt() != PNL_MAIN || !data || !data->hasUrls())
        return CTRL_NONE;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString file = url.toLocalFile();
        const QString ext = QFileInfo(file).suffix().toLower();
        const int control = ext == QLatin1String("sid_fem") ? MAIN_LOAD
                            : ext == QLatin1String("json")  ? MAIN_OPEN_CASE
                                                            : CTRL_NONE;
        if (control == CTRL_NONE)
            continue;
        if (path)
            *path = QFile::encodeName(file).toStdString();
        return control;
    }
    return CTRL_NONE;
}

void panel_window::dragEnterEvent(QDragEnterEvent* event) {
    if (drop_target(event->mimeData(), nullptr) != CTRL_NONE)
        event->acceptProposedAction();
}

void panel_window::dropEvent(QDropEvent* event) {
    std::string path;
    const int control = drop_target(event->mimeData(), &path);
    if (control == CTRL_NONE)
        return;
    event->acceptProposedAction();
    qt_deliver([&] { return user_choose_file(handle_, control, path); });
}

// The main panel's keys: Ctrl+O LOAD, Ctrl+S SAVE CASE, F5 COMPUTE, F FIT VIEW (each only while
// usable; a field being typed in keeps its letters).
void panel_window::add_shortcuts(int resource) {
    if (resource != PNL_MAIN)
        return;
    const struct {
        QKeySequence keys;
        int control;
    } keys[] = {
        {QKeySequence(QKeySequence::Open), MAIN_LOAD},
        {QKeySequence(QKeySequence::Save), MAIN_SAVE_CASE},
        {QKeySequence(Qt::Key_F5), MAIN_COMPUTE},
        {QKeySequence(Qt::Key_F), MAIN_FIT_VIEW},
    };
    for (const auto& k : keys) {
        QShortcut* s = new QShortcut(k.keys, this);
        const int control = k.control;
        connect(s, &QShortcut::activated, this,
                [this, control] { qt_deliver([=] { return user_commit(handle_, control); }); });
    }
}

// A field to read, not to type into: the window's own colour behind the text (no white
// entry field), and out of the tab order, so Tab goes from one field the user can change to the
// next; a click still selects its text for copying.
static QLineEdit* read_only_field(QWidget* parent, Qt::Alignment align) {
    QLineEdit* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setAlignment(align);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    e->setPalette(pal);
    return e;
}

// The adapter: each kind's user action becomes the matching call of ui_input.h. When the
// layer refuses the input (panel or control dimmed), the widget shows the stored value again.
void panel_window::build(ui_ctrl& c) {
    const ctrl_def* d = c.def;
    const int panel = handle_, id = d->id;
    ctrl_widgets cw;
    QRect place(d->left, d->top, d->width, d->height);
    switch (d->kind) {
        case KIND_NUMERIC:
            if (d->type == VT_INT) {
                QSpinBox* s = new QSpinBox(canvas_);
                double lo = d->min < d->max ? d->min : INT_MIN,
                       hi = d->min < d->max ? d->max : INT_MAX;
                s->setRange(static_cast<int>(std::max(lo, double(INT_MIN))),
                            static_cast<int>(std::min(hi, double(INT_MAX))));
                s->setSingleStep(d->step >= 1 ? static_cast<int>(d->step) : 1);
                s->setKeyboardTracking(false);
                s->setAccelerated(true);
                connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this, panel, id](int v) {
                    if (qt_deliver([=] { return user_set_value(panel, id, v); }) != 0)
                        if (const ui_ctrl* now = qt_stored_ctrl(panel, id))
                            apply(*now, CH_VALUE);
                });
                cw.widget = s;
            } else {
                QDoubleSpinBox* s = new decimal_spin_box(canvas_);
                s->setDecimals(d->precision);
                s->setRange(d->min < d->max ? d->min : -DBL_MAX,
                            d->min < d->max ? d->max : DBL_MAX);
                s->setSingleStep(d->step > 0 ? d->step : 1.0);
                s->setKeyboardTracking(false);
                s->setAccelerated(true);
                s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                connect(s, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                        [this, panel, id](double v) {
                            if (qt_deliver([=] { return user_set_value(panel, id, v); }) != 0)
                                if (const ui_ctrl* now = qt_stored_ctrl(panel, id))
                                    apply(*now, CH_VALUE);
                        });
                cw.widget = s;
            }
            break;
        case KIND_INDICATOR:
            cw.widget = read_only_field(canvas_, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case KIND_TEXT:
            cw.widget = read_only_field(canvas_, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case KIND_STRING: {
            // Every keystroke (and the clear button) is an entry: what is typed acts at once.
            QLineEdit* e = new QLineEdit(canvas_);
            e->setPlaceholderText(qt_text(d->caption ? d->caption : ""));
            e->setClearButtonEnabled(true);
            connect(e, &QLineEdit::textChanged, this, [this, panel, id](const QString& text) {
                if (qt_deliver([&] { return user_set_text(panel, id, text.toStdString()); }) != 0)
                    if (const ui_ctrl* now = qt_stored_ctrl(panel, id))
                        apply(*now, CH_VALUE);
            });
            cw.widget = e;
            break;
        }
        case KIND_CHECKBOX: {
            QCheckBox* b = new QCheckBox(canvas_);
            connect(b, &QCheckBox::clicked, this, [this, panel, id](bool on) {
                if (qt_deliver([=] { return user_set_value(panel, id, on ? 1 : 0); }) != 0)
                    if (const ui_ctrl* now = qt_stored_ctrl(panel, id))
                        apply(*now, CH_VALUE);
            });
            cw.widget = b;
            break;
        }
        case KIND_COMMAND: {
            QPushButton* b = new QPushButton(canvas_);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this,
                    [panel, id] { qt_deliver([=] { return user_commit(panel, id); }); });
            cw.widget = b;
            break;
        }
        case KIND_LIST:
            cw.list = new list_view(panel, id, canvas_);
            cw.widget = cw.list;
            break;
        case KIND_GRAPH:
            cw.graph = new graph_widget(panel, id, d->x_max, d->y_max, canvas_);
            cw.widget = cw.graph;
            place.setSize(QSize(c.plot_w, c.plot_h));
            break;
        case KIND_DECORATION:
            cw.widget = new QLabel(canvas_);
            break;
        case KIND_CHART:
            cw.chart = new chart_widget(panel, id, canvas_);
            cw.widget = cw.chart;
            break;
    }
    cw.widget->setGeometry(place);
    cw.design = place;
    cw.grows = d->kind == KIND_LIST || d->kind == KIND_GRAPH || d->kind == KIND_CHART;
    bool own_caption = d->kind == KIND_COMMAND || d->kind == KIND_CHECKBOX ||
                       d->kind == KIND_DECORATION || d->kind == KIND_GRAPH ||
                       d->kind == KIND_CHART || d->kind == KIND_STRING;
    if (!own_caption && d->caption && *d->caption) {
        cw.caption = new QLabel(canvas_);
        cw.caption->setGeometry(d->left, d->top - CAPTION_GAP, std::max(d->width, 40), 16);
        cw.caption->setBuddy(cw.widget);
        // A caption as wide as its control may reach over a small control beside its text: a
        // click there is the control's.
        cw.caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    c.backend_data = &(ctrls_[id] = cw);
}
