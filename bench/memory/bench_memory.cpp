// bench_memory: resident memory beside the size of the body's tables, headless, on bodies built
// in memory (every mode moves every node in every degree of freedom, some nodes held, some
// loaded): after the compute command for 8,000 nodes x 100 modes, and at the peak of writing the
// MPF report (SAVE) and the JSON results (EXPORT) for 20,000 nodes x 200 modes. Each body is
// measured in a process of its own. Optional arguments: nodes and modes of the first, then of
// the second body, then "one" for a single held node (node 0) and a single loaded one (the
// last); the files go to /tmp and are removed.
#include "export/export.h"
#include "main/app.h"
#include "model/model.h"
#include "results/results.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"
#include "ui/ui_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// VmRSS or VmHWM of this process in MB.
static double status_mb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1.0;
    char line[256];
    double kb = -1.0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts a new peak: the kernel's high-water mark back to the current resident size.
static void reset_peak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct body_figures {
    double base;   // resident before the body
    double tables; // the tables' estimate (model_tables_bytes), MB
    double held;   // resident growth once the body is built
};

// "one" as the fifth argument: only node 0 held and only the last node loaded, as a body of
// many nodes and few modes is studied (a hold every 97 nodes would make a system of 6 rows
// each).
static bool one_hold = false;

static bool build_body(int nodes, int modes, body_figures* f) {
    f->base = status_mb("VmRSS");
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    f->tables = model_tables_bytes() / (1024.0 * 1024.0);
    if (!alloc_model_tables())
        return false;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto nonzero = [&] {
        const double v = u(rng);
        return v >= 0.0 ? v + 1e-3 : v;
    };
    model.name_nodes.resize(nodes);
    for (int k = 0; k < nodes; k++) {
        model.name_nodes[k] = std::to_string(1000 + k);
        for (int d = 0; d < 3; d++)
            model.pos_nodes[d][k] = 10.0 * u(rng);
        for (int d = 0; d < 2; d++)
            model.plot_nodes[d][k] = model.pos_nodes[d][k];
        for (int d = 0; d < 3; d++)
            for (int i = 0; i < modes; i++) {
                model.phi_nodes[d][i][k] = nonzero();
                model.psi_nodes[d][i][k] = 0.1 * nonzero();
            }
        char row[256];
        std::snprintf(row, sizeof row,
                      "Node %d:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", 1000 + k,
                      model.pos_nodes[0][k], model.pos_nodes[1][k], model.pos_nodes[2][k]);
        std::string label = row;
        if (one_hold ? k == 0 : k % 97 == 0) {
            for (int j = 0; j < 6; j++)
                model.v_constr[k][j] = 1;
            label += "\033p480l  TX  TY  TZ  RX  RY  RZ";
        }
        if (one_hold ? k == nodes - 1 : k % 7 == 3) {
            model.v_force[k][1] = 100.0 * u(rng);
            model.v_force[k][5] = 10.0 * u(rng);
        }
        InsertListItem(model.main_pnl, MAIN_NODE_LIST, -1, label.c_str(), k);
    }
    for (int i = 0; i < modes; i++)
        model.m_ke[i][i] = 1.0 + i;
    model.body_mass = 12.5;
    model.v_acc[2] = -9.81;
    SetCtrlVal(model.main_pnl, MAIN_SID_FILE, "bench.SID_FEM");
    SetCtrlAttribute(model.main_pnl, MAIN_COMPUTE, ATTR_DIMMED, 0);
    f->held = status_mb("VmRSS") - f->base;
    return true;
}

static bool compute() {
    headless_clear_popups();
    user_commit(model.main_pnl, MAIN_COMPUTE);
    bool solved = false;
    for (const popup_rec& p : headless_popups()) {
        if (p.text == "Computation of weighing coefficients successful")
            solved = true;
        else if (p.title != "VELMORA: WARNING")
            std::fprintf(stderr, "bench_memory: %s: %s\n", p.title.c_str(), p.text.c_str());
    }
    if (!solved)
        std::fprintf(stderr, "bench_memory: the compute command did not succeed\n");
    return solved;
}

