// make_icon: draws VELMORA's icon, the example lattice boom swinging in one of its modes, as an
// SVG of 256 x 256 units, written to the path given as the one argument (default "velmora.svg").
// The boom is computed as examples/ ships it, seen obliquely from below its side, its section
// drawn deeper than it is so that the lattice shows at small sizes. Same bytes on every run.
// Exit status 0, or 1 when the model cannot be computed or the file cannot be written.
#include "boom/boom.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int shown_mode = 5;         // 1-based: the 2nd vertical bending, a wave along the boom
const double section_scale = 2.2; // the section drawn this many times its true size
const double tip_swing = 1.8;     // largest deflection drawn, in metres of the model
const double pi = 3.14159265358979323846;

struct point {
    double x, y, depth;
};

// v rotated by the rotation vector w (Rodrigues).
void rotate(const double w[3], const double v[3], double out[3]) {
    double t = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (t == 0.0) {
        out[0] = v[0], out[1] = v[1], out[2] = v[2];
        return;
    }
    double k[3] = {w[0] / t, w[1] / t, w[2] / t};
    double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    double c[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; i++)
        out[i] = v[i] * std::cos(t) + c[i] * std::sin(t) + k[i] * kv * (1.0 - std::cos(t));
}

// Every node's drawn position, deflected by `amplitude` times the mode: a station moves and
// turns as the mean of its corners does, so the drawn (deeper) section stays a rigid frame.
std::vector<std::array<double, 3>> deflected(const boom_model& b, int mode, double amplitude) {
    const std::vector<double>& s = b.shape[mode];
    std::vector<std::array<double, 3>> out(b.nodes.size());
    for (size_t k = 0; k < b.nodes.size(); k++) {
        const boom_node& n = b.nodes[k];
        double move[3] = {0, 0, 0}, turn[3] = {0, 0, 0};
        if (n.station >= 0) {
            for (int c = 0; c < 4; c++) {
                size_t j = 1 + 4 * (size_t)n.station + c;
                for (int i = 0; i < 3; i++) {
                    move[i] += 0.25 * amplitude * s[6 * j + i];
                    turn[i] += 0.25 * amplitude * s[6 * j + 3 + i];
                }
            }
        }
        double arm[3] = {0.0, section_scale * n.r[1], section_scale * n.r[2]}, turned[3];
        rotate(turn, arm, turned);
        for (int i = 0; i < 3; i++)
            out[k][i] = (i == 0 ? n.r[0] : 0.0) + move[i] + turned[i];
    }
    return out;
}

// The view: turned about the boom's axis so that its upper face shows, about the vertical so
// that the near end is larger, then laid along the icon's rising diagonal.
point project(const std::array<double, 3>& r) {
    const double roll = 28.0 * pi / 180.0, rise = 31.0 * pi / 180.0;
    double x = r[0] - 6.0, y = r[1], z = r[2];
    double v = y * std::sin(roll) + z * std::cos(roll); // up on the screen, before the rise
    double d = y * std::cos(roll) - z * std::sin(roll); // towards the viewer
    const double px_per_m = 16.5;
    double u = x * px_per_m, w = v * px_per_m;
    point p;
    p.x = 128.0 + u * std::cos(rise) - w * std::sin(rise);
    p.y = 134.0 - (u * std::sin(rise) + w * std::cos(rise));
    p.depth = d;
    return p;
}

// One straight tube as drawn: its style and its segment in path syntax.
struct stroke {
    double depth;
    std::string style; // the path's attributes
    std::string segment;
};

void add_line(std::vector<stroke>& out,
              const point& a,
              const point& b,
              const char* colour,
              double width,
              double opacity) {
    char style[128], segment[96];
    std::snprintf(style, sizeof style,
                  "stroke=\"%s\" stroke-width=\"%.1f\" stroke-opacity=\"%.2f\"", colour, width,
                  opacity);
    std::snprintf(segment, sizeof segment, "M%.1f %.1fL%.1f %.1f", a.x, a.y, b.x, b.y);
    out.push_back(stroke{0.5 * (a.depth + b.depth), style, segment});
}

// The strokes in their order, each run of one style as one path.
std::string paths(const std::vector<stroke>& strokes) {
    std::string out;
    for (size_t i = 0; i < strokes.size();) {
        out += "  <path " + strokes[i].style + " d=\"";
        size_t j = i;
        for (; j < strokes.size() && strokes[j].style == strokes[i].style; j++)
            out += strokes[j].segment;
        out += "\"/>\n";
        i = j;
    }
    return out;
}

// The boom in one deflection: chords broad, lacing thin, the far face darker.
void draw_boom(std::vector<stroke>& out,
               const boom_model& b,
               const std::vector<std::array<double, 3>>& r,
               bool ghost) {
    for (const boom_element& e : b.elements) {
        point pa = project(r[e.a]), pb = project(r[e.b]);
        double width = e.section == 1 ? 1.1 : 3.6;
        if (ghost) {
            add_line(out, pa, pb, "#9fc3ff", 0.6 * width, 0.30);
            continue;
        }
        bool near = 0.5 * (pa.depth + pb.depth) > 0.0;
        const char* colour =
            e.section == 1 ? (near ? "#ffd27a" : "#c98a2e") : (near ? "#ffb02e" : "#d9822b");
        add_line(out, pa, pb, colour, width, 1.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    const char* path = argc > 1 ? argv[1] : "velmora.svg";
    boom_model b;
    if (!make_example_boom(b)) {
        std::fprintf(stderr, "make_icon: the example model could not be computed\n");
        return 1;
    }
    const int m = shown_mode - 1;
    double largest = 0.0;
    for (size_t k = 0; k < b.nodes.size(); k++)
        for (int i = 0; i < 3; i++)
            largest = std::fmax(largest, std::fabs(b.shape[m][6 * k + i]));
    const double amplitude = tip_swing / largest;

    // The clamp: a wall across the boom's root, as deep as the drawn section and a bit more.
    std::array<double, 3> low = {0.0, 0.0, -0.9 * section_scale * b.height};
    std::array<double, 3> high = {0.0, 0.0, 0.9 * section_scale * b.height};
    point wall_a = project(low), wall_b = project(high);
    char wall[256];
    std::snprintf(wall, sizeof wall,
                  "  <path stroke=\"#dfe7f2\" stroke-width=\"9\" d=\"M%.1f %.1fL%.1f %.1f\"/>\n",
                  wall_a.x, wall_a.y, wall_b.x, wall_b.y);

    std::vector<stroke> back, front;
    draw_boom(back, b, deflected(b, m, -amplitude), true);
    draw_boom(front, b, deflected(b, m, amplitude), false);
    // Far tubes first; among equals, one style after the other so that few paths remain.
    std::stable_sort(front.begin(), front.end(), [](const stroke& a, const stroke& c) {
        bool a_near = a.depth > 0.0, c_near = c.depth > 0.0;
        if (a_near != c_near)
            return c_near;
        return a.style < c.style;
    });

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- VELMORA's icon: the example lattice boom in mode " +
        std::to_string(shown_mode) + " (" + b.label[m] +
        "), drawn by packaging/make_icon.cpp -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"#2f5d9a\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#15294a\"/>\n"
        "    </linearGradient>\n"
        "  </defs>\n"
        "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"36\" fill=\"url(#sky)\"/>\n"
        "  <g fill=\"none\" stroke-linecap=\"round\">\n";
    svg += paths(back) + paths(front);
    svg += wall;
    svg += "  </g>\n</svg>\n";

    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(svg.data(), 1, svg.size(), f) != svg.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
