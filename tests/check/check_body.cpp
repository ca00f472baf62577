// Hand-made bodies of the model check's tests (see check_body.h).
#include "check_body.h"

#include "test_support.h"
#include "ui/ui_input.h"

#include <cmath>
#include <cstdio>

check_body sound_body() {
    check_body b;
    const double a = 1.0 / std::sqrt(8.0); // sum of m a^2 over the eight nodes is 1
    for (int k = 0; k < 8; k++) {
        const double x = k & 1 ? 1.0 : -1.0, y = k & 2 ? 1.0 : -1.0, z = k & 4 ? 1.0 : -1.0;
        b.names.push_back(std::to_string(k + 1));
        b.pos.push_back({x, y, z});
    }
    b.phi.assign(2, std::vector<std::vector<double>>(8, std::vector<double>(3, 0.0)));
    for (int k = 0; k < 8; k++) {
        b.phi[0][k][0] = a * b.pos[k][2];
        b.phi[1][k][1] = a * b.pos[k][2];
    }
    b.labels = {" Eigen Mode    1 :        1.500 Hz", " Eigen Mode    2 :        4.000 Hz"};
    b.mass = 8.0;
    b.dcm[0] = b.dcm[1] = b.dcm[2] = 0.0;
    const double j6[6] = {16.0, 16.0, 16.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 6; i++)
        b.j6[i] = j6[i];
    b.ct = {{0.5, 0.0, 0.0}, {0.0, 0.6, 0.0}};
    b.cr = {{0.0, 0.4, 0.0}, {0.3, 0.0, 0.0}};
    const double w1 = 2.0 * M_PI * 1.5, w2 = 2.0 * M_PI * 4.0;
    b.ke = {{w1 * w1, 0.0}, {0.0, w2 * w2}};
    return b;
}

// A number with every digit a double needs, and a "D" exponent as Fortran writers have it.
static std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17E", v);
    std::string s = buf;
    s[s.rfind('E')] = 'D';
    return s;
}

static std::string m0(int i, int j, double v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "                          m0(%2d,%2d)             = ", i, j);
    return buf + number(v) + "\n";
}

static std::string block(const char* name, const std::string& entries, int indent = 11) {
    const std::string pad(indent, ' ');
    return pad + name + "\n" + entries + pad + "end " + name + "\n";
}

std::string check_sid_text(const check_body& b) {
    const int nodes = static_cast<int>(b.names.size()), modes = static_cast<int>(b.labels.size());
    char buf[128];
    std::snprintf(buf, sizeof buf, "%5d%5d    :No. nodes, No. modes: model check test body\n",
                  nodes, modes);
    std::string s = buf;
    s += " part\n      new modal                                 =\n           refmod\n";
    s += "                mass                            = " + number(b.mass) + "\n";
    s += "                nelastq                         =" + std::to_string(modes) + "\n";
    for (int m = 0; m < modes; m++) {
        std::snprintf(buf, sizeof buf, "                ielastq (%4d)                  =", m + 1);
        s += buf + b.labels[m] + "\n";
    }
    s += "           end refmod\n           frame\n";
    for (int k = 0; k < nodes; k++) {
        s += "                new node                        =    " + b.names[k] + "\n";
        std::string origin, phi;
        for (int d = 0; d < 3; d++)
            origin += m0(d + 1, 1, b.pos[k][d]);
        for (int d = 0; d < 3; d++)
            for (int m = 0; m < modes; m++)
                phi += m0(d + 1, m + 1, b.phi[m][k][d]);
        s += block("origin", origin, 21) + block("phi", phi, 21) + block("psi", "", 21);
        s += "                end node\n";
    }
    s += "           end frame\n";
    std::string dcm, j, ct, cr, ke;
    for (int d = 0; d < 3; d++)
        dcm += m0(d + 1, 1, b.dcm[d]);
    for (int i = 0; i < 6; i++)
        j += m0(i + 1, 1, b.j6[i]);
    for (int m = 0; m < modes; m++)
        for (int d = 0; d < 3; d++) {
            ct += m0(m + 1, d + 1, b.ct[m][d]);
            cr += m0(m + 1, d + 1, b.cr[m][d]);
        }
    for (int a = 0; a < modes; a++)
        for (int c = 0; c < modes; c++)
            ke += m0(a + 1, c + 1, b.ke[a][c]);
    s += block("mdCM", dcm) + block("J", j) + block("Ct", ct) + block("Cr", cr) + block("Oe", "") +
         block("Ke", ke);
    s += "      end modal\n end part\n";
    return s;
}

bool load_body(const check_body& b, const std::string& file) {
    headless_answer_files({write_temp_file(file, check_sid_text(b))});
    user_commit(model.main_pnl, MAIN_LOAD);
    for (const popup_rec& p : headless_popups())
        ADD_FAILURE() << "loading the body: " << p.title << ": " << p.text;
    return model.memory_flag == 1 && headless_popups().empty();
}
