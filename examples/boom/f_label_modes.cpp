// label_modes: names every mode of the boom by the motion of its sections and fixes its sign.
// Each station's four corners give a mean translation (x, y, z) and a twist about the boom
// axis; the largest of the four motions, summed over the stations, names the mode, and its
// sign changes along the boom give the order. Output b.label; b.shape turned so that the named
// motion of the tip section is positive.
#include "boom/boom.h"

#include <cmath>
#include <string>

static std::string ordinal(int n) {
    static const char* const names[] = {"1st", "2nd", "3rd"};
    return n >= 1 && n <= 3 ? names[n - 1] : std::to_string(n) + "th";
}

void label_modes(boom_model& b) {
    static const char* const kinds[4] = {"axial (x)", "lateral bending (y)", "vertical bending (z)",
                                         "torsion (x)"};
    double radius2 = 0.25 * (b.width * b.width + b.height * b.height);
    b.label.assign(b.n_modes, "");
    for (int m = 0; m < b.n_modes; m++) {
        std::vector<double>& s = b.shape[m];
        std::vector<double> motion(4 * (b.n_bays + 1), 0.0);
        double energy[4] = {0.0, 0.0, 0.0, 0.0};
        for (int i = 1; i <= b.n_bays; i++) {
            double* q = &motion[4 * i];
            double twist = 0.0, arm = 0.0;
            for (int c = 0; c < 4; c++) {
                int k = 1 + 4 * i + c;
                const double* r = b.nodes[k].r;
                for (int d = 0; d < 3; d++)
                    q[d] += 0.25 * s[6 * k + d];
                twist += r[1] * s[6 * k + 2] - r[2] * s[6 * k + 1];
                arm += r[1] * r[1] + r[2] * r[2];
            }
            q[3] = twist / arm * std::sqrt(radius2);
            for (int j = 0; j < 4; j++)
                energy[j] += q[j] * q[j];
        }
        int kind = 0;
        for (int j = 1; j < 4; j++)
            if (energy[j] > energy[kind])
                kind = j;
        double peak = 0.0;
        for (int i = 1; i <= b.n_bays; i++)
            peak = std::fmax(peak, std::fabs(motion[4 * i + kind]));
        int crossings = 0, last = 0;
        for (int i = 1; i <= b.n_bays; i++) {
            double v = motion[4 * i + kind];
            if (std::fabs(v) < 1e-3 * peak)
                continue;
            int sign = v > 0.0 ? 1 : -1;
            if (last != 0 && sign != last)
                crossings++;
            last = sign;
        }
        if (motion[4 * b.n_bays + kind] < 0.0)
            for (double& v : s)
                v = -v;
        b.label[m] = ordinal(crossings + 1) + " " + kinds[kind];
    }
}
