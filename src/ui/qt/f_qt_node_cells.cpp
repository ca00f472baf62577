// node_row_cells: a node list row as the table of the node lists shows it, six cells: the
// node's title, x, y, z, what it holds and what it carries. The row itself keeps its columns
// (title, x at 150, y at 260, z at 370, then at 480 the held degrees of freedom, and after 11
// blanks the loads, which follow z when nothing is held): only the loads are split off into a
// cell of their own, and the held and load texts lose their leading blanks. A row is a node row
// when its second column starts with "x: " and any third and fourth with "y: " and "z: " (a
// row cut short, as the results panel's are, is one too); other rows give false.
// node_cell_widths measures the same cells with a table of character advances, in place (the
// list measures every row of a big list this way).
#include "ui/qt/qt_widgets.h"

#include <cmath>

namespace {

bool blank(char c) {
    return c == ' ';
}
bool blank(QChar c) {
    return c == QLatin1Char(' ');
}
bool is(char c, char want) {
    return c == want;
}
bool is(QChar c, char want) {
    return c == QLatin1Char(want);
}
std::string part(const std::string& s, size_t from, size_t n) {
    return s.substr(from, n);
}
QString part(const QString& s, qsizetype from, qsizetype n) {
    return s.mid(from, n);
}

// A part of the row, [from, to).
struct span {
    size_t from, to;
    bool empty() const {
        return to <= from;
    }
};

template <class S> span trimmed(const S& s, span r) {
    while (r.from < r.to && blank(s[r.from]))
        r.from++;
    while (r.to > r.from && blank(s[r.to - 1]))
        r.to--;
    return r;
}

template <class S> bool starts(const S& s, span r, const char* prefix) {
    for (size_t i = 0; prefix[i]; i++)
        if (r.from + i >= r.to || !is(s[r.from + i], prefix[i]))
            return false;
    return true;
}

// The row's columns, split at its escapes "\033p<pixels>l" (an escape cut off by the end of the
// row ends it): how many (at most MOST_PIECES; -1 for more).
const int MOST_PIECES = 16;
template <class S> int pieces(const S& s, span* out) {
    const size_t n = static_cast<size_t>(s.size());
    size_t start = 0, i = 0;
    int count = 0;
    while (i < n) {
        if (is(s[i], '\033')) {
            size_t j = i + 1;
            if (j < n && is(s[j], 'p')) {
                j++;
                while (j < n && s[j] >= '0' && s[j] <= '9')
                    j++;
                if (j < n && is(s[j], 'l')) {
                    if (count == MOST_PIECES)
                        return -1;
                    out[count++] = {start, i};
                    start = i = j + 1;
                    continue;
                }
                if (j == n)
                    break; // cut off inside the escape
            }
        }
        i++;
    }
    if (count == MOST_PIECES)
        return -1;
    out[count++] = {start, i};
    return count;
}

// Splits r at its 11 blanks (the loads' lead) into what comes before and the loads (trimmed;
// empty without them).
template <class S> void split_loads(const S& s, span r, span* before, span* loads) {
    *before = r;
    *loads = {r.to, r.to};
    for (size_t i = r.from; i + 11 <= r.to; i++) {
        size_t k = 0;
        while (k < 11 && blank(s[i + k]))
            k++;
        if (k == 11) {
            *before = {r.from, i};
            *loads = trimmed(s, span{i, r.to});
            return;
        }
    }
}

// The cells as parts of the row, and the further columns (nothing a node row holds, kept with
// the loads, each trimmed, the empty ones left out) in *extra; how many of those, or -1 for a
// row that is not a node row.
template <class S> int cells_of(const S& s, span cells[NODE_CELLS], span extra[MOST_PIECES]) {
    span p[MOST_PIECES];
    const int n = pieces(s, p);
    if (n < 2 || !starts(s, p[1], "x: ") || (n > 2 && !starts(s, p[2], "y: ")) ||
        (n > 3 && !starts(s, p[3], "z: ")))
        return -1;
    for (int c = 0; c < NODE_CELLS; c++)
        cells[c] = {0, 0};
    for (int c = 0; c < 3 && c < n; c++)
        cells[c] = p[c];
    if (n > 3)
        split_loads(s, p[3], &cells[3], &cells[5]);
    if (n > 4) {
        span held, loads;
        split_loads(s, p[4], &held, &loads);
        cells[4] = trimmed(s, held);
        if (!loads.empty())
            cells[5] = loads;
    }
    int extras = 0;
    for (int c = 5; c < n; c++)
        if (const span more = trimmed(s, p[c]); !more.empty())
            extra[extras++] = more;
    return extras;
}

template <class S> bool texts_of(const S& label, S cells[NODE_CELLS]) {
    span at[NODE_CELLS], extra[MOST_PIECES];
    const int extras = cells_of(label, at, extra);
    if (extras < 0)
        return false;
    for (int c = 0; c < NODE_CELLS; c++)
        cells[c] = at[c].empty() ? S() : part(label, at[c].from, at[c].to - at[c].from);
    for (int e = 0; e < extras; e++) {
        const S more = part(label, extra[e].from, extra[e].to - extra[e].from);
        cells[5] = cells[5].size() != 0 ? cells[5] + S("  ") + more : more;
    }
    return true;
}

} // namespace

bool node_row_cells(const QString& label, QString cells[NODE_CELLS]) {
    return texts_of(label, cells);
}

bool node_row_cells(const std::string& label, std::string cells[NODE_CELLS]) {
    return texts_of(label, cells);
}

bool node_cell_widths(std::string_view label, const double* advance, int widths[NODE_CELLS]) {
    span at[NODE_CELLS], extra[MOST_PIECES];
    const int extras = cells_of(label, at, extra);
    if (extras < 0)
        return false;
    auto width = [&](span r) {
        double w = 0;
        for (size_t i = r.from; i < r.to; i++)
            w += advance[static_cast<unsigned char>(label[i])];
        return w;
    };
    double w[NODE_CELLS];
    for (int c = 0; c < NODE_CELLS; c++)
        w[c] = width(at[c]);
    bool loads = !at[5].empty();
    for (int e = 0; e < extras; e++) {
        w[5] = loads ? w[5] + 2 * advance[static_cast<unsigned char>(' ')] + width(extra[e])
                     : width(extra[e]);
        loads = true;
    }
    for (int c = 0; c < NODE_CELLS; c++)
        widths[c] = static_cast<int>(std::ceil(w[c]));
    return true;
}
