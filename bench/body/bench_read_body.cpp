// bench_read_body: writes a synthetic whole SID file (default 17,834 nodes x 50 modes, Fortran
// "D" numbers, every block with its full header, phi and psi written in full as reduction
// tools write them), reads it into the document with read_body, and prints the memory the
// read added (peak resident growth) and the bytes the document's blocks hold, each beside the
// dense tables of phi and psi (2 x 3 x modes x nodes doubles), and the time beside `wc -l` on
// the same file (medians of the rounds, each ratio taken within its round). Then the same read
// with the nodes measured and dropped (what the model check does).
// Usage: bench_read_body [nodes [modes [rounds [--first-order]]]]; --first-order also writes
// the first-order terms of origin (phi) and AP (skew(psi)) of every node.
#include "bench_common.h"
#include "body/body.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

static bool write_model(const std::string& path, int nodes, int modes, bool first_order) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    synthetic_sid w(f, modes, true);
    const char* in = "                     ";
    w.begin(nodes, "7.06500000000D+02");
    for (int n = 0; n < nodes; n++) {
        w.node(n);
        if (first_order)
            w.first_order(in, "origin", 3, 1);
        else
            w.block(in, "origin", 3, 1);
        w.block(in, "phi", 3, modes);
        w.block(in, "psi", 3, modes);
        if (first_order)
            w.first_order(in, "AP", 3, 3);
        w.end_node();
    }
    w.end_frame();
    const char* b = "           ";
    w.block(b, "mdCM", 3, 1);
    w.block(b, "J", 6, 1);
    w.block(b, "Ct", modes, 3);
    w.block(b, "Cr", modes, 3);
    w.block(b, "Me", modes, modes);
    w.block(b, "Gr", 3, 3 * modes);
    w.block(b, "Ge", modes, 3 * modes);
    w.block(b, "Oe", modes, 6);
    w.block(b, "Ke", modes, modes);
    w.end();
    return std::fclose(f) == 0;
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
    const double mb = file_mb(path);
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
        wcs.push_back(wc_l_seconds(path));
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
