// The graph: paints the stored plots of a graph control in graph units, 0..x_max by 0..y_max
// mapped uniformly onto the widget (aspect kept, centred; the identity at the plotting area's
// own size), (0, 0) at the bottom left and y upwards; a larger widget shows more around it. Point
// sets are painted in one pass per plot (a filled square per point, a larger one for the big
// style, or a hollow square, triangle or circle around it) into a canvas that is then shown;
// texts in a small font; later plots paint over earlier ones; points outside the area are
// dropped. A point set's per-point shading: filled markers fade into the background with their
// depth (nearer ones darker, drawn last, over farther ones), or take their own colours (drawn
// unfaded, nearer over farther, so that they read as on the colour scale); names
// are written beside their points after every plot, nearest first, each only where it overlaps
// no name already written, at most MAX_NAMES of them; the colour scale stands in the top right
// corner of the units' box.
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// Filled markers are sized to the drawing: the larger the point set and the more crowded the
// area, the smaller (from 7 pixels for a few nodes down to 2 for a million), and a graph
// enlarged with its window enlarges them; the big marker (the node chosen) is twice as large.
static int solid_side(size_t points, double widget_scale) {
    const double per_area = points / std::max(1.0, widget_scale * widget_scale);
    const int side = per_area <= 100      ? 7
                     : per_area <= 1000   ? 6
                     : per_area <= 10000  ? 4
                     : per_area <= 100000 ? 3
                                          : 2;
    return side;
}
static const int HOLLOW_SIDE = 11; // hollow marker: stands out around a filled one
static const int RING_SIDE = 15;   // hollow triangle and circle: around the origin's too
// Names: a screen holds a few hundred readable ones at most; past that they are noise.
static const int MAX_NAMES = 300;
// The farthest points' markers keep this share of their colour (the rest is background), in
// DEPTH_LEVELS steps.
static const double FARTHEST_KEEPS = 0.4;
static const int DEPTH_LEVELS = 16;

graph_widget::graph_widget(int panel, int control, double x_max, double y_max, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control), x_max_(x_max > 0 ? x_max : 1),
      y_max_(y_max > 0 ? y_max : 1) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // resting on a marker shows its tip
    setFocusPolicy(Qt::StrongFocus);
}

static int button_of(Qt::MouseButton b) {
    return b == Qt::LeftButton     ? GRAPH_LEFT
           : b == Qt::RightButton  ? GRAPH_RIGHT
           : b == Qt::MiddleButton ? GRAPH_MIDDLE
                                   : 0;
}

int graph_widget::send(int action, int button, QPointF at, double wheel, int key) {
    const QPointF u = to_units(at), u0 = to_units(press_);
    graph_mouse m{action, button, key, u.x(), u.y(), u0.x(), u0.y(), wheel, scale()};
    return qt_deliver([&] { return user_graph_mouse(panel_, control_, m); });
}

void graph_widget::mousePressEvent(QMouseEvent* event) {
    const int b = button_of(event->button());
    if (!b || button_) // one button at a time
        return QWidget::mousePressEvent(event);
    press_ = event->position();
    button_ = b;
    dragging_ = false;
    send(GRAPH_PRESS, b, press_);
}

static Qt::MouseButton qt_button(int b) {
    return b == GRAPH_LEFT ? Qt::LeftButton : b == GRAPH_RIGHT ? Qt::RightButton : Qt::MiddleButton;
}

// The press ends without a release reaching the graph: a command of the press opened a panel
// (the window is dimmed then and gets no mouse events), or the button came up elsewhere.
void graph_widget::end_press() {
    button_ = 0;
    dragging_ = false;
    after_double_ = false;
}

void graph_widget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        end_press();
    QWidget::changeEvent(event);
}

