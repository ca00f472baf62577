// Benchmark of the main commands on a large body, headless: the load command on a generated
// SID file (read, fit, fixed view 1 with its centring), then each view command repeated:
// an angle change, a zoom change, a shift, a centring, a fixed-view press and the drawing.
// Arguments: file nodes (default 100000), modes (4), repetitions (50). Prints ms per call.
// With --write PATH [nodes] [modes] it only writes the plate to PATH.
#include "main/app.h"
#include "model/model.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"
#include "ui/ui_input.h"
#include "view/view.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The steady clock does not jump when the system time is set, and the double keeps fractions of a
// millisecond.
double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A plate of nodes on a square grid in the x-y plane, bending in z in every mode.
bool write_body(const std::string& path, int nodes, int modes) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    // Rounding down and adding 1 makes side x side larger than the node count, so the grid holds
    // every node: 100000 nodes give side = 317.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(nodes))) + 1;
    std::fprintf(f, "  %d  %d    :nodes, modes: generated plate\n part\n   new modal =\n", nodes,
                 modes);
    std::fprintf(f, "     refmod\n       mass = 1.0D+02\n       nelastq = %d\n", modes);
    for (int m = 1; m <= modes; m++)
        std::fprintf(f, "       ielastq(%4d) = plate mode %d\n", m, m);
    std::fprintf(f, "     end refmod\n     frame\n");
    for (int n = 0; n < nodes; n++) {
        // The integer division is intended: it picks the row, and the remainder picks the column.
        // With side = 317, n = 318 falls in column 1 of row 1, at x = 0.01 and y = 0.01.
        const double x = 0.01 * (n % side), y = 0.01 * (n / side);
        std::fprintf(f, "       new node = %d\n         origin\n", n + 1);
        std::fprintf(f, "           m0( 1, 1) = %.6E\n           m0( 2, 1) = %.6E\n", x, y);
        std::fprintf(f, "         end origin\n         phi\n");
        // Just the third component of each shape is written, a sine along x with amplitude 1e-3
        // whose wave number grows with the mode. The psi block stays empty.
        for (int m = 1; m <= modes; m++)
            std::fprintf(f, "           m0( 3,%3d) = %.6E\n", m, std::sin(m * x) * 1e-3);
        std::fprintf(f, "         end phi\n         psi\n         end psi\n       end node\n");
    }
    // The remaining blocks are opened and closed without entries, so the file size depends on the
    // nodes and their shapes, not on a modes x modes Ke.
    std::fprintf(f, "     end frame\n     mdCM\n     end mdCM\n     J\n     end J\n"
                    "     Ct\n     end Ct\n     Cr\n     end Cr\n     Oe\n     end Oe\n"
                    "     Ke\n     end Ke\n");
    // fclose writes out what is still buffered, so a failure at that last moment is also reported
    // as false.
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // --write PATH [nodes] [modes]: only writes the plate (for screenshots and manual runs).
    if (argc > 2 && std::string(argv[1]) == "--write") {
        const int n = argc > 3 ? std::atoi(argv[3]) : 100000, m = argc > 4 ? std::atoi(argv[4]) : 4;
        return n > 0 && m > 0 && write_body(argv[2], n, m) ? 0 : 1;
    }
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int modes = argc > 2 ? std::atoi(argv[2]) : 4;
    const int reps = argc > 3 ? std::atoi(argv[3]) : 50;
    if (nodes < 1 || modes < 1 || reps < 1)
        return 2;
    const std::string path =
        (std::filesystem::temp_directory_path() / "velmora_bench_load_view.SID_FEM").string();
    if (!write_body(path, nodes, modes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    headless_reset();
    headless_print_popups(PRINT_ERRORS_ONLY);
    if (!init_panels())
        return 1;
    const int p = model.main_pnl;

    headless_answer_files({path});
    auto t0 = std::chrono::steady_clock::now();
    user_commit(p, MAIN_LOAD);
    const double load_ms = ms_since(t0);
    DeleteFile(path.c_str());
    if (model.memory_flag != 1)
        return 1;

    struct step {
        const char* what;
        void (*run)(int p, int i);
    };
    const step steps[] = {
        {"angle change (rotate_view)",
         [](int p, int i) { user_set_value(p, MAIN_ALPHA, 1.0 * i); }},
        {"zoom change (zoom_view)",
         [](int p, int i) { user_set_value(p, MAIN_ZOOM, 1.0 + i % 2); }},
        {"shift (translate_view)", [](int p, int i) { user_set_value(p, MAIN_TRANS_X, i); }},
        {"centring (center_view)", [](int p, int) { user_commit(p, MAIN_CENTER_VIEW); }},
        {"fixed view (set_angle)", [](int p, int) { user_commit(p, MAIN_VIEW); }},
        {"drawing (display_view)", [](int, int) { display_view(); }},
    };
    std::printf("headless, %d nodes, %d modes\n", nodes, modes);
    std::printf("  %-32s %9.3f ms\n", "load (read, fit, view 1)", load_ms);
    for (const step& s : steps) {
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; i++)
            s.run(p, i);
        std::printf("  %-32s %9.3f ms\n", s.what, ms_since(t0) / reps);
    }
    free_memory();
    return headless_bad_calls() == 0 ? 0 : 1;
}
