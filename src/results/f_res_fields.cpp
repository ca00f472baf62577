// The report's fields. res_put_3d, res_put_5_1f, res_append_3d, res_append_5_1f: "%3d" and
// "%5.1f", digit for digit as printf writes them, without printf's cost per call (a large
// report has millions of them); values outside the quick range go through printf itself.
// res_append_node_field: the node field of a line or block.
#include "loadcase/loadcase.h"
#include "results/results.h"
#include "ui/ui.h"

#include <cmath>

int res_put_3d(char* at, int v) {
    if (v < 0 || v > 999)
        return 0;
    at[0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
    at[1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
    at[2] = static_cast<char>('0' + v % 10);
    return 3;
}

// For 0 <= p < 999.95, rounded as printf rounds: to the nearest tenth of the exact binary value,
// an exact half to the even digit. P = 10p is held exactly as s + err (8p and 2p are exact,
// and the error of their sum is recovered exactly since |8p| >= |2p|); s - (n + 0.5) is exact
// as well (the two lie within a factor 2, or far apart for n = 0), so comparing it with -err
// compares P with the half exactly.
int res_put_5_1f(char* at, double p) {
    if (!(p >= 0.0 && p < 999.95) || std::signbit(p))
        return 0;
    const double a = p * 8.0, b = p * 2.0;
    const double s = a + b;
    const double err = b - (s - a);
    int n = static_cast<int>(s);
    const double d = s - (n + 0.5);
    if (d > -err || (d == -err && (n & 1)))
        n++;
    int whole = n / 10;
    at[0] = whole >= 100 ? static_cast<char>('0' + whole / 100) : ' ';
    at[1] = whole >= 10 ? static_cast<char>('0' + whole / 10 % 10) : ' ';
    at[2] = static_cast<char>('0' + whole % 10);
    at[3] = '.';
    at[4] = static_cast<char>('0' + n % 10);
    return 5;
}

void res_append_3d(std::string* s, int v) {
    char b[3];
    if (res_put_3d(b, v))
        s->append(b, 3);
    else
        AppendPrintf(s, "%3d", v);
}

void res_append_5_1f(std::string* s, double p) {
    char b[5];
    if (res_put_5_1f(b, p))
        s->append(b, 5);
    else
        AppendPrintf(s, "%5.1f", p);
}

void res_append_node_field(std::string* s,
                           const node_labels& labels,
                           int k,
                           size_t width) {
    std::string title = node_title(k >= 0 && k < static_cast<int>(labels.size()) ? labels[k] : "");
    *s += title;
    if (title.size() < width)
        s->append(width - title.size(), ' ');
}