void graph_widget::mouseMoveEvent(QMouseEvent* event) {
    if (button_ && !(event->buttons() & qt_button(button_)))
        end_press(); // its release went elsewhere: a move with no button is no drag
    if (!button_) {
        send(GRAPH_HOVER, 0, event->position());
        return;
    }
    if (!dragging_ &&
        (event->position() - press_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ = true;
    if (dragging_)
        send(GRAPH_DRAG, button_, event->position());
}

void graph_widget::mouseReleaseEvent(QMouseEvent* event) {
    if (button_of(event->button()) != button_ || !button_)
        return QWidget::mouseReleaseEvent(event);
    const int b = button_;
    button_ = 0;
    if (!dragging_ && !after_double_)
        send(GRAPH_CLICK, b, event->position());
    after_double_ = false;
    dragging_ = false;
    send(GRAPH_RELEASE, b, event->position());
}

void graph_widget::mouseDoubleClickEvent(QMouseEvent* event) {
    const int b = button_of(event->button());
    if (!b)
        return QWidget::mouseDoubleClickEvent(event);
    press_ = event->position();
    button_ = b;
    dragging_ = false;
    after_double_ = true;
    send(GRAPH_DOUBLE_CLICK, b, press_);
}

void graph_widget::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0)
        return QWidget::wheelEvent(event);
    event->accept();
    send(GRAPH_WHEEL, 0, event->position(), steps);
}

void graph_widget::keyPressEvent(QKeyEvent* event) {
    int key = -1;
    switch (event->key()) {
        case Qt::Key_Left:
            key = GRAPH_KEY_LEFT;
            break;
        case Qt::Key_Right:
            key = GRAPH_KEY_RIGHT;
            break;
        case Qt::Key_Up:
            key = GRAPH_KEY_UP;
            break;
        case Qt::Key_Down:
            key = GRAPH_KEY_DOWN;
            break;
        default:
            return QWidget::keyPressEvent(event);
    }
    event->accept();
    send(GRAPH_KEY, 0, mapFromGlobal(QCursor::pos()), 0.0, key);
}

QColor graph_widget::background() {
    // Mid grey-blue: black nodes, the red selection and the white origin all stand out on it.
    return QColor(0x70, 0x84, 0x9c);
}

double graph_widget::scale() const {
    return std::min(width() / x_max_, height() / y_max_);
}

QPointF graph_widget::to_pixels(double x, double y) const {
    const double s = scale();
    return QPointF((width() - x_max_ * s) / 2 + x * s, (height() + y_max_ * s) / 2 - y * s);
}

QPointF graph_widget::to_units(QPointF pixel) const {
    const double s = scale();
    return QPointF((pixel.x() - (width() - x_max_ * s) / 2) / s,
                   ((height() + y_max_ * s) / 2 - pixel.y()) / s);
}

static QColor rgb(int color) {
    return QColor((color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff);
}

// Filled squares of `side` pixels go straight into the canvas' pixels, their top left corners
// `at(0)` .. `at(count - 1)`: a hundred thousand of them in a few milliseconds, where a paint
// call per square (or even one batched call) costs far more.
template <class At>
static void fill_squares(QImage& canvas, size_t count, At at, int side, QRgb color) {
    const int w = canvas.width(), h = canvas.height();
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    for (size_t k = 0; k < count; k++) {
        const auto r = at(k);
        int x0 = std::max(r.x, 0), x1 = std::min(r.x + side - 1, w - 1);
        int y0 = std::max(r.y, 0), y1 = std::min(r.y + side - 1, h - 1);
        for (int y = y0; y <= y1; y++) {
            QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = x0; x <= x1; x++)
                line[x] = color;
        }
    }
}

// A hollow triangle or circle of `side` device pixels, drawn smooth once per paint: the
// sprite that stamp() copies onto every mark of a plot.
static QImage ring_sprite(int style, int side, QColor color, double dpr) {
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(color, 2.0 * dpr, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double m = 1.0 * dpr; // room for the pen's half width
    const QRectF box(m, m, side - 2 * m, side - 2 * m);
    if (style == VAL_EMPTY_CIRCLE) {
        p.drawEllipse(box);
    } else {
        // Point up, base below the marker's middle: the sign of a support.
        const QPointF corners[3] = {QPointF(box.center().x(), box.top()), box.bottomRight(),
                                    box.bottomLeft()};
        p.drawPolygon(corners, 3);
    }
    return sprite;
}

// A smooth round marker of `side` device pixels, filled: the node markers.
static QImage disc_sprite(int side, QColor color) {
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, side, side));
    return sprite;
}

