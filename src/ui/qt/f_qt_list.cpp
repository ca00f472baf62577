// The list box: a model over the stored rows (no copy), a view that turns clicks, keys and the
// right button into user input, and a delegate that draws each "\033p<pixels>l" column at its
// pixel x. Row changes reach the view as one model reset after the callback that made them, so
// filling a list of 100,000 rows costs one reset, not one per row.
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

std::vector<list_column> list_columns(const QString& label) {
    std::vector<list_column> cols;
    const QChar esc(0x1b);
    int x = 0, i = 0;
    QString piece;
    while (i < label.size()) {
        if (label[i] == esc && i + 1 < label.size() && label[i + 1] == QLatin1Char('p')) {
            int j = i + 2;
            long px = 0;
            while (j < label.size() && label[j].isDigit() && px < 100000)
                px = px * 10 + label[j++].digitValue();
            if (j > i + 2 && j < label.size() && label[j] == QLatin1Char('l')) {
                if (!piece.isEmpty() || !cols.empty())
                    cols.push_back({x, piece});
                piece.clear();
                x = static_cast<int>(px);
                i = j + 1;
                continue;
            }
        }
        if (label[i] != esc)
            piece += label[i];
        i++;
    }
    cols.push_back({x, piece});
    return cols;
}

// Pixel extent of a row: the furthest end of any of its columns, measured with a table of
// character advances (one lookup a byte, fast enough for every row of a big list).
static int row_extent(const std::string& s, const int* adv) {
    int extent = 0, start = 0, width = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '\033' && i + 1 < s.size() && s[i + 1] == 'p') {
            size_t j = i + 2;
            long px = 0;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9' && px < 100000)
                px = px * 10 + (s[j++] - '0');
            if (j > i + 2 && j < s.size() && s[j] == 'l') {
                extent = std::max(extent, start + width);
                start = static_cast<int>(px);
                width = 0;
                i = j;
                continue;
            }
        }
        width += adv[static_cast<unsigned char>(s[i])];
    }
    return std::max(extent, start + width);
}

ui_ctrl* qt_stored_ctrl(int panel, int control) {
    ui_panel* p = ui_panel_of(panel);
    return p ? p->find(control) : nullptr;
}

list_model::list_model(int panel, int control, QObject* parent)
    : QAbstractListModel(parent), panel_(panel), control_(control) {
}

int list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant list_model::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    if (!c || index.row() >= static_cast<int>(c->rows.size()))
        return QVariant();
    return qt_text(c->rows[index.row()].label);
}

Qt::ItemFlags list_model::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void list_model::rows_changed() {
    dirty_ = true;
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(
        parent(), [view = static_cast<list_view*>(parent())] { view->sync(); },
        Qt::QueuedConnection);
}

bool list_model::sync() {
    queued_ = false;
    if (!dirty_)
        return false;
    dirty_ = false;
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    beginResetModel();
    shown_ = c ? static_cast<int>(c->rows.size()) : 0;
    int adv[256];
    QFontMetrics fm(static_cast<QWidget*>(parent())->font());
    for (int b = 0; b < 256; b++)
        adv[b] = b < 128 ? fm.horizontalAdvance(QLatin1Char(static_cast<char>(b))) : fm.maxWidth();
    adv[0x1b] = 0;
    extent_ = 0;
    if (c)
        for (const list_row& r : c->rows)
            extent_ = std::max(extent_, row_extent(r.label, adv));
    endResetModel();
    return true;
}

list_view::list_view(int panel, int control, QWidget* parent)
    : QListView(parent), panel_(panel), control_(control),
      model_(new list_model(panel, control, this)) {
    setModel(model_);
    setItemDelegate(new list_delegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { current_moved(current); });
}

void list_view::current_moved(const QModelIndex& current) {
    if (programmatic_ || !current.isValid())
        return;
    if (user_select_row(panel_, control_, current.row()) != 0)
        show_current();
}

void list_view::show_current() {
    if (model_->dirty())
        return; // the pending sync shows it
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    int row = c ? c->current : -1;
    programmatic_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        QModelIndex index = model_->index(row);
        if (selectionModel()->currentIndex() != index)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    programmatic_ = false;
}

void list_view::sync() {
    programmatic_ = true;
    bool changed = model_->sync();
    programmatic_ = false;
    if (changed)
        show_current();
}

void list_view::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the current row; the right one asks for the row's panel and
    // leaves the current row where it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        user_right_click(panel_, control_);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void list_view::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void list_view::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void list_view::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key (or Shift+F10) is the keyboard's right click; the mouse's came with its press.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        user_right_click(panel_, control_);
}

list_delegate::list_delegate(list_view* view) : QStyledItemDelegate(view), view_(view) {
}

void list_delegate::paint(QPainter* painter,
                          const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString label = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    for (const list_column& col : list_columns(label)) {
        QRect r(opt.rect.left() + col.x, opt.rect.top(), opt.rect.width() + 100000,
                opt.rect.height());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, col.text);
    }
    painter->restore();
}

QSize list_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    int height = QFontMetrics(option.font).height() + 2;
    // At least as wide as the list less a vertical scroll bar, so a highlighted row spans the
    // list, without making room for a horizontal bar that no row needs.
    int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    int room = view_->contentsRect().width() - bar;
    int width = std::max(view_->rows()->extent() + 6, room);
    return QSize(width, height);
}
