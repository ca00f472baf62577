// The list box's data: the rows split at their column escapes "\033p<pixels>l", and a model
// over the stored rows (no copy): the rows that the list's filter shows, each with its tip. Row
// changes reach the view as one model reset after the callback that made them, so filling a list of
// 100,000 rows costs one reset, not one per row; each reset measures the widest row for the
// horizontal scroll range.
#include "ui/qt/qt_widgets.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>

// Whether the escape at `i` was cut off by the end of the label (a row cut to a length can end
// inside one): ESC, then nothing but a 'p' and digits up to the end.
template <class S> static bool escape_cut_off(const S& s, size_t i) {
    size_t n = static_cast<size_t>(s.size());
    if (i + 1 < n && s[i + 1] != 'p')
        return false;
    for (size_t j = i + 2; j < n; j++)
        if (s[j] < '0' || s[j] > '9')
            return false;
    return true;
}

std::vector<list_column> list_columns(const QString& label, const QFontMetrics* fm) {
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
        if (label[i] == esc && escape_cut_off(label, i))
            break;
        if (label[i] != esc)
            piece += label[i];
        i++;
    }
    cols.push_back({x, piece});
    // A column never starts inside the text before it: this font may be wider than the one the
    // pixel places were chosen for, and overlapping text cannot be read.
    if (fm)
        for (size_t c = 1; c < cols.size(); c++) {
            const list_column& prev = cols[c - 1];
            int end = prev.x + fm->horizontalAdvance(prev.text);
            if (!prev.text.isEmpty() && end > cols[c].x)
                cols[c].x = end + LIST_COLUMN_GAP;
        }
    return cols;
}

// Pixel extent of a row: the furthest end of any of its columns, measured with a table of
// fractional character advances (one lookup a byte, fast enough for every row of a big list).
static int row_extent(std::string_view s, const double* adv) {
    double extent = 0, width = 0;
    int start = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '\033' && i + 1 < s.size() && s[i + 1] == 'p') {
            size_t j = i + 2;
            long px = 0;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9' && px < 100000)
                px = px * 10 + (s[j++] - '0');
            if (j > i + 2 && j < s.size() && s[j] == 'l') {
                extent = std::max(extent, start + width);
                int end = start + static_cast<int>(std::ceil(width));
                start = width > 0 && end > px ? end + LIST_COLUMN_GAP : static_cast<int>(px);
                width = 0;
                i = j;
                continue;
            }
        }
        if (s[i] == '\033' && escape_cut_off(s, i))
            break;
        width += adv[static_cast<unsigned char>(s[i])];
    }
    return static_cast<int>(std::ceil(std::max(extent, start + width)));
}

ui_ctrl* qt_stored_ctrl(int panel, int control) {
    ui_panel* p = ui_panel_of(panel);
    return p ? p->find(control) : nullptr;
}

list_model::list_model(int panel, int control, QObject* parent)
    : QAbstractListModel(parent), panel_(panel), control_(control),
      table_(control == MAIN_NODE_LIST || control == RES_NODE_LIST) {
}

QString list_model::column_text(int row, int column) const {
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    if (!c || row < 0 || row >= ui_row_count(*c) || column < 0)
        return QString();
    const QString label = qt_text(ui_row_label(*c, row));
    QString cells[NODE_CELLS];
    if (table_ && node_row_cells(label, cells))
        return column < NODE_CELLS ? cells[column] : QString();
    const std::vector<list_column> cols = list_columns(label);
    return column < static_cast<int>(cols.size()) ? cols[column].text : QString();
}

int list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int list_model::base_stored(int shown) const {
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    if (!c || shown < 0)
        return -1;
    if (c->filtered)
        return shown < static_cast<int>(c->shown.size()) ? c->shown[shown] : -1;
    return shown < ui_row_count(*c) ? shown : -1;
}