// Blends `sprite` onto the canvas at every mark (its top left corner `at(k)` there): only the
// sprite's inked pixels are touched, so thousands of marks cost a millisecond or so, where a
// smooth paint call per mark costs many.
template <class At> static void stamp(QImage& canvas, size_t count, At at, const QImage& sprite) {
    struct ink {
        int dx, dy;
        QRgb rgb; // premultiplied
    };
    std::vector<ink> inked;
    for (int y = 0; y < sprite.height(); y++)
        for (int x = 0; x < sprite.width(); x++)
            if (const QRgb c = sprite.pixel(x, y); qAlpha(c) > 0)
                inked.push_back({x, y, c});
    const int w = canvas.width(), h = canvas.height();
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    for (size_t k = 0; k < count; k++) {
        const auto r = at(k);
        for (const ink& i : inked) {
            const int x = r.x + i.dx, y = r.y + i.dy;
            if (x < 0 || y < 0 || x >= w || y >= h)
                continue;
            QRgb& d = reinterpret_cast<QRgb*>(bits + y * stride)[x];
            const int keep = 255 - qAlpha(i.rgb);
            d = qRgb(qRed(i.rgb) + qRed(d) * keep / 255, qGreen(i.rgb) + qGreen(d) * keep / 255,
                     qBlue(i.rgb) + qBlue(d) * keep / 255);
        }
    }
}

