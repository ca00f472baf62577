// node_row_cells: a node list row as the table of the node lists shows it, six cells: the
// node's title, x, y, z, what it holds and what it carries. The row itself keeps its columns
// (title, x at 150, y at 260, z at 370, then at 480 the held degrees of freedom, and after 11
// blanks the loads, which follow z when nothing is held): only the loads are split off into a
// cell of their own, and the held and load texts lose their leading blanks. A row is a node row
// when its second column starts with "x: " and any third and fourth with "y: " and "z: " (a
// row cut short, as the results panel's are, is one too); other rows give false.
#include "ui/qt/qt_widgets.h"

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

template <class S> S trimmed(const S& s) {
    size_t a = 0, b = static_cast<size_t>(s.size());
    while (a < b && blank(s[a]))
        a++;
    while (b > a && blank(s[b - 1]))
        b--;
    return part(s, a, b - a);
}

template <class S> bool starts(const S& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; i++)
        if (i >= static_cast<size_t>(s.size()) || !is(s[i], prefix[i]))
            return false;
    return true;
}

// The row's columns, split at its escapes "\033p<pixels>l" (an escape cut off by the end of the
// row ends it).
template <class S> std::vector<S> pieces(const S& s) {
    std::vector<S> out;
    const size_t n = static_cast<size_t>(s.size());
    size_t start = 0, i = 0;
    while (i < n) {
        if (is(s[i], '\033')) {
            size_t j = i + 1;
            if (j < n && is(s[j], 'p')) {
                j++;
                while (j < n && s[j] >= '0' && s[j] <= '9')
                    j++;
                if (j < n && is(s[j], 'l')) {
                    out.push_back(part(s, start, i - start));
                    start = i = j + 1;
                    continue;
                }
                if (j == n)
                    break; // cut off inside the escape
            }
        }
        i++;
    }
    out.push_back(part(s, start, i - start));
    return out;
}

// Splits `s` at its 11 blanks (the loads' lead) into what comes before and the loads.
template <class S> void split_loads(const S& s, S* before, S* loads) {
    const size_t n = static_cast<size_t>(s.size());
    for (size_t i = 0; i + 11 <= n; i++) {
        size_t k = 0;
        while (k < 11 && blank(s[i + k]))
            k++;
        if (k == 11) {
            *before = part(s, 0, i);
            *loads = trimmed(part(s, i, n - i));
            return;
        }
    }
    *before = s;
}

template <class S> bool cells_of(const S& label, S cells[NODE_CELLS]) {
    const std::vector<S> p = pieces(label);
    if (p.size() < 2 || !starts(p[1], "x: ") || (p.size() > 2 && !starts(p[2], "y: ")) ||
        (p.size() > 3 && !starts(p[3], "z: ")))
        return false;
    for (int c = 0; c < NODE_CELLS; c++)
        cells[c] = S();
    for (size_t c = 0; c < 3 && c < p.size(); c++)
        cells[c] = p[c];
    if (p.size() > 3)
        split_loads(p[3], &cells[3], &cells[5]);
    if (p.size() > 4) {
        S held, loads;
        split_loads(p[4], &held, &loads);
        cells[4] = trimmed(held);
        if (loads.size() != 0)
            cells[5] = loads;
    }
    for (size_t c = 5; c < p.size(); c++) { // nothing the node rows hold: kept with the loads
        const S more = trimmed(p[c]);
        if (more.size() != 0)
            cells[5] = cells[5].size() != 0 ? cells[5] + S("  ") + more : more;
    }
    return true;
}

} // namespace

bool node_row_cells(const QString& label, QString cells[NODE_CELLS]) {
    return cells_of(label, cells);
}

bool node_row_cells(const std::string& label, std::string cells[NODE_CELLS]) {
    return cells_of(label, cells);
}
