// bench_read_body: writes a synthetic whole SID file (default 17,834 nodes x 50 modes, Fortran
// "D" numbers, every block with its full header, phi and psi written in full as reduction
// tools write them), reads it into the document with read_body, and prints the memory the
// read added (peak resident growth) and the bytes the document's blocks hold, each beside the
// dense tables of phi and psi (2 x 3 x modes x nodes doubles), and the time beside `wc -l` on
// the same file (medians of the rounds, each ratio taken within its round). Then the same read
// with the nodes measured and dropped (what the model check does).
// Usage: bench_read_body [nodes [modes [rounds [--first-order]]]]; --first-order also writes
// the first-order terms of origin (phi) and AP (skew(psi)) of every node.
#include "body/body.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

static double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

static long peak_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A number as Fortran writes it: " 1.23456789012D-03" or "-1.23456789012D-03".
static void fortran(char* out, size_t size, unsigned* seed) {
    *seed = *seed * 1103515245u + 12345u;
    double mantissa = 1.0 + (*seed >> 8) % 900000000 / 100000000.0;
    int exponent = static_cast<int>((*seed >> 4) % 31) - 20;
    std::snprintf(out, size, "%s%.11fD%+03d", (*seed & 1) ? "-" : " ", mantissa, exponent);
}

static bool write_model(const std::string& path, int nodes, int modes, bool first_order) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    unsigned seed = 1;
    char v[32];
    auto header = [&](const char* name, int order, int rows, int cols, const char* indent) {
        std::fprintf(f, "%s%s\n", indent, name);
        std::fprintf(f,
                     "%s     order     = %4d\n%s     nrow      = %4d\n%s     ncol      = %4d\n"
                     "%s     nq        = %4d\n%s     nqn       =    0\n%s     structure =    3\n",
                     indent, order, indent, rows, indent, cols, indent, modes, indent, indent);
    };
    auto block = [&](const char* name, int rows, int cols, const char* indent) {
        header(name, 0, rows, cols, indent);
        for (int i = 1; i <= rows; i++)
            for (int j = 1; j <= cols; j++) {
                fortran(v, sizeof v, &seed);
                std::fprintf(f, "          m0(%2d,%3d) =%s\n", i, j, v);
            }
        std::fprintf(f, "%send %s\n", indent, name);
    };
    auto first = [&](const char* name, int rows, int cols, const char* indent) {
        header(name, 1, rows, cols, indent);
        for (int i = 1; i <= rows; i++)
            for (int k = 1; k <= modes; k++)
                for (int j = 1; j <= cols; j++)
                    if (cols == 1 || i != j) {
                        fortran(v, sizeof v, &seed);
                        std::fprintf(f, "          m1(%2d,%3d,%2d) =%s\n", i, k, j, v);
                    }
        std::fprintf(f, "%send %s\n", indent, name);
    };
    const char* in = "                     ";
    std::fprintf(f, "%5d %4d    :No. nodes, No. modes:synthetic benchmark body\n", nodes, modes);
    std::fprintf(f, " part\n      new modal                 =\n           refmod\n");
    std::fprintf(f, "                mass            = 7.06500000000D+02\n");
    std::fprintf(f, "                nelastq         = %5d\n", modes);
    for (int m = 1; m <= modes; m++)
        std::fprintf(f, "                ielastq (%4d)  = Eigen Mode %4d : %12.3f Hz\n", m, m,
                     3.0 * m);
    std::fprintf(f, "           end refmod\n           frame\n");
    for (int n = 0; n < nodes; n++) {
        std::fprintf(f, "                new node        = %6d\n", 10 * n + 1);
        std::fprintf(f, "                     rframe     =    body ref\n");
        if (first_order)
            first("origin", 3, 1, in);
        else
            block("origin", 3, 1, in);
        block("phi", 3, modes, in);
        block("psi", 3, modes, in);
        if (first_order)
            first("AP", 3, 3, in);
        std::fprintf(f, "                end node\n");
    }
    std::fprintf(f, "           end frame\n");
    const char* b = "           ";
    block("mdCM", 3, 1, b);
    block("J", 6, 1, b);
    block("Ct", modes, 3, b);
    block("Cr", modes, 3, b);
    block("Me", modes, modes, b);
    block("Gr", 3, 3 * modes, b);
    block("Ge", modes, 3 * modes, b);
    block("Oe", modes, 6, b);
    block("Ke", modes, modes, b);
    std::fprintf(f, "      end modal\n end part\n");
    return std::fclose(f) == 0;
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 17834;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 50;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    const bool first_order = argc > 4 && std::string(argv[4]) == "--first-order";
    const std::string path =
        "/tmp/velmora-bench-read-body-" + std::to_string(getpid()) + ".SID_FEM";
    if (!write_model(path, nodes, modes, first_order)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const double mb = std::ftell(f) / 1e6;
    std::fclose(f);
    const double dense = 2.0 * 3.0 * modes * (double)nodes * sizeof(double);

    // the first read: the peak it adds to the process (nothing read before it)
    const long base = peak_kib();
    std::vector<double> times, wcs, ratios;
    double held = 0.0, added = 0.0;
    for (int r = 0; r < rounds; r++) {
        body_document d;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!read_body(path, &d, &error)) {
            std::fprintf(stderr, "read_body: %s\n", error.c_str());
            std::remove(path.c_str());
            return 1;
        }
        times.push_back(seconds_since(t0));
        if (r == 0) {
            added = (peak_kib() - base) * 1024.0;
            held = d.nodes_list.capacity() * sizeof(body_node);
            for (const body_node& n : d.nodes_list) {
                held += n.id.capacity() > 15 ? n.id.capacity() : 0;
                held += n.rframe.capacity() > 15 ? n.rframe.capacity() : 0;
                for (const body_block& b : n.blocks)
                    held += b.bytes() - sizeof b;
            }
            for (const body_block& b : d.blocks)
                held += b.bytes();
        }
        const auto w0 = std::chrono::steady_clock::now();
        const int wc = std::system(("wc -l < '" + path + "' > /dev/null").c_str());
        wcs.push_back(seconds_since(w0));
        (void)wc;
        ratios.push_back(times.back() / wcs.back());
    }
    // nodes measured and dropped
    body_document lean;
    std::string error;
    body_read_options drop;
    drop.keep_nodes = false;
    const auto t0 = std::chrono::steady_clock::now();
    read_body(path, &lean, &error, drop);
    const double lean_s = seconds_since(t0);

    std::printf("file            %s: %.1f MB, %d nodes, %d modes%s\n", path.c_str(), mb, nodes,
                modes, first_order ? ", first-order terms of origin and AP" : "");
    std::printf("dense phi, psi  %.1f MB (2 x 3 x modes x nodes doubles)\n", dense / 1e6);
    std::printf("document        holds %.1f MB = %.3f x the dense phi and psi; the read added "
                "%.1f MB to the peak = %.3f x\n",
                held / 1e6, held / dense, added / 1e6, added / dense);
    std::printf("read_body       median %.3f s (%.0f MB/s) beside wc -l %.3f s: %.1f x (median "
                "of %d rounds' ratios)\n",
                median(times), mb / median(times), median(wcs), median(ratios), rounds);
    std::printf("nodes dropped   %.3f s (what the model check reads)\n", lean_s);
    std::remove(path.c_str());
    return 0;
}