void graph_widget::paintEvent(QPaintEvent*) {
    // The canvas has the screen's pixels (several per widget pixel on a high-density screen),
    // so markers and lines stay sharp.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
    if (canvas_.size() != pixels)
        canvas_ = QImage(pixels, QImage::Format_RGB32);
    canvas_.setDevicePixelRatio(1.0);
    canvas_.fill(background());
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    const double w = pixels.width(), h = pixels.height();
    // Device pixels per unit, and where the units' origin lies (bottom left of the box).
    const double su = std::min(w / x_max_, h / y_max_);
    const double ox = (w - x_max_ * su) / 2, oy = (h + y_max_ * su) / 2;
    static const std::vector<plot_rec> none;
    size_t most = 1; // the largest filled point set sizes every filled marker
    for (const plot_rec& plot : c ? c->plots : none)
        if (plot.kind == PLOT_XY && plot.point_style == VAL_SOLID_SQUARE)
            most = std::max(most, std::min(plot.x.size(), plot.y.size()));
    const int small_side = solid_side(most, scale());
    std::vector<point_name> names;
    for (const plot_rec& plot : c ? c->plots : none) {
        QColor color = rgb(plot.color);
        if (plot.kind == PLOT_LINE) {
            if (plot.x.size() < 2 || plot.y.size() < 2)
                continue;
            QPointF a(ox + plot.x[0] * su, oy - plot.y[0] * su),
                b(ox + plot.x[1] * su, oy - plot.y[1] * su);
            if (!std::isfinite(a.x() + a.y() + b.x() + b.y()))
                continue;
            QPainter p(&canvas_);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(color, 2.0 * dpr, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
            continue;
        }
        if (plot.kind == PLOT_TEXT) {
            if (plot.x.empty() || plot.y.empty())
                continue;
            const QPointF at(ox + plot.x[0] * su, oy - plot.y[0] * su);
            if (!std::isfinite(at.x() + at.y()))
                continue;
            QPainter p(&canvas_);
            QFont f = font();
            f.setPixelSize(qRound(11 * dpr));
            p.setFont(f);
            p.setPen(color);
            const int line = QFontMetrics(f).height();
            p.drawText(QRectF(at.x(), at.y() - line / 2.0, 100000, line),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, qt_text(plot.text));
            continue;
        }
        const int style = plot.point_style;
        const bool ring = style == VAL_EMPTY_TRIANGLE || style == VAL_EMPTY_CIRCLE;
        const bool hollow = style == VAL_EMPTY_SQUARE || ring;
        const int side = qRound((ring                            ? RING_SIDE
                                 : hollow                        ? HOLLOW_SIDE
                                 : style == VAL_BIG_SOLID_SQUARE ? std::max(8, 2 * small_side)
                                                                 : small_side) *
                                dpr);
        const double lo_x = -side, hi_x = w + side, lo_y = -side, hi_y = h + side;
        size_t n = std::min(plot.x.size(), plot.y.size());
        const bool shaded = !hollow && (plot.depth.size() == n || plot.colors.size() == n);
        marks_.clear();
        marks_.reserve(n);
        mark_point_.clear();
        if (shaded)
            mark_point_.reserve(n);
        for (size_t i = 0; i < n; i++) {
            double px = ox + plot.x[i] * su, py = oy - plot.y[i] * su;
            if (!(px > lo_x && px < hi_x && py > lo_y && py < hi_y))
                continue; // outside (or not a number): clipped
            int ix = static_cast<int>(std::floor(px)) - side / 2;
            int iy = static_cast<int>(std::floor(py)) - side / 2;
            marks_.push_back({ix, iy});
            if (shaded)
                mark_point_.push_back(static_cast<uint32_t>(i));
            if (plot.names.size() == n && !plot.names[i].empty()) // clear of a chosen marker
                names.push_back({plot.depth.size() == n ? plot.depth[i] : 0.0, px + side + 2 * dpr,
                                 py, &plot.names[i]});
        }
        if (marks_.empty())
            continue;
        if (shaded) {
            paint_shaded(plot, side);
            continue;
        }
        const auto mark = [this](size_t k) { return marks_[k]; };
        if (style == VAL_SOLID_SQUARE && side >= 3) { // round and smooth where it shows
            stamp(canvas_, marks_.size(), mark, disc_sprite(side, color));
            continue;
        }
        if (!hollow) {
            fill_squares(canvas_, marks_.size(), mark, side, color.rgb());
            continue;
        }
        if (ring) {
            stamp(canvas_, marks_.size(), mark, ring_sprite(style, side, color, dpr));
            continue;
        }
        std::vector<QRect> rects; // hollow squares: the few marked nodes
        rects.reserve(marks_.size());
        for (const mark_at& m : marks_)
            rects.emplace_back(m.x, m.y, side, side);
        QPainter p(&canvas_);
        p.setPen(QPen(color, 2.0 * dpr, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRects(rects.data(), static_cast<int>(rects.size()));
    }
    paint_names(names);
    if (c && c->scale.shown)
        paint_scale(c->scale, ox + x_max_ * su, oy - y_max_ * su);
    canvas_.setDevicePixelRatio(dpr);
    QPainter(this).drawImage(0, 0, canvas_);
}

// The filled markers of a shaded point set (marks_ and mark_point_ filled): grouped by their
// colour after the fade of their depth, the farthest group first, each group's marks in their
// order. The groups are a counting sort of the marks (mark_order_), not copies of them.
void graph_widget::paint_shaded(const plot_rec& plot, int side) {
    const QColor bg = background();
    const auto key_of = [&plot](size_t i) { // (levels - 1 - level, rgb) of point i
        const int rgb = plot.colors.empty() ? plot.color : plot.colors[i];
        int level = 0;
        if (!plot.depth.empty()) {
            const double d = plot.depth[i];
            level = d > 0.0 ? std::min(DEPTH_LEVELS - 1, static_cast<int>(d * DEPTH_LEVELS)) : 0;
        }
        return (quint64(DEPTH_LEVELS - 1 - level) << 32) | quint32(rgb & 0xffffff);
    };
    std::map<quint64, size_t> groups; // key -> the number of its marks, then its first place
    for (size_t k = 0; k < marks_.size(); k++)
        groups[key_of(mark_point_[k])]++;
    size_t place = 0;
    for (auto& g : groups)
        place += std::exchange(g.second, place);
    mark_order_.resize(marks_.size());
    {
        std::map<quint64, size_t> next = groups;
        for (size_t k = 0; k < marks_.size(); k++)
            mark_order_[next[key_of(mark_point_[k])]++] = static_cast<uint32_t>(k);
    }
    for (auto g = groups.begin(); g != groups.end(); ++g) {
        const quint64 key = g->first;
        const size_t first = g->second;
        const size_t count =
            (std::next(g) == groups.end() ? marks_.size() : std::next(g)->second) - first;
        const auto mark = [this, first](size_t k) { return marks_[mark_order_[first + k]]; };
        const int level = DEPTH_LEVELS - 1 - static_cast<int>(key >> 32);
        // Own colours are read against the colour scale: depth only orders them then.
        const double keep =
            !plot.colors.empty() ? 1.0 : 1.0 - (1.0 - FARTHEST_KEEPS) * level / (DEPTH_LEVELS - 1);
        const QColor base = rgb(static_cast<int>(key & 0xffffff));
        const QColor color(qRound(base.red() * keep + bg.red() * (1 - keep)),
                           qRound(base.green() * keep + bg.green() * (1 - keep)),
                           qRound(base.blue() * keep + bg.blue() * (1 - keep)));
        if (plot.point_style == VAL_SOLID_SQUARE && side >= 3)
            stamp(canvas_, count, mark, disc_sprite(side, color));
        else
            fill_squares(canvas_, count, mark, side, color.rgb());
    }
}

void graph_widget::paint_names(std::vector<point_name>& names) {
    names_written_.clear();
    if (names.empty())
        return;
    std::stable_sort(names.begin(), names.end(),
                     [](const point_name& a, const point_name& b) { return a.depth < b.depth; });
    const qreal dpr = devicePixelRatioF();
    QPainter p(&canvas_);
    QFont f = font();
    f.setPixelSize(qRound(10 * dpr));
    p.setFont(f);
    const QFontMetrics fm(f);
    const int line = fm.height();
    // The names written so far, by the cells of a coarse grid that their boxes touch.
    const int cell = std::max(16, 4 * line);
    std::map<std::pair<int, int>, std::vector<QRect>> taken;
    const QRect inside(0, 0, canvas_.width(), canvas_.height());
    int written = 0;
    for (const point_name& n : names) {
        if (written >= MAX_NAMES)
            break;
        const QString text = qt_text(*n.name);
        const QRect box(qRound(n.x), qRound(n.y - line / 2.0), fm.horizontalAdvance(text) + 2,
                        line);
        if (!inside.contains(box))
            continue;
        // A little room around each name, so that neighbours do not read as one.
        const QRect room = box.adjusted(-qRound(3 * dpr), -1, qRound(3 * dpr), 1);
        bool free = true;
        for (int gy = room.top() / cell; free && gy <= room.bottom() / cell; gy++)
            for (int gx = std::max(0, room.left()) / cell; free && gx <= room.right() / cell; gx++)
                for (const QRect& r : taken[{gx, gy}])
                    if (r.intersects(room)) {
                        free = false;
                        break;
                    }
        if (!free)
            continue;
        for (int gy = box.top() / cell; gy <= box.bottom() / cell; gy++)
            for (int gx = box.left() / cell; gx <= box.right() / cell; gx++)
                taken[{gx, gy}].push_back(box);
        // Light on the background, with a dark shadow so that it reads over markers too.
        p.setPen(QColor(0x10, 0x18, 0x28));
        p.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.setPen(QColor(0xf8, 0xf8, 0xf8));
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        names_written_.push_back(box);
        written++;
    }
}

// The colour scale: a bar of the scale's colours, high at the top, with the ends' values at its
// left and the caption above, its top right corner at (right, top) less a margin.
void graph_widget::paint_scale(const graph_scale& s, double right, double top) {
    const qreal dpr = devicePixelRatioF();
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = font();
    f.setPixelSize(qRound(10 * dpr));
    p.setFont(f);
    const QFontMetrics fm(f);
    const int margin = qRound(8 * dpr), bar_w = qRound(12 * dpr), bar_h = qRound(80 * dpr);
    const int line = fm.height();
    const QString caption = qt_text(s.caption);
    const QString high = QString::asprintf("%.3G", s.high), low = QString::asprintf("%.3G", s.low);
    const int x1 = qRound(right) - margin, x0 = x1 - bar_w;
    const int y0 = qRound(top) + margin + line + qRound(2 * dpr);
    const int label_w = std::max(fm.horizontalAdvance(high), fm.horizontalAdvance(low));
    const int caption_w = fm.horizontalAdvance(caption);
    // A quiet backing, half see-through: nodes behind it neither confuse the reading nor vanish.
    const int left = std::min(x0 - label_w - qRound(6 * dpr), x1 - caption_w) - qRound(4 * dpr);
    p.fillRect(QRect(left, qRound(top) + margin - qRound(3 * dpr), x1 - left + qRound(4 * dpr),
                     bar_h + line + qRound(8 * dpr)),
               QColor(0x48, 0x58, 0x6c, 150));
    for (int y = 0; y < bar_h; y++)
        p.fillRect(QRect(x0, y0 + y, bar_w, 1), rgb(scale_color(1.0 - double(y) / (bar_h - 1))));
    p.setPen(QColor(0x10, 0x18, 0x28));
    p.drawRect(QRect(x0, y0, bar_w - 1, bar_h - 1));
    p.setPen(QColor(0xf8, 0xf8, 0xf8));
    p.drawText(QRect(x1 - caption_w, y0 - line - qRound(2 * dpr), caption_w, line),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    const int gap = qRound(4 * dpr);
    p.drawText(QRect(x0 - gap - label_w, y0, label_w, line),
               Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, high);
    p.drawText(QRect(x0 - gap - label_w, y0 + bar_h - line, label_w, line),
               Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, low);
}
