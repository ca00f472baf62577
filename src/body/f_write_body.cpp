// write_body: a document as SID text, in the layout the reduction tools write: keywords
// indented by level, "=" in column 49, counts as "%5d", every entry with its own text and
// first-order indices in the order the file wrote them. The header, the reference data, each
// node (its rframe, its present blocks origin, phi, psi, AP, then its unsupported parts), the
// body's present blocks in the order mdCM, J, Ct, Cr, Me, Gr, Ge, Oe, ksigma, Ke, De (the order
// the one-pass reader needs), then the body's unsupported parts. Text goes to `sink` in pieces
// of about 64 KB.
#include "body/body.h"

#include <cstdio>

namespace {

struct out {
    const std::function<void(std::string_view)>& sink;
    std::string buf;
    void flush() {
        if (!buf.empty())
            sink(buf);
        buf.clear();
    }
    void line(int indent, std::string_view key, std::string_view value = {}, bool eq = false) {
        const size_t start = buf.size();
        buf.append((size_t)indent, ' ');
        buf.append(key.data(), key.size());
        if (eq) {
            const size_t used = buf.size() - start;
            buf.append(used < 48 ? 48 - used : 1, ' ');
            buf += '=';
            buf.append(value.data(), value.size());
        }
        buf += '\n';
        if (buf.size() >= 65536)
            flush();
    }
    void count(int indent, const char* key, long v) {
        char t[24];
        std::snprintf(t, sizeof t, "%5ld", v);
        line(indent, key, t, true);
    }
    void block(int indent, const body_block& b, bool swap) {
        if (!b.present)
            return;
        line(indent, b.name);
        count(indent + 5, "order", b.order);
        count(indent + 5, "nrow", b.nrow);
        count(indent + 5, "ncol", b.ncol);
        count(indent + 5, "nq", b.nq);
        count(indent + 5, "nqn", b.nqn);
        count(indent + 5, "structure", b.structure);
        char key[64];
        for (size_t n = 0; n < b.size(); n++) {
            const body_entry e = b.entry(n);
            if (e.k == 0)
                std::snprintf(key, sizeof key, "m0(%2d,%2d)", e.i, e.j);
            else
                std::snprintf(key, sizeof key, "m1(%2d,%2d,%2d)", e.i, swap ? e.j : e.k,
                              swap ? e.k : e.j);
            const std::string t = b.text(n);
            line(indent + 5, key, (!t.empty() && t[0] == '-' ? "" : " ") + t, true);
        }
        line(indent, "end " + b.name);
    }
    void skipped(int indent, const body_unsupported& u) {
        for (const std::string& l : u.lines)
            line(indent, l);
    }
};

} // namespace

void write_body(const body_document& d, const std::function<void(std::string_view)>& sink) {
    out o{sink, {}};
    char head[32];
    std::snprintf(head, sizeof head, "%5d%5d", d.nodes, d.modes);
    o.line(0, std::string(head) + d.header_text);
    o.line(1, "part");
    o.line(6, "new modal", d.modal_name.empty() ? "" : " " + d.modal_name, true);
    o.line(11, "refmod");
    const std::string mass = d.mass_text.empty() ? body_format_number(d.mass, {}) : d.mass_text;
    o.line(16, "mass", (mass[0] == '-' ? "" : " ") + mass, true);
    o.count(16, "nelastq", d.nelastq);
    for (size_t m = 0; m < d.labels.size(); m++) {
        char key[32];
        std::snprintf(key, sizeof key, "ielastq (%4zu)", m + 1);
        o.line(16, key, " " + d.labels[m], true);
    }
    o.line(11, "end refmod");
    o.line(11, "frame");
    const bool swap = d.dialect.m1_order == BODY_M1_ROW_COLUMN_MODE;
    size_t u = 0;
    for (size_t n = 0; n < d.nodes_list.size(); n++) {
        const body_node& node = d.nodes_list[n];
        o.line(16, "new node", " " + node.id, true);
        if (!node.rframe.empty())
            o.line(21, "rframe", " " + node.rframe, true);
        for (const body_block& b : node.blocks)
            o.block(21, b, swap);
        for (; u < d.unsupported.size() && d.unsupported[u].node >= 0 &&
               d.unsupported[u].node <= (long)n;
             u++)
            o.skipped(21, d.unsupported[u]);
        o.line(16, "end node");
    }
    o.line(11, "end frame");
    for (const body_block& b : d.blocks)
        o.block(11, b, swap);
    for (const body_unsupported& s : d.unsupported)
        if (s.node < 0)
            o.skipped(11, s);
    o.line(6, "end modal");
    o.line(1, "end part");
    o.flush();
}
