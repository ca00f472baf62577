// The list box on screen: a view that turns clicks and keys into a new current row (event 2),
// a double click into event 4 on its row, and the right button or the menu key into a right
// click (event 5) that leaves the current row alone; it shows the rows that the list's filter
// shows. And a delegate that draws each column of a row at its pixel x, left aligned.
#include "ui/qt/qt_widgets.h"
#include "ui/ui_input.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The column titles of the lists whose rows have columns: the node lists (title, the three
// coordinates, what the node holds, what it carries; placed over the table's columns once it has
// rows, see place_titles) and the rankings (rank, mode, share), at the pixel x of the rows' own
// columns.
std::vector<list_column> column_titles(int control) {
    auto cols = [](std::initializer_list<std::pair<int, const char*>> c) {
        std::vector<list_column> out;
        for (const auto& [x, t] : c)
            out.push_back({x, QString::fromLatin1(t)});
        return out;
    };
    switch (control) {
        case MAIN_NODE_LIST:
        case RES_NODE_LIST:
            return cols(
                {{0, "Name"}, {150, "x"}, {260, "y"}, {370, "z"}, {480, "Held"}, {620, "Loads"}});
        case RES_OVERALL_LIST:
            return cols({{0, "Rank"}, {40, "M"}, {70, "%"}});
        case RES_LIST_TX:
        case RES_LIST_TY:
        case RES_LIST_TZ:
        case RES_LIST_RX:
        case RES_LIST_RY:
        case RES_LIST_RZ:
            return cols({{0, "Rank"}, {43, "M"}, {76, "%"}});
        default:
            return {};
    }
}

// The header strip: the titles in the list's font, bold, moved with the rows' horizontal scroll.
class list_header final : public QWidget {
  public:
    explicit list_header(list_view* list) : QWidget(list), list_(list) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    QSize sizeHint() const override {
        return QSize(100, QFontMetrics(font()).height() + 4);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                 QPalette::ButtonText));
        const int dx = list_->horizontalScrollBar()->value();
        const int sorted = list_->rows()->sort_column();
        for (size_t i = 0; i < list_->header().size(); i++) {
            const list_column& c = list_->header()[i];
            QString t = c.text;
            if (static_cast<int>(i) == sorted)
                t += list_->rows()->sort_descending() ? QStringLiteral(" \u25BC")
                                                      : QStringLiteral(" \u25B2");
            p.drawText(QRect(c.x - dx + 1, 0, 100000, height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
        }
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

    // A click on a title sorts by its column (sortable lists only).
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !list_->sortable())
            return QWidget::mousePressEvent(event);
        const int x = qRound(event->position().x()) + list_->horizontalScrollBar()->value();
        int column = -1;
        for (size_t i = 0; i < list_->header().size(); i++)
            if (x >= list_->header()[i].x)
                column = static_cast<int>(i);
        if (column >= 0)
            list_->sort_by(column);
        update();
    }

  private:
    list_view* list_;
};

} // namespace

bool list_view::sortable() const {
    // The node lists: their order (the file's) is not what they are for. The rankings' order
    // is.
    return control_ == MAIN_NODE_LIST || control_ == RES_NODE_LIST;
}

void list_view::sort_by(int column) {
    list_model* m = model_;
    if (m->sort_column() != column)
        m->set_sort(column, false);
    else if (!m->sort_descending())
        m->set_sort(column, true);
    else
        m->set_sort(-1, false);
    show_current();
}

list_view::list_view(int panel, int control, QWidget* parent)
    : QListView(parent), panel_(panel), control_(control),
      model_(new list_model(panel, control, this)) {
    setModel(model_);
    setItemDelegate(new list_delegate(this));
    setUniformItemSizes(true);
    // A list that only shows rows (a ranking) highlights none, so that a panel of several
    // lists does not look as if a row were chosen in each.
    const ctrl_def* d = find_ctrl_def(control);
    show_only_ = d && d->show_only;
    setSelectionMode(show_only_ ? QAbstractItemView::NoSelection
                                : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { current_moved(current); });
    header_cols_ = column_titles(control);
    if (!header_cols_.empty()) {
        header_ = new list_header(this);
        header_->setToolTip(
            control == MAIN_NODE_LIST || control == RES_NODE_LIST
                ? QStringLiteral("Name, position, held degrees of freedom and loads of each node; "
                                 "positions, forces and moments in the consistent units of the "
                                 "body file")
                : QStringLiteral("Rank, mode (M1 is mode 1) and its share of the participation "
                                 "in percent"));
        if (sortable())
            header_->setToolTip(header_->toolTip() +
                                QStringLiteral(". Click a title to sort by its column (again: the "
                                               "other way, a third time: file order)"));
        setViewportMargins(0, header_->sizeHint().height(), 0, 0);
        place_header();
    }
}

