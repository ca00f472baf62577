// What the benchmarks share: clocks, the peak memory, medians, a file's size, the time of `wc -l`
// on a file (the yardstick of the readers), and the pieces of the synthetic SID files they write
// (counts, mode list, node heads, blocks of Fortran "D" numbers). Each benchmark puts its body
// together from these pieces, so that each writes the file it wrote before, byte for byte.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// Wall seconds since t0.
double seconds_since(std::chrono::steady_clock::time_point t0);
// CPU seconds (user and system) this process has used.
double cpu_seconds();
// The peak resident memory of this process so far, in KiB.
long peak_kib();
// The middle value (of an even count the upper of the two middle ones); 0 for none.
double median(std::vector<double> v);
// The size of the file at `path` in MB (10^6 bytes); 0 when it cannot be opened.
double file_mb(const std::string& path);
// The wall seconds `wc -l` takes over the file at `path`; *ok says whether it ran.
double wc_l_seconds(const std::string& path, bool* ok = nullptr);

// A number as Fortran writes it, " 1.23456789012D-03" or "-1.23456789012D-03", from the seed
// (which it advances): mantissas 1 to 10, exponents -20 to 10, either sign.
void fortran_number(char* out, size_t size, unsigned* seed);

// The text of a synthetic SID file, written piece by piece to `f`.
class synthetic_sid {
  public:
    // `full_heads`: each block's head also gives ncol, nq (the modes), nqn and structure, as
    // reduction tools write it; otherwise only order and nrow.
    synthetic_sid(std::FILE* f, int modes, bool full_heads) : f_(f), modes_(modes), full_(full_heads) {}

    // The counts line, the part's head, the mass (as written, e.g. "7.06500000000D+02"), the
    // mode list (mode m at 3 m Hz) and the start of the frame.
    void begin(int nodes, const char* mass);
    // A node's head: its name 10 n + 1 and its rframe line, "=" followed by `rframe`.
    void node(int n, const char* rframe = "    body ref");
    void end_node();
    void end_frame();
    // "end modal" and "end part".
    void end();

    // A block's head: its name, order and nrow (and, with full heads, ncol, nq, nqn and the
    // structure code), each line after `indent`.
    void head(const char* indent, const char* name, int order, int rows, int cols, int structure = 3);
    // "<indent>end <name>".
    void tail(const char* indent, const char* name);
    // A block of order 0, rows x cols Fortran numbers from the writer's seed, head to end.
    void block(const char* indent, const char* name, int rows, int cols);
    // A block of order 1 (first-order terms over the modes): rows x modes x cols numbers, the
    // diagonal left out of a square one.
    void first_order(const char* indent, const char* name, int rows, int cols);

    std::FILE* file() const {
        return f_;
    }
    int modes() const {
        return modes_;
    }

  private:
    std::FILE* f_;
    int modes_;
    bool full_;
    unsigned seed_ = 1;
    char v_[32];
};
