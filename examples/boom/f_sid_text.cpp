// sid_text: the boom as the text of a whole SID file (".SID_FEM"): the header with the node
// and mode counts, the reference data (mass, one line per mode), the frame with every node's
// origin, phi, psi and AP, then mdCM, J, Ct, Cr, Me, Gr, Ge, Oe, ksigma, Ke and De; the
// first-order terms ("m1", after each block's "m0" entries) of origin (phi), AP (skew(psi)),
// mdCM (Ct), J, Cr and Oe. Numbers with 12 significant digits, a decimal point whatever the
// locale, and a "D" exponent. Zeroth-order entries are written in full, first-order ones where
// they are not 0. With `zeroth_order_only` the file as it was before: the zeroth-order entries
// of origin, phi, psi, mdCM, J, Ct, Cr, Me, Oe and Ke, nothing else. LF line ends.
#include "boom/boom.h"

#include <cmath>
#include <cstdio>
#include <string>

static std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "% .11E", v == 0.0 ? 0.0 : v); // no "-0"
    for (char* c = buf; *c; c++) {
        if (*c == 'E')
            *c = 'D';
        else if (*c == ',') // a caller's numeric locale with a decimal comma
            *c = '.';
    }
    return buf;
}

static void line(std::string& out, int indent, const std::string& key, const std::string& value) {
    std::string text(indent, ' ');
    text += key;
    if (!value.empty()) {
        if (text.size() < 28)
            text.resize(28, ' ');
        text += "=" + value;
    }
    out += text + "\n";
}

static void count(std::string& out, int indent, const char* key, int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", v);
    line(out, indent, key, buf);
}

static void entry(std::string& out, int indent, int i, int j, double v) {
    char key[32];
    std::snprintf(key, sizeof key, "m0(%3d,%3d)", i, j);
    line(out, indent, key, number(v));
}

// One first-order entry m1(i, k, j) of a block.
struct first_order {
    int i, k, j;
    double v;
};

// A block of nrow x ncol zeroth-order entries, row-major in v (none when v is null), and its
// first-order entries (the block is then of order 1; `order1` says so without entries too).
static void block(std::string& out,
                  int indent,
                  const char* name,
                  int nrow,
                  int ncol,
                  int nq,
                  int structure,
                  const double* v,
                  bool order1 = false,
                  const std::vector<first_order>& m1 = {}) {
    line(out, indent, name, "");
    count(out, indent + 3, "order", order1 || !m1.empty() ? 1 : 0);
    count(out, indent + 3, "nrow", nrow);
    count(out, indent + 3, "ncol", ncol);
    count(out, indent + 3, "nq", nq);
    count(out, indent + 3, "nqn", 0);
    count(out, indent + 3, "structure", structure);
    if (v)
        for (int i = 0; i < nrow; i++)
            for (int j = 0; j < ncol; j++)
                entry(out, indent + 3, i + 1, j + 1, v[i * ncol + j]);
    for (const first_order& e : m1)
        if (e.v != 0.0) {
            char key[40];
            std::snprintf(key, sizeof key, "m1(%3d,%3d,%3d)", e.i, e.k, e.j);
            line(out, indent + 3, key, number(e.v));
        }
    line(out, indent, std::string("end ") + name, "");
}

