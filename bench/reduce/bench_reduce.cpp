// bench_reduce: writes a synthetic body (default 17,834 nodes, 50 modes, origin, phi and psi at
// every node, mdCM, J, Ct, Cr, Me, Oe and Ke; about 200 MB in /tmp), and times in rounds, each
// round paired: reading it as a body document, and writing its reduced body of 10 modes plus 3
// static corrections (read, check, plan, transform, write: what --write-body does after its
// study), then the same for a subset of 10 modes. Prints each time, and the median over the
// rounds of each round's ratio to that round's read, so that a change of the machine's load
// between rounds does not enter a ratio.
// Usage: bench_reduce [nodes [modes [rounds]]]
#include "bench_common.h"
#include "body/body.h"
#include "reduce/reduce.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double number(unsigned* seed) {
    *seed = *seed * 1103515245u + 12345u;
    const double m = 1.0 + (*seed >> 8) % 900000000 / 100000000.0;
    const int e = static_cast<int>((*seed >> 4) % 7) - 5;
    return ((*seed & 1) ? -m : m) * std::pow(10.0, e);
}

bool write_model(const std::string& path, int nodes, int modes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    synthetic_sid w(f, modes, true);
    unsigned seed = 1;
    const char* in = "                     ";
    auto entry = [&](int i, int j, double v) {
        std::fprintf(f, "      m0(%2d,%3d) = %.11E\n", i, j, v);
    };
    auto full = [&](const char* indent, const char* name, int rows, int cols) {
        w.head(indent, name, 0, rows, cols, 3);
        for (int i = 1; i <= rows; i++)
            for (int j = 1; j <= cols; j++)
                entry(i, j, number(&seed));
        w.tail(indent, name);
    };
    w.begin(nodes, "7.06500000000E+02");
    for (int n = 0; n < nodes; n++) {
        w.node(n, " body ref");
        full(in, "origin", 3, 1);
        full(in, "phi", 3, modes);
        full(in, "psi", 3, modes);
        w.end_node();
    }
    w.end_frame();
    const char* top = "           ";
    full(top, "mdCM", 3, 1);
    full(top, "J", 6, 1);
    full(top, "Ct", modes, 3);
    full(top, "Cr", modes, 3);
    w.head(top, "Me", 0, modes, modes, 4);
    w.tail(top, "Me");
    full(top, "Oe", modes, 6);
    w.head(top, "Ke", 0, modes, modes, 1);
    for (int m = 1; m <= modes; m++)
        entry(m, m, std::pow(2.0 * M_PI * 3.0 * m, 2));
    w.tail(top, "Ke");
    w.end();
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 17834;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 50;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string path = "/tmp/bench_reduce_" + std::to_string(getpid()) + ".SID_FEM";
    const std::string out = path + ".reduced.SID_FEM";
    if (!write_model(path, nodes, modes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double mb = file_mb(path);
    std::printf("body: %d nodes, %d modes, %.1f MB\n", nodes, modes, mb);

    std::vector<int> keep(10);
    for (int m = 0; m < 10; m++)
        keep[m] = 2 * m; // every other of the first 20 modes
    std::vector<std::vector<double>> q(3, std::vector<double>(modes));
    unsigned seed = 7;
    for (auto& c : q)
        for (double& x : c)
            x = number(&seed);

    std::vector<double> t_read, t_corr, t_sub, r_corr, r_sub;
    for (int r = 0; r < rounds; r++) {
        std::string error;
        auto t0 = std::chrono::steady_clock::now();
        {
            body_document doc;
            if (!read_body(path, &doc, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        t_read.push_back(seconds_since(t0));
        for (int with : {1, 0}) {
            t0 = std::chrono::steady_clock::now();
            body_document doc, reduced;
            reduce_plan plan;
            if (!read_body(path, &doc, &error) || !reduce_check(doc, &error) ||
                !make_reduce_plan(doc, keep, with ? q : std::vector<std::vector<double>>(), &plan,
                                  &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            reduce_document(doc, plan, &reduced);
            if (!write_body_file(out, reduced, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            (with ? t_corr : t_sub).push_back(seconds_since(t0));
        }
        r_corr.push_back(t_corr.back() / t_read.back());
        r_sub.push_back(t_sub.back() / t_read.back());
        std::printf("round %d: read %.3f s, 10 modes + 3 corrections %.3f s (%.2fx), 10 modes "
                    "%.3f s (%.2fx)\n",
                    r + 1, t_read.back(), t_corr.back(), r_corr.back(), t_sub.back(), r_sub.back());
        std::fflush(stdout);
    }
    std::printf("median of %d rounds: read %.3f s (%.0f MB/s); reduced to 10 modes + 3 "
                "corrections %.3f s = %.2fx the read; 10 modes only %.3f s = %.2fx the read "
                "(each the median of the rounds' own ratios)\n",
                rounds, median(t_read), mb / median(t_read), median(t_corr), median(r_corr),
                median(t_sub), median(r_sub));
    std::remove(path.c_str());
    std::remove(out.c_str());
    return 0;
}
