// sid_text: the boom as the text of an SID file (".SID_FEM"): the header with the node and
// mode counts, the reference data (mass, one line per mode), the frame with every node's
// origin, phi and psi, then mdCM, J, Ct, Cr, Me, Oe and Ke. Only zeroth-order ("m0") entries;
// numbers with 12 significant digits, a decimal point whatever the locale, and a "D" exponent.
// Returns the whole text, LF line ends.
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

// A block of nrow x ncol entries, row-major in v (or none when v is null).
static void
block(std::string& out, int indent, const char* name, int nrow, int ncol, int nq, const double* v) {
    line(out, indent, name, "");
    count(out, indent + 3, "order", 0);
    count(out, indent + 3, "nrow", nrow);
    count(out, indent + 3, "ncol", ncol);
    count(out, indent + 3, "nq", nq);
    count(out, indent + 3, "nqn", 0);
    count(out, indent + 3, "structure", v ? 2 : 0);
    if (v)
        for (int i = 0; i < nrow; i++)
            for (int j = 0; j < ncol; j++)
                entry(out, indent + 3, i + 1, j + 1, v[i * ncol + j]);
    line(out, indent, std::string("end ") + name, "");
}

std::string sid_text(const boom_model& b) {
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
        block(out, 12, "origin", 3, 1, nm, b.nodes[k].r);
        bool moves = !b.nodes[k].clamped;
        std::vector<double> phi(3 * nm), psi(3 * nm);
        for (int d = 0; d < 3; d++)
            for (int m = 0; m < nm; m++) {
                phi[d * nm + m] = b.shape[m][6 * k + d];
                psi[d * nm + m] = b.shape[m][6 * k + 3 + d];
            }
        block(out, 12, "phi", 3, nm, nm, moves ? phi.data() : nullptr);
        block(out, 12, "psi", 3, nm, nm, moves ? psi.data() : nullptr);
        line(out, 9, "end node", "");
    }
    line(out, 6, "end frame", "");
    block(out, 6, "mdCM", 3, 1, nm, b.dcm);
    const double j6[6] = {b.inertia[0][0], b.inertia[1][1], b.inertia[2][2],
                          b.inertia[0][1], b.inertia[0][2], b.inertia[1][2]};
    block(out, 6, "J", 6, 1, nm, j6);
    block(out, 6, "Ct", nm, 3, nm, b.ct.data());
    block(out, 6, "Cr", nm, 3, nm, b.cr.data());
    std::vector<double> me(nm * nm, 0.0), ke(nm * nm, 0.0);
    for (int m = 0; m < nm; m++) {
        me[m * nm + m] = 1.0;
        ke[m * nm + m] = b.lambda[m];
    }
    block(out, 6, "Me", nm, nm, nm, me.data());
    block(out, 6, "Oe", nm, 6, nm, b.oe.data());
    block(out, 6, "Ke", nm, nm, nm, ke.data());
    line(out, 3, "end modal", "");
    line(out, 1, "end part", "");
    return out;
}
