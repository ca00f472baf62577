// bench_read_sid: writes a synthetic SID file (default 8000 nodes, 100 modes, Fortran "D"
// numbers, about 200 MB, in /tmp), reads it with read_sid on the headless backend and prints
// the throughput in MB/s, the peak memory the read added against the size of the model tables,
// and the time `wc -l` takes over the same file.
// Usage: bench_read_sid [nodes [modes [path [--reuse [--once]]]]]: without a path the file is
// written for this run and removed after it; a named file is kept, and --reuse reads it as it
// is. --once reads it once, as a freshly started program does (tables obtained and first
// touched during the read), and prints that time and the peak memory only.
#include "bench_common.h"
#include "main/app.h"
#include "model/model.h"
#include "sid/sid.h"
#include "ui/headless/headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

static bool write_model(const std::string& path, int nodes, int modes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    synthetic_sid w(f, modes, false);
    const char* in = "                     ";
    w.begin(nodes, "7.06500000000D+02");
    for (int n = 0; n < nodes; n++) {
        w.node(n);
        w.block(in, "origin", 3, 1);
        w.block(in, "phi", 3, modes);
        w.block(in, "psi", 3, modes);
        w.end_node();
    }
    w.end_frame();
    const char* top = "           ";
    w.block(top, "mdCM", 3, 1);
    w.block(top, "J", 6, 1);
    w.block(top, "Ct", modes, 3);
    w.block(top, "Cr", modes, 3);
    w.block(top, "Oe", modes, 6);
    w.block(top, "Ke", modes, modes);
    w.end();
    return std::fclose(f) == 0;
}

// Bytes the model tables hold: the doubles and ints of every row, and the row headers.
static double table_bytes() {
    double b = 0;
    auto rows = [&](const table_d& t) {
        b += t.capacity() * sizeof(row_d);
        for (const row_d& r : t)
            b += r.capacity() * sizeof(double);
    };
    for (const table_d* t : {&model.pos_nodes, &model.plot_nodes, &model.m_ct, &model.m_cr,
                             &model.m_oe, &model.m_ke})
        rows(*t);
    for (const table3_d* t : {&model.phi_nodes, &model.psi_nodes}) {
        b += t->capacity() * sizeof(table_d);
        for (const table_d& d : *t)
            rows(d);
    }
    b += model.v_force.bytes() + model.v_constr.bytes();
    return b;
}

int main(int argc, char** argv) {
    int nodes = argc > 1 ? std::atoi(argv[1]) : 8000;
    int modes = argc > 2 ? std::atoi(argv[2]) : 100;
    // a file of this run's own unless one is named (which is then kept, for --reuse)
    bool own_file = argc <= 3;
    std::string path =
        own_file ? "/tmp/velmora-bench-read-sid-" + std::to_string(getpid()) + ".SID_FEM" : argv[3];
    bool reuse = argc > 4 && std::string(argv[4]) == "--reuse";
    bool once = argc > 5 && std::string(argv[5]) == "--once";
    std::FILE* old = reuse ? std::fopen(path.c_str(), "rb") : nullptr;
    if (old)
        std::fclose(old);
    else if (!write_model(path, nodes, modes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double mb = file_mb(path);

    headless_reset();
    headless_print_popups(PRINT_ERRORS_ONLY);
    init_panels();
    long base_kib = peak_kib();
    if (once) {
        auto t0 = std::chrono::steady_clock::now();
        const int ok = read_sid(path.c_str());
        const double s = seconds_since(t0);
        const double tables = table_bytes();
        std::printf("read_sid once   %.3f s (%.0f MB/s)%s; tables %.1f MB, the read added %.1f MB "
                    "= %.3f x the tables\n",
                    s, mb / s, ok == 1 ? "" : " (failed)", tables / 1e6,
                    (peak_kib() - base_kib) * 1024.0 / 1e6,
                    (peak_kib() - base_kib) * 1024.0 / tables);
        return ok == 1 ? 0 : 1;
    }
    std::vector<double> times, cpu_times;
    double tables = 0;
    long read_peak_kib = 0;
    for (int run = 0; run < 5; run++) {
        free_memory();
        free_sol();
        headless_reset();
        headless_print_popups(PRINT_ERRORS_ONLY);
        init_panels();
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_seconds();
        int ok = read_sid(path.c_str());
        times.push_back(seconds_since(t0));
        cpu_times.push_back(cpu_seconds() - c0);
        if (ok != 1) {
            std::fprintf(stderr, "read_sid failed\n");
            if (own_file)
                std::remove(path.c_str());
            return 1;
        }
        if (run == 0) {
            tables = table_bytes();
            read_peak_kib = peak_kib();
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu_times.begin(), cpu_times.end());

    bool wc_ok = false;
    const double wc_s = wc_l_seconds(path, &wc_ok);

    double added = (read_peak_kib - base_kib) * 1024.0;
    std::printf("file            %s: %.1f MB, %d nodes, %d modes\n", path.c_str(), mb, nodes,
                modes);
    std::printf("read_sid        best %.3f s (%.0f MB/s), median %.3f s (%.0f MB/s), 5 runs\n",
                times[0], mb / times[0], times[2], mb / times[2]);
    std::printf("read_sid (CPU)  best %.3f s (%.0f MB/s), median %.3f s (%.0f MB/s)\n",
                cpu_times[0], mb / cpu_times[0], cpu_times[2], mb / cpu_times[2]);
    std::printf("wc -l           %.3f s (%.0f MB/s)%s\n", wc_s, mb / wc_s,
                wc_ok ? "" : " (failed)");
    std::printf("model tables    %.1f MB\n", tables / 1e6);
    std::printf("peak memory     %.1f MB before the first read, %.1f MB after it: the read "
                "added %.1f MB = %.3f x the tables\n",
                base_kib * 1024.0 / 1e6, read_peak_kib * 1024.0 / 1e6, added / 1e6, added / tables);
    if (own_file)
        std::remove(path.c_str());
    return 0;
}
