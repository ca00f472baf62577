// Fixtures of the batch tests (see batch_fixture.h).
#include "batch_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

static std::string block(const char* name, const std::string& lines) {
    return std::string("                     ") + name + "\n" + lines +
           "                     end " + name + "\n";
}

static std::string m0(int i, int j, double v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "                          m0(%2d,%2d)             = %.11E\n", i,
                  j, v);
    std::string s = buf;
    size_t e = s.rfind('E');
    s[e] = 'D';
    return s;
}

std::string small_body_sid() {
    struct node {
        const char* name;
        double x;
        double phi[2][3]; // mode, direction
        double psi[2][3];
    };
    const node nodes[] = {
        {"1", 0.0, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
        {"2", 1.0, {{0, 0, 0.3}, {0, 0.2, 0}}, {{0, -0.4, 0}, {0, 0, 0.3}}},
        {"2", 2.0, {{0, 0, 0.8}, {0, 0.6, 0}}, {{0, -0.6, 0}, {0, 0, 0.5}}},
        {"tip", 3.0, {{0, 0, 1.4}, {0, 1.1, 0}}, {{0, -0.7, 0}, {0, 0, 0.6}}},
    };
    std::string s = "    4   2    :No. nodes, No. modes: small body for the batch tests\n";
    s += " part\n      new modal                                 =\n           refmod\n";
    s += "                mass                            = 3.0D+00\n";
    s += "                nelastq                         =     2\n";
    s += "                ielastq (   1)                  = Eigen Mode    1 :   0.32 Hz\n";
    s += "                ielastq (   2)                  = Eigen Mode    2 :   0.48 Hz\n";
    s += "           end refmod\n           frame\n";
    for (const node& n : nodes) {
        s += std::string("                new node                        =    ") + n.name + "\n";
        s += block("origin", m0(1, 1, n.x));
        std::string phi, psi;
        for (int d = 0; d < 3; d++)
            for (int m = 0; m < 2; m++) {
                phi += m0(d + 1, m + 1, n.phi[m][d]);
                psi += m0(d + 1, m + 1, n.psi[m][d]);
            }
        s += block("phi", phi);
        s += block("psi", psi);
    }
    s += "           end frame\n";
    s += "           mdCM\n" + m0(1, 1, 4.5) + "           end mdCM\n";
    s += "           J\n" + m0(1, 1, 0.1) + m0(2, 1, 10.5) + m0(3, 1, 10.5) + "           end J\n";
    s += "           Ct\n" + m0(1, 3, 1.2) + m0(2, 2, 0.9) + "           end Ct\n";
    s += "           Cr\n" + m0(1, 2, -2.6) + m0(2, 3, 2.1) + "           end Cr\n";
    s += "           Oe\n" + m0(1, 1, 0.05) + m0(2, 4, -0.02) + "           end Oe\n";
    s += "           Ke\n" + m0(1, 1, 4.0) + m0(2, 2, 9.0) + "           end Ke\n";
    s += "      end modal\n";
    return s;
}

std::string shq(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

run_result run_report(const std::string& args, const std::string& dir) {
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    std::string cmd = "cd " + shq(dir) + " && " + shq(VELMORA_REPORT_EXE) + " " + args + " >" +
                      shq(out) + " 2>" + shq(err) + " </dev/null";
    int rc = std::system(cmd.c_str());
    run_result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}