std::string sid_text(const boom_model& b, bool zeroth_order_only) {
    const bool whole = !zeroth_order_only;
    const int general = whole ? 3 : 2; // the structure codes (the older file wrote 2 for all)
    int nn = (int)b.nodes.size(), nm = b.n_modes;
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%5d%5d    :No. nodes, No. modes: cantilevered lattice boom, %.2f m, steel "
                  "tubes; written by gen_lattice_boom (VELMORA examples)\n",
                  nn, nm, b.bay * b.n_bays);
    out += buf;
    line(out, 1, "part", "");
    line(out, 3, "new modal", " lattice boom");
    line(out, 6, "refmod", "");
    line(out, 9, "mass", number(b.body_mass));
    count(out, 9, "nelastq", nm);
    for (int m = 0; m < nm; m++) {
        const double two_pi = 6.28318530717958647692;
        std::snprintf(buf, sizeof buf, "ielastq(%4d)", m + 1);
        char text[128];
        std::snprintf(text, sizeof text, " %.4f Hz, %s", std::sqrt(b.lambda[m]) / two_pi,
                      b.label[m].c_str());
        line(out, 9, buf, text);
    }
    line(out, 6, "end refmod", "");
    line(out, 6, "frame", "");
    for (int k = 0; k < nn; k++) {
        line(out, 9, "new node", " " + b.nodes[k].name);
        line(out, 12, "rframe", " body ref");
        bool moves = !b.nodes[k].clamped;
        std::vector<double> phi(3 * nm), psi(3 * nm);
        std::vector<first_order> origin1, ap1;
        for (int d = 0; d < 3; d++)
            for (int m = 0; m < nm; m++) {
                phi[d * nm + m] = b.shape[m][6 * k + d];
                psi[d * nm + m] = b.shape[m][6 * k + 3 + d];
                if (whole && moves)
                    origin1.push_back({d + 1, m + 1, 1, phi[d * nm + m]});
            }
        // AP: the node frame's orientation (the body's) and its change, skew(psi) per mode
        if (whole && moves)
            for (int i = 0; i < 3; i++)
                for (int m = 0; m < nm; m++)
                    for (int j = 0; j < 3; j++) {
                        const double* p = &b.shape[m][6 * k + 3];
                        const double skew[3][3] = {
                            {0.0, -p[2], p[1]}, {p[2], 0.0, -p[0]}, {-p[1], p[0], 0.0}};
                        ap1.push_back({i + 1, m + 1, j + 1, skew[i][j]});
                    }
        block(out, 12, "origin", 3, 1, nm, general, b.nodes[k].r, whole, origin1);
        block(out, 12, "phi", 3, nm, nm, moves ? general : 0, moves ? phi.data() : nullptr);
        block(out, 12, "psi", 3, nm, nm, moves ? general : 0, moves ? psi.data() : nullptr);
        if (whole) {
            const double unit[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
            block(out, 12, "AP", 3, 3, nm, general, unit, true, ap1);
        }
        line(out, 9, "end node", "");
    }
    line(out, 6, "end frame", "");
    std::vector<first_order> dcm1, j1, cr1, oe1;
    for (int m = 0; m < nm; m++) {
        for (int i = 0; i < 3; i++)
            dcm1.push_back({i + 1, m + 1, 1, b.ct[3 * m + i]});
        for (int c = 0; c < 6; c++)
            j1.push_back({c + 1, m + 1, 1, b.j1[6 * m + c]});
    }
    for (int a = 0; a < nm; a++)
        for (int m = 0; m < nm; m++) {
            for (int j = 0; j < 3; j++)
                cr1.push_back({a + 1, m + 1, j + 1, b.cr1[(a * nm + m) * 3 + j]});
            for (int c = 0; c < 6; c++)
                oe1.push_back({a + 1, m + 1, c + 1, b.oe1[(a * nm + m) * 6 + c]});
        }
    if (!whole)
        dcm1.clear(), j1.clear(), cr1.clear(), oe1.clear();
    block(out, 6, "mdCM", 3, 1, nm, general, b.dcm, whole, dcm1);
    const double j6[6] = {b.inertia[0][0], b.inertia[1][1], b.inertia[2][2],
                          b.inertia[0][1], b.inertia[0][2], b.inertia[1][2]};
    block(out, 6, "J", 6, 1, nm, general, j6, whole, j1);
    block(out, 6, "Ct", nm, 3, nm, general, b.ct.data(), whole); // Ct does not change with q
    block(out, 6, "Cr", nm, 3, nm, general, b.cr.data(), whole, cr1);
    std::vector<double> me(nm * nm, 0.0), ke(nm * nm, 0.0), de(nm * nm, 0.0);
    for (int m = 0; m < nm; m++) {
        me[m * nm + m] = 1.0;
        ke[m * nm + m] = b.lambda[m];
        if (whole)
            de[m * nm + m] = b.de[m];
    }
    block(out, 6, "Me", nm, nm, nm, 2, me.data());
    if (whole) {
        // Gr in three columns per mode (column 3 (k-1) + j), Ge in one block of nm columns per
        // axis (column (j-1) nm + k): the two layouts that reduction tools write
        std::vector<double> gr(3 * 3 * nm), ge(nm * 3 * nm);
        for (int m = 0; m < nm; m++)
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    gr[i * 3 * nm + 3 * m + j] = b.gr[9 * m + 3 * i + j];
        for (int a = 0; a < nm; a++)
            for (int m = 0; m < nm; m++)
                for (int j = 0; j < 3; j++)
                    ge[a * 3 * nm + j * nm + m] = 2.0 * b.cr1[(a * nm + m) * 3 + j];
        block(out, 6, "Gr", 3, 3 * nm, nm, general, gr.data());
        block(out, 6, "Ge", nm, 3 * nm, nm, general, ge.data());
    }
    block(out, 6, "Oe", nm, 6, nm, general, b.oe.data(), whole, oe1);
    if (whole)
        block(out, 6, "ksigma", nm, 1, nm, 0, nullptr); // no stresses in the reference state
    block(out, 6, "Ke", nm, nm, nm, 2, ke.data());
    if (whole)
        block(out, 6, "De", nm, nm, nm, 2, de.data());
    line(out, 3, "end modal", "");
    line(out, 1, "end part", "");
    return out;
}