int list_model::base_shown(int stored) const {
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    if (!c || stored < 0 || stored >= ui_row_count(*c))
        return -1;
    if (!c->filtered)
        return stored;
    auto at = std::lower_bound(c->shown.begin(), c->shown.end(), stored);
    return at != c->shown.end() && *at == stored ? static_cast<int>(at - c->shown.begin()) : -1;
}

int list_model::stored_row(int shown) const {
    if (order_.empty())
        return base_stored(shown);
    return shown >= 0 && shown < static_cast<int>(order_.size()) ? base_stored(order_[shown]) : -1;
}

int list_model::shown_row(int stored) const {
    const int base = base_shown(stored);
    if (rank_.empty() || base < 0)
        return base;
    return base < static_cast<int>(rank_.size()) ? rank_[base] : -1;
}

void list_model::set_sort(int column, bool descending) {
    sort_col_ = column;
    sort_desc_ = descending;
    dirty_ = true;
    sync();
}

// The sort key of a column's text: its number when it reads as one after its "x: " or the
// like, else the text itself (node titles: "Node 12:" orders by the number in it).
namespace {
struct sort_key {
    bool number;
    double value;
    QString text;
};

sort_key key_of(const QString& col) {
    QString t = col.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    if (colon >= 0 && colon + 1 < t.size()) {
        bool ok = false;
        const double v = t.mid(colon + 1).trimmed().toDouble(&ok);
        if (ok)
            return {true, v, t};
    }
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    bool ok = false;
    const double v = t.section(QLatin1Char(' '), -1).toDouble(&ok);
    return ok ? sort_key{true, v, t} : sort_key{false, 0.0, t};
}

bool key_less(const sort_key& a, const sort_key& b) {
    if (a.number != b.number)
        return a.number; // numbers first
    if (a.number && a.value != b.value)
        return a.value < b.value;
    return a.text < b.text;
}
} // namespace

void list_model::sort_rows() {
    order_.clear();
    rank_.clear();
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    if (sort_col_ < 0 || !c)
        return;
    std::vector<sort_key> keys(shown_);
    for (int b = 0; b < shown_; b++)
        keys[b] = key_of(column_text(base_stored(b), sort_col_));
    order_.resize(shown_);
    for (int b = 0; b < shown_; b++)
        order_[b] = b;
    const bool desc = sort_desc_;
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return desc ? key_less(keys[b], keys[a]) : key_less(keys[a], keys[b]);
    });
    rank_.assign(shown_, -1);
    for (int s = 0; s < shown_; s++)
        rank_[order_[s]] = s;
}

QVariant list_model::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid())
        return QVariant();
    const ui_ctrl* c = qt_stored_ctrl(panel_, control_);
    const int row = stored_row(index.row());
    if (!c || row < 0 || row >= ui_row_count(*c))
        return QVariant();
    if (role == Qt::ToolTipRole) {
        const std::string& tip = ui_row_tooltip(*c, row);
        return tip.empty() ? QVariant() : QVariant(qt_text(tip));
    }
    return qt_text(ui_row_label(*c, row));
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
    shown_ = !c ? 0 : c->filtered ? static_cast<int>(c->shown.size()) : ui_row_count(*c);
    double adv[256];
    QFontMetricsF fm(static_cast<QWidget*>(parent())->font());
    for (int b = 0; b < 256; b++)
        adv[b] = b < 128 ? fm.horizontalAdvance(QLatin1Char(static_cast<char>(b))) : fm.maxWidth();
    adv[0x1b] = 0;
    extent_ = 0;
    cell_w_.clear();
    int widths[NODE_CELLS];
    for (int row = 0, n = c ? ui_row_count(*c) : 0; row < n; row++) {
        const std::string_view label = ui_row_label(*c, row);
        if (table_ && node_cell_widths(label, adv, widths)) {
            cell_w_.resize(NODE_CELLS, 0);
            for (int k = 0; k < NODE_CELLS; k++)
                cell_w_[k] = std::max(cell_w_[k], widths[k]);
        } else {
            extent_ = std::max(extent_, row_extent(label, adv));
        }
    }
    sort_rows();
    endResetModel();
    return true;
}
