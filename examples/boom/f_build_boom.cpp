// build_boom: the geometry of the lattice boom, its tube sections, its elements and its lumped
// masses. The boom runs along +x from a clamped base flange whose centre node is the origin of
// the body's reference frame; four chords at the corners of a width x height section, battens
// round every station, a Warren diagonal in every bay of each face, a section diagonal every
// fifth station. Input: the number of bays. Output: everything but the matrices and modes.
#include "boom/boom.h"

#include <cmath>
#include <string>

static const double pi = 3.14159265358979323846;

static boom_section tube(double outer, double wall) {
    double inner = outer - 2.0 * wall;
    double o2 = outer * outer, i2 = inner * inner;
    boom_section s;
    s.area = pi / 4.0 * (o2 - i2);
    s.inertia = pi / 64.0 * (o2 * o2 - i2 * i2);
    s.torsion = 2.0 * s.inertia;
    return s;
}

static int node_at(int station, int corner) {
    return 1 + 4 * station + corner % 4;
}

static void add_element(boom_model& b, int na, int nb, int section) {
    b.elements.push_back(boom_element{na, nb, section});
}

// Half of the element's mass and of its rotary inertia to each end. A thin tube has the polar
// moment 2 I about its axis e and I about the transverse axes: rho L I / 2 (1 + e e^T) per end.
static void lump_element(boom_model& b, const boom_element& e) {
    const boom_section& s = b.sections[e.section];
    const double* ra = b.nodes[e.a].r;
    const double* rb = b.nodes[e.b].r;
    double d[3] = {rb[0] - ra[0], rb[1] - ra[1], rb[2] - ra[2]};
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double half_mass = 0.5 * b.density * s.area * len;
    double rot = 0.5 * b.density * len * s.inertia;
    for (int end = 0; end < 2; end++) {
        int k = end == 0 ? e.a : e.b;
        b.node_mass[k] += half_mass;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                b.node_rotary[9 * k + 3 * i + j] +=
                    rot * ((i == j ? 1.0 : 0.0) + d[i] / len * (d[j] / len));
    }
}

void build_boom(boom_model& b, int n_bays) {
    b = boom_model();
    b.n_bays = n_bays;
    b.bay = 0.24;
    b.width = 0.40;
    b.height = 0.50;
    b.young = 210.0e9;
    b.shear = 81.0e9;
    b.density = 7850.0;
    b.sections = {tube(0.060, 0.005), tube(0.030, 0.003), tube(0.100, 0.010)};
    enum { CHORD = 0, LACING = 1, FLANGE = 2 };

    b.nodes.push_back(boom_node{"1", {0.0, 0.0, 0.0}, -1, -1, 1});
    for (int i = 0; i <= n_bays; i++)
        for (int c = 0; c < 4; c++) {
            boom_node n;
            n.name = std::to_string(100 * (i + 1) + c + 1);
            n.r[0] = b.bay * i;
            n.r[1] = (c == 1 || c == 2 ? 0.5 : -0.5) * b.width;
            n.r[2] = (c >= 2 ? 0.5 : -0.5) * b.height;
            n.station = i;
            n.corner = c;
            n.clamped = i == 0;
            b.nodes.push_back(n);
        }

    for (int c = 0; c < 4; c++)
        add_element(b, 0, node_at(0, c), FLANGE);
    for (int i = 0; i <= n_bays; i++) {
        for (int f = 0; f < 4; f++)
            add_element(b, node_at(i, f), node_at(i, f + 1), LACING);
        if (i % 5 == 0)
            add_element(b, node_at(i, i % 10 == 0 ? 0 : 1), node_at(i, i % 10 == 0 ? 2 : 3),
                        LACING);
    }
    for (int i = 0; i < n_bays; i++) {
        for (int c = 0; c < 4; c++)
            add_element(b, node_at(i, c), node_at(i + 1, c), CHORD);
        // face f joins corners f and f+1; its diagonals zig-zag from bay to bay
        for (int f = 0; f < 4; f++) {
            if ((i + f) % 2 == 0)
                add_element(b, node_at(i, f), node_at(i + 1, f + 1), LACING);
            else
                add_element(b, node_at(i, f + 1), node_at(i + 1, f), LACING);
        }
    }

    b.node_mass.assign(b.nodes.size(), 0.0);
    b.node_rotary.assign(9 * b.nodes.size(), 0.0);
    for (const boom_element& e : b.elements)
        lump_element(b, e);
}