static void line(const char* what, double mb, const body_figures& f) {
    std::printf("  %-44s %8.1f MB  %5.2f x the tables\n", what, mb, mb / f.tables);
}

static void head(int nodes, int modes, const body_figures& f) {
    std::printf("body of %d nodes x %d modes: tables %.1f MB (estimate), resident growth %.1f MB "
                "once built; resident before it %.1f MB (not counted below)\n",
                nodes, modes, f.tables, f.held, f.base);
}

static int after_compute(int nodes, int modes) {
    body_figures f;
    if (!build_body(nodes, modes, &f))
        return 1;
    head(nodes, modes, f);
    reset_peak();
    if (!compute())
        return 1;
    line("peak during COMPUTE (system matrix included)", status_mb("VmHWM") - f.base, f);
    line("resident after COMPUTE", status_mb("VmRSS") - f.base, f);
    return 0;
}

static int report_and_export(int nodes, int modes) {
    body_figures f;
    if (!build_body(nodes, modes, &f))
        return 1;
    head(nodes, modes, f);
    if (!compute())
        return 1;
    line("resident after COMPUTE", status_mb("VmRSS") - f.base, f);
    user_commit(model.main_pnl, MAIN_SHOW_RES);
    const double shown = status_mb("VmRSS") - f.base;
    line("resident after COMPUTE and SHOW RESULTS", shown, f);

    const std::string mpf = "/tmp/velmora-bench-memory-" + std::to_string(getpid()) + ".MPF";
    const std::string json = "/tmp/velmora-bench-memory-" + std::to_string(getpid()) + ".json";
    reset_peak();
    headless_clear_popups();
    headless_answer_files({mpf});
    user_commit(model.res_pnl, RES_SAVE);
    const double save_peak = status_mb("VmHWM") - f.base;
    bool ok = headless_popups().size() == 1 && headless_popups()[0].title == "VELMORA";
    reset_peak();
    ok = export_results_file(json, EXPORT_JSON) == 1 && ok;
    const double export_peak = status_mb("VmHWM") - f.base;
    FILE* m = std::fopen(mpf.c_str(), "rb");
    FILE* j = std::fopen(json.c_str(), "rb");
    long mpf_size = -1, json_size = -1;
    if (m && std::fseek(m, 0, SEEK_END) == 0)
        mpf_size = std::ftell(m);
    if (j && std::fseek(j, 0, SEEK_END) == 0)
        json_size = std::ftell(j);
    if (m)
        std::fclose(m);
    if (j)
        std::fclose(j);
    unlink(mpf.c_str());
    unlink(json.c_str());
    if (!ok) {
        std::fprintf(stderr, "bench_memory: the report or the export failed\n");
        return 1;
    }
    std::printf("  MPF report %.1f MB, JSON results %.1f MB\n", mpf_size / 1e6, json_size / 1e6);
    line("peak while writing the MPF report", save_peak, f);
    line("peak while writing the JSON results", export_peak, f);
    return 0;
}

// Runs one measurement in a child process, so that each starts from a fresh peak and heap.
static int in_child(int (*run)(int, int), int nodes, int modes) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        headless_reset();
        headless_print_popups(PRINT_NONE);
        if (!init_panels())
            _exit(1);
        const int status = run(nodes, modes);
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int main(int argc, char** argv) {
    const int nodes1 = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int modes1 = argc > 2 ? std::atoi(argv[2]) : 100;
    const int nodes2 = argc > 3 ? std::atoi(argv[3]) : 20000;
    const int modes2 = argc > 4 ? std::atoi(argv[4]) : 200;
    one_hold = argc > 5 && std::string(argv[5]) == "one";
    if (nodes1 < 1 || modes1 < 1 || nodes2 < 1 || modes2 < 1)
        return 2;
    int status = in_child(after_compute, nodes1, modes1);
    status |= in_child(report_and_export, nodes2, modes2);
    return status;
}