void list_view::place_titles() {
    if (!table())
        return;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int arrow = fm.horizontalAdvance(QStringLiteral(" \u25BC")); // room for the sort mark
    const std::vector<int>& widths = rows()->cell_widths();
    int x = 0;
    for (size_t i = 0; i < header_cols_.size() && i < widths.size(); i++) {
        header_cols_[i].x = x;
        table_end_ = x + std::max(widths[i], fm.horizontalAdvance(header_cols_[i].text) + arrow);
        x = table_end_ + NODE_CELL_GAP;
    }
    if (header_)
        header_->update();
}

std::vector<list_column> list_view::cells(const QString& label) const {
    std::vector<list_column> out;
    QString cells[NODE_CELLS];
    if (!table() || !node_row_cells(label, cells))
        return out;
    int last = NODE_CELLS - 1;
    while (last > 0 && cells[last].isEmpty())
        last--;
    for (int i = 0; i <= last && i < static_cast<int>(header_cols_.size()); i++)
        out.push_back({header_cols_[i].x, cells[i]});
    return out;
}

int list_view::content_width() const {
    return table() ? std::max(rows()->extent(), table_end_) : rows()->extent();
}

void list_view::place_header() {
    if (!header_)
        return;
    const QRect v = viewport()->geometry();
    header_->setGeometry(v.left(), v.top() - header_->sizeHint().height(), v.width(),
                         header_->sizeHint().height());
    header_->update();
}

void list_view::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    place_header();
}

void list_view::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    if (header_ && dx != 0)
        header_->update();
}

void list_view::current_moved(const QModelIndex& current) {
    if (programmatic_ || !current.isValid())
        return;
    const int row = model_->stored_row(current.row());
    if (qt_deliver([&] { return user_select_row(panel_, control_, row); }) != 0)
        show_current();
}

void list_view::show_current() {
    if (model_->dirty())
        return; // the pending sync shows it
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    int row = c ? model_->shown_row(c->current) : -1;
    programmatic_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        QModelIndex index = model_->index(row);
        if (selectionModel()->currentIndex() != index)
            selectionModel()->setCurrentIndex(index, show_only_
                                                         ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::ClearAndSelect);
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
        place_titles();
    if (changed)
        show_current();
}

QItemSelectionModel::SelectionFlags list_view::selectionCommand(const QModelIndex& index,
                                                                const QEvent*) const {
    // The current row is always the one highlighted: no Ctrl+click or click beside the rows
    // takes the highlight away.
    return index.isValid() && !show_only_ ? QItemSelectionModel::ClearAndSelect
                                          : QItemSelectionModel::NoUpdate;
}

void list_view::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the current row; the right one asks for the row's panel and
    // leaves the current row where it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        qt_deliver([this] { return user_right_click(panel_, control_); });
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
    event->accept();
    if (event->button() != Qt::LeftButton || show_only_)
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    const int row = model_->stored_row(at.row());
    qt_deliver([&] { return user_double_click_row(panel_, control_, row); });
}

void list_view::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key (or Shift+F10) is the keyboard's right click; the mouse's came with its press.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        qt_deliver([this] { return user_right_click(panel_, control_); });
}

list_delegate::list_delegate(list_view* view) : QStyledItemDelegate(view), view_(view) {
}

QColor list_delegate::warning_colour() {
    return QColor(0xb0, 0x50, 0x00); // dark orange: readable on white, apart from the text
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
    QFontMetrics fm(opt.font);
    bool first = true;
    std::vector<list_column> cols = view_->cells(label);
    if (cols.empty())
        cols = list_columns(label, &fm);
    for (const list_column& col : cols) {
        QRect r(opt.rect.left() + col.x, opt.rect.top(), opt.rect.width() + 100000,
                opt.rect.height());
        // A column that says "warning" (the model check's status): the warning sign before it
        // and the text in the warning colour.
        if (!first && col.text == QLatin1String("warning")) {
            const int side = std::max(8, fm.height() - 2);
            style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, w)
                .paint(painter, QRect(r.left(), r.top() + (r.height() - side) / 2, side, side));
            r.setLeft(r.left() + side + 3);
            painter->save();
            if (!selected)
                painter->setPen(warning_colour());
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, col.text);
            painter->restore();
        } else {
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, col.text);
        }
        first = false;
    }
    painter->restore();
}

QSize list_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    int height = QFontMetrics(option.font).height() + 2;
    // At least as wide as the list less a vertical scroll bar, so a highlighted row spans the
    // list, without making room for a horizontal bar that no row needs.
    int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    int room = view_->contentsRect().width() - bar;
    int width = std::max(view_->content_width() + 4, room);
    return QSize(width, height);
}
