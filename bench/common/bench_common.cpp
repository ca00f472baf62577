// The benchmarks' shared helpers (see bench_common.h).
#include "bench_common.h"

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

// Reads the steady clock, so setting the system's time during a run cannot bend a measurement.
double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system time are summed over all threads of the process, so on several cores the sum
    // can exceed the wall time.
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

long peak_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so a difference of
    // two calls shows only growth beyond the earlier peak.
    return u.ru_maxrss;
}

// Takes its own copy, since the sort would otherwise reorder the caller's rounds.
double median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    // Four values give index 2, the third smallest.
    return v[v.size() / 2];
}

double file_mb(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0.0;
    std::fseek(f, 0, SEEK_END);
    const double mb = std::ftell(f) / 1e6;
    std::fclose(f);
    return mb;
}

double wc_l_seconds(const std::string& path, bool* ok) {
    const auto t0 = std::chrono::steady_clock::now();
    // The time includes starting the shell and wc, which weighs most on small files.
    const int status = std::system(("wc -l < '" + path + "' > /dev/null").c_str());
    const double s = seconds_since(t0);
    if (ok)
        *ok = status == 0;
    return s;
}

// Advances a linear congruential generator whose unsigned product wraps, so equal seeds give equal
// text. From seed 1 the state becomes 1103527590 and the text " 1.04310654000D-20".
void fortran_number(char* out, size_t size, unsigned* seed) {
    *seed = *seed * 1103515245u + 12345u;
    double mantissa = 1.0 + (*seed >> 8) % 900000000 / 100000000.0;
    // The remainder is 0 to 30; the cast comes before the subtraction so that the exponent can go
    // negative, down to -20.
    int exponent = static_cast<int>((*seed >> 4) % 31) - 20;
    std::snprintf(out, size, "%s%.11fD%+03d", (*seed & 1) ? "-" : " ", mantissa, exponent);
}

// Leaves part, modal and frame open: nodes must follow, then end_frame, the modal blocks and end.
void synthetic_sid::begin(int nodes, const char* mass) {
    std::fprintf(f_, "%5d %4d    :No. nodes, No. modes:synthetic benchmark body\n", nodes, modes_);
    std::fprintf(f_, " part\n      new modal                 =\n           refmod\n");
    std::fprintf(f_, "                mass            = %s\n", mass);
    std::fprintf(f_, "                nelastq         = %5d\n", modes_);
    for (int m = 1; m <= modes_; m++)
        std::fprintf(f_, "                ielastq (%4d)  = Eigen Mode %4d : %12.3f Hz\n", m, m,
                     3.0 * m);
    std::fprintf(f_, "           end refmod\n           frame\n");
}

void synthetic_sid::node(int n, const char* rframe) {
    std::fprintf(f_, "                new node        = %6d\n", 10 * n + 1);
    std::fprintf(f_, "                     rframe     =%s\n", rframe);
}

void synthetic_sid::end_node() {
    std::fprintf(f_, "                end node\n");
}

void synthetic_sid::end_frame() {
    std::fprintf(f_, "           end frame\n");
}

void synthetic_sid::end() {
    std::fprintf(f_, "      end modal\n end part\n");
}

void synthetic_sid::head(
    const char* indent, const char* name, int order, int rows, int cols, int structure) {
    std::fprintf(f_, "%s%s\n%s     order     = %4d\n%s     nrow      = %4d\n", indent, name, indent,
                 order, indent, rows);
    if (full_)
        std::fprintf(f_,
                     "%s     ncol      = %4d\n%s     nq        = %4d\n%s     nqn       =    0\n"
                     "%s     structure = %4d\n",
                     indent, cols, indent, modes_, indent, indent, structure);
}

void synthetic_sid::tail(const char* indent, const char* name) {
    std::fprintf(f_, "%send %s\n", indent, name);
}

// Each entry advances seed_, so changing the order or size of blocks changes all later numbers.
void synthetic_sid::block(const char* indent, const char* name, int rows, int cols) {
    head(indent, name, 0, rows, cols);
    for (int i = 1; i <= rows; i++)
        for (int j = 1; j <= cols; j++) {
            fortran_number(v_, sizeof v_, &seed_);
            std::fprintf(f_, "          m0(%2d,%3d) =%s\n", i, j, v_);
        }
    tail(indent, name);
}

// Entries run by row, mode, then column. A 3 x 3 block gets 6 numbers per mode, and a skipped
// diagonal entry draws none from the seed; the one-column test keeps row 1, where i equals j.
void synthetic_sid::first_order(const char* indent, const char* name, int rows, int cols) {
    head(indent, name, 1, rows, cols);
    for (int i = 1; i <= rows; i++)
        for (int k = 1; k <= modes_; k++)
            for (int j = 1; j <= cols; j++)
                if (cols == 1 || i != j) {
                    fortran_number(v_, sizeof v_, &seed_);
                    std::fprintf(f_, "          m1(%2d,%3d,%2d) =%s\n", i, k, j, v_);
                }
    tail(indent, name);
}
