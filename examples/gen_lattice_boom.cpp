// gen_lattice_boom: computes the example body (a cantilevered lattice boom, see
// examples/README.md) and writes it as an SID file, by default "lattice_boom.SID_FEM" in the
// current folder, or to the path given as the one argument. Prints the modes and the checks
// of the model on stdout. Exit status 0, or 1 when a step or a check fails.
#include "boom/boom.h"

#include <cmath>
#include <cstdio>
#include <vector>

// Largest relative mismatch between the inertia loads of the modes summed node by node and
// -(Ct.acc + Cr.alpha + Oe.w), over a few frame motions.
static double inertia_load_check(const boom_model& b) {
    const double motions[3][9] = {{0.3, -1.2, 9.81, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                  {0.0, 0.0, 0.0, 0.7, -0.4, 1.1, 0.0, 0.0, 0.0},
                                  {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.9, -1.3, 0.6}};
    double worst = 0.0;
    for (const double* mo : motions) {
        const double *acc = mo, *alpha = mo + 3, *w = mo + 6;
        double prod[6] = {w[0] * w[0], w[1] * w[1], w[2] * w[2],
                          w[0] * w[1], w[1] * w[2], w[2] * w[0]};
        std::vector<double> q = modal_inertia_loads(b, acc, alpha, w);
        double scale = 0.0, diff = 0.0;
        for (int m = 0; m < b.n_modes; m++) {
            double s = 0.0;
            for (int i = 0; i < 3; i++)
                s -= b.ct[3 * m + i] * acc[i] + b.cr[3 * m + i] * alpha[i];
            for (int i = 0; i < 6; i++)
                s -= b.oe[6 * m + i] * prod[i];
            scale = std::fmax(scale, std::fabs(q[m]));
            diff = std::fmax(diff, std::fabs(s - q[m]));
        }
        worst = std::fmax(worst, diff / scale);
    }
    return worst;
}

// Mean deflection of the tip section in direction dir under the force p on it (shared by its
// four corners): exact from K, and from the modes alone. Also the slender-beam estimate,
// bending of the four chords plus shear of the two lacing faces that carry the load.
static void tip_load(const boom_model& b, int dir, double p, double out[3]) {
    std::vector<double> f(b.n_free, 0.0), u(b.n_free);
    int tip = 1 + 4 * b.n_bays;
    for (int c = 0; c < 4; c++)
        f[b.first_dof[tip + c] + dir] = 0.25 * p;
    solve_stiffness(b, f.data(), u.data());
    out[0] = out[1] = 0.0;
    for (int c = 0; c < 4; c++)
        out[0] += 0.25 * u[b.first_dof[tip + c] + dir];
    for (int m = 0; m < b.n_modes; m++) {
        double gen = 0.0, defl = 0.0;
        for (int c = 0; c < 4; c++) {
            gen += 0.25 * p * b.shape[m][6 * (tip + c) + dir];
            defl += 0.25 * b.shape[m][6 * (tip + c) + dir];
        }
        out[1] += defl * gen / b.lambda[m];
    }
    const boom_section &chord = b.sections[0], &lacing = b.sections[1];
    double arm = dir == 1 ? b.width : b.height;
    double len = b.bay * b.n_bays;
    double ei = b.young * 4.0 * (chord.area * 0.25 * arm * arm + chord.inertia);
    double diag = std::sqrt(b.bay * b.bay + arm * arm);
    out[2] = p * len * len * len / (3.0 * ei) +
             p * len * diag * diag * diag / (2.0 * b.young * lacing.area * b.bay * arm * arm);
}

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "lattice_boom.SID_FEM";
    boom_model b;
    if (!make_example_boom(b)) {
        std::fprintf(stderr, "gen_lattice_boom: the modes could not be computed\n");
        return 1;
    }
    std::printf("lattice boom: %d nodes, %d elements, %d free degrees of freedom, %d modes\n",
                (int)b.nodes.size(), (int)b.elements.size(), b.n_free, b.n_modes);
    for (int m = 0; m < b.n_modes; m++)
        std::printf("  mode %2d  %9.4f Hz  %s\n", m + 1,
                    std::sqrt(b.lambda[m]) / 6.28318530717958647692, b.label[m].c_str());
    std::printf("mass %.3f kg, mdCM (%.4f, %.4f, %.4f) kg m\n", b.body_mass, b.dcm[0], b.dcm[1],
                b.dcm[2]);
    std::printf("J diagonal (%.3f, %.3f, %.3f) kg m^2\n", b.inertia[0][0], b.inertia[1][1],
                b.inertia[2][2]);
    for (int d = 0; d < 3; d++) {
        double eff = 0.0;
        for (int m = 0; m < b.n_modes; m++)
            eff += b.ct[3 * m + d] * b.ct[3 * m + d];
        std::printf("effective modal mass in %c: %.1f %% of the body\n", "xyz"[d],
                    100.0 * eff / b.body_mass);
    }
    double load = inertia_load_check(b);
    std::printf("inertia loads from Ct, Cr, Oe against node sums: %.2e relative\n", load);
    for (int dir = 1; dir <= 2; dir++) {
        double t[3];
        tip_load(b, dir, 1000.0, t);
        std::printf("tip force 1 kN in %c: deflection %.4f mm exact, %.4f mm from the modes "
                    "(%.2f %%), %.4f mm slender-beam estimate\n",
                    "xyz"[dir], 1e3 * t[0], 1e3 * t[1], 100.0 * t[1] / t[0], 1e3 * t[2]);
    }
    if (!(load < 1e-9)) {
        std::fprintf(stderr, "gen_lattice_boom: Ct, Cr, Oe disagree with the node masses\n");
        return 1;
    }
    std::FILE* f = std::fopen(path, "wb");
    std::string text = sid_text(b);
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f)) {
        std::fprintf(stderr, "gen_lattice_boom: cannot write %s\n", path);
        return 1;
    }
    std::printf("written %s (%zu bytes)\n", path, text.size());
    return 0;
}
