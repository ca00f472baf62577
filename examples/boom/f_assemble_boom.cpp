// assemble_boom: dense stiffness K and mass M of the boom over its free degrees of freedom
// (six per unclamped node, TX, TY, TZ, RX, RY, RZ in the body frame). K sums 3-D
// Euler-Bernoulli frame elements (axial, torsion, bending in two planes); M is the lumped mass
// of build_boom: m on the translations and the 3x3 rotary inertia on the rotations of a node.
#include "boom/boom.h"

#include <cmath>

// Stiffness of one element in its local axes (x along the element), 12 x 12.
static void local_stiffness(double k[12][12], double ea, double gj, double ei, double len) {
    for (int i = 0; i < 12; i++)
        for (int j = 0; j < 12; j++)
            k[i][j] = 0.0;
    const int axial[2] = {0, 6}, twist[2] = {3, 9};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            k[axial[i]][axial[j]] = (i == j ? 1.0 : -1.0) * ea / len;
            k[twist[i]][twist[j]] = (i == j ? 1.0 : -1.0) * gj / len;
        }
    double l = len, c = ei / (len * len * len);
    // deflection v with slope rz, and deflection w with slope -ry
    const double bend[4][4] = {{12.0, 6.0 * l, -12.0, 6.0 * l},
                               {6.0 * l, 4.0 * l * l, -6.0 * l, 2.0 * l * l},
                               {-12.0, -6.0 * l, 12.0, -6.0 * l},
                               {6.0 * l, 2.0 * l * l, -6.0 * l, 4.0 * l * l}};
    const int vz[4] = {1, 5, 7, 11}, wy[4] = {2, 4, 8, 10};
    const double sw[4] = {1.0, -1.0, 1.0, -1.0};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            k[vz[i]][vz[j]] = c * bend[i][j];
            k[wy[i]][wy[j]] = c * bend[i][j] * (sw[i] * sw[j]);
        }
}

// Rows of rot are the element's local axes in the body frame: x along the element, y and z
// any pair normal to it (the tubes are round).
static double element_axes(const double* ra, const double* rb, double rot[3][3]) {
    double d[3] = {rb[0] - ra[0], rb[1] - ra[1], rb[2] - ra[2]};
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; i++)
        rot[0][i] = d[i] / len;
    double ref[3] = {0.0, 0.0, 1.0};
    if (std::fabs(rot[0][2]) > 0.9) {
        ref[1] = 1.0;
        ref[2] = 0.0;
    }
    double y[3] = {ref[1] * rot[0][2] - ref[2] * rot[0][1], ref[2] * rot[0][0] - ref[0] * rot[0][2],
                   ref[0] * rot[0][1] - ref[1] * rot[0][0]};
    double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    for (int i = 0; i < 3; i++)
        rot[1][i] = y[i] / ny;
    rot[2][0] = rot[0][1] * rot[1][2] - rot[0][2] * rot[1][1];
    rot[2][1] = rot[0][2] * rot[1][0] - rot[0][0] * rot[1][2];
    rot[2][2] = rot[0][0] * rot[1][1] - rot[0][1] * rot[1][0];
    return len;
}

void assemble_boom(boom_model& b) {
    int nn = (int)b.nodes.size();
    b.first_dof.assign(nn, -1);
    b.n_free = 0;
    for (int k = 0; k < nn; k++)
        if (!b.nodes[k].clamped) {
            b.first_dof[k] = b.n_free;
            b.n_free += 6;
        }
    int n = b.n_free;
    b.stiff.assign((size_t)n * n, 0.0);
    b.mass.assign((size_t)n * n, 0.0);

    for (const boom_element& e : b.elements) {
        const boom_section& s = b.sections[e.section];
        double rot[3][3], k[12][12];
        double len = element_axes(b.nodes[e.a].r, b.nodes[e.b].r, rot);
        local_stiffness(k, b.young * s.area, b.shear * s.torsion, b.young * s.inertia, len);
        const int ends[2] = {e.a, e.b};
        // block (I, J) of 3 x 3 in the body frame: R^T k_IJ R
        for (int bi = 0; bi < 4; bi++)
            for (int bj = 0; bj < 4; bj++) {
                int di = b.first_dof[ends[bi / 2]], dj = b.first_dof[ends[bj / 2]];
                if (di < 0 || dj < 0)
                    continue;
                di += 3 * (bi % 2);
                dj += 3 * (bj % 2);
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++) {
                        double sum = 0.0;
                        for (int p = 0; p < 3; p++)
                            for (int q = 0; q < 3; q++)
                                sum += rot[p][i] * k[3 * bi + p][3 * bj + q] * rot[q][j];
                        b.stiff[(size_t)(di + i) * n + dj + j] += sum;
                    }
            }
    }

    for (int k = 0; k < nn; k++) {
        int d = b.first_dof[k];
        if (d < 0)
            continue;
        for (int i = 0; i < 3; i++) {
            b.mass[(size_t)(d + i) * n + d + i] = b.node_mass[k];
            for (int j = 0; j < 3; j++)
                b.mass[(size_t)(d + 3 + i) * n + d + 3 + j] = b.node_rotary[9 * k + 3 * i + j];
        }
    }
}
