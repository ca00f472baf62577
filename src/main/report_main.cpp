// velmora-report: the batch command. Does what one GUI session does, through the same commands
// on the headless backend: load MODEL, apply the load case of CASE, compute, open the results,
// set the limit and save the report. Popups with error or warning titles go to stderr, a short
// summary with the overall ranking to stdout.
// With --json FILE and --csv FILE it also writes the results as data, after the report
// (--no-mpf: only these); with --check it only checks the model.
// Exit status: 0 report written; 1 model not read or case file invalid; 2 usage error;
// 3 computation not successful; 4 trivial solution; 5 report not written.
#include "batch/batch.h"
#include "chart/chart.h"
#include "check/check.h"
#include "export/export.h"
#include "files/files.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "nodes/nodes.h"
#include "reduce/reduce.h"
#include "results/results.h"
#include "study/study.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Used in two ways: --help prints it alone on stdout with status 0, usage_error prints it on
// stderr after its message. The defaults quoted here (0.0, 1.0, 1200x800) are set by the
// initialisers in run and the range 0 to 100 is tested in read_percent, so a change to one needs
// the same change to the other.
const char usage_text[] =
    "usage: velmora-report [-c CASE.json] [-l LIMIT] [-o REPORT.MPF] [--tolerance PCT]\n"
    "                      [--json FILE] [--csv FILE] [--no-mpf] [--plot CHART]\n"
    "                      [--plot-size WxH] [--plot-by-rank] [--max-frequency HZ]\n"
    "                      MODEL.SID_FEM\n"
    "       velmora-report --write-body OUT.SID_FEM [--keep MODES] [--static-corrections]\n"
    "                      [-c CASES.json] [--tolerance PCT] [--json FILE] [--csv FILE] "
    "MODEL.SID_FEM\n"
    "       velmora-report --check [--json FILE] MODEL.SID_FEM\n"
    "       velmora-report --list-nodes [--json FILE] MODEL.SID_FEM\n"
    "\n"
    "Computes the weighing coefficients of the flexible body in MODEL under a load case and\n"
    "writes the participation report.\n"
    "\n"
    "  -c CASE.json   load case: held degrees of freedom, nodal loads, reference-frame motion\n"
    "                 (default: none)\n"
    "  -l LIMIT       percentage limit of the node data, 0 to 100 (default 0.0)\n"
    "  -o REPORT.MPF  report file (default: MODEL with its extension replaced by .MPF); for a\n"
    "                 CASE file with several cases it must hold {case}, replaced by each\n"
    "                 case's name (default: MODEL's extension replaced by .{case}.MPF)\n"
    "  --tolerance PCT  truncation error in percent that the modes kept for each case of a\n"
    "                 study may leave (default 1.0)\n"
    "  --max-frequency HZ  a study also keeps every mode whose frequency is at most HZ (for\n"
    "                 dynamic loads below HZ / 1.5; overrides the file's max_frequency_hz)\n"
    "  --json FILE    also write every result as a JSON document to FILE; with --check: write\n"
    "                 the findings as JSON to FILE (\"-\": stdout, the summary then on stderr)\n"
    "  --csv FILE     also write the table of the modes as CSV to FILE (\"-\": stdout)\n"
    "  --no-mpf       write no report, only the files of --json and --csv\n"
    "  --plot CHART   also write the participation chart, as SVG, PNG or PDF by CHART's\n"
    "                 extension (needs Qt's Gui module at run time, no display)\n"
    "  --plot-size WxH  the chart's size in pixels (default 1200x800)\n"
    "  --plot-by-rank the chart's bars in rank order (default: mode order)\n"
    "  --write-body OUT  write the reduced body to OUT instead of a report: the modes of\n"
    "                 --keep (numbers and ranges, 1,2,5 or 1-4,7, or \"selection\": the study's\n"
    "                 selection of the cases of -c, the default with -c)\n"
    "  --static-corrections  with --write-body: add one static correction per case of -c\n"
    "  --check        check the model only (mass, inertia, stiffness, frequencies,\n"
    "                 effective mass, mode shapes, nodes) and print the findings;\n"
    "                 exit status 0 when the model was read, whatever the findings\n"
    "  --list-nodes   list the model's nodes as CSV (index,name,x,y,z) on stdout; with\n"
    "                 --json FILE also as JSON to FILE (\"-\": stdout, in place of the CSV)\n"
    "  -h, --help     this text\n"
    "  --version      the version of velmora-report\n"
    "\n"
    "Exit status: 0 report written, 1 model not read or case file invalid, 2 usage error,\n"
    "3 computation not successful, 4 trivial solution (no file written), 5 report or a file of\n"
    "--json or --csv not written.\n";

// Returns the status 2 itself, so that run can end with `return usage_error(...)` wherever it
// finds a problem.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "velmora-report: %s\n\n%s", what.c_str(), usage_text);
    return 2;
}

// The last dot counts as the start of an extension only when it lies in the file name, not in a
// directory: "dir/m.sid_fem" gives "dir/m.MPF", but "a.b/model" has its slash at 3 and its dot at
// 1 and gives "a.b/model.MPF". Either way the result ends in the four characters ".MPF", which run
// relies on when it cuts them off for a study.
std::string default_report(const std::string& model_path) {
    size_t slash = model_path.find_last_of('/');
    size_t dot = model_path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return model_path.substr(0, dot) + ".MPF";
    return model_path + ".MPF";
}

// Starts from 1, so a query that leaves the variable untouched counts as dimmed. run reads this
// state to learn whether loading and computing succeeded.
bool is_dimmed(int panel, int control) {
    int dimmed = 1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &dimmed);
    return dimmed != 0;
}

// A list row as text for a terminal: each column escape "\033p<pixels>l" becomes blanks up to
// about that column (5 pixels a character), at least one.
std::string row_as_text(const std::string& label) {
    // Example: in "ab\033p50lc" the escape asks for pixel 50, column 10; `out` holds 2 characters,
    // so 8 blanks are added and "c" lands at column 10.
    std::string out;
    size_t i = 0;
    while (i < label.size()) {
        if (label[i] == '\033' && i + 1 < label.size() && label[i + 1] == 'p') {
            size_t j = i + 2;
            int px = 0;
            while (j < label.size() && label[j] >= '0' && label[j] <= '9')
                px = px * 10 + (label[j++] - '0');
            // An escape counts only when the closing 'l' follows the digits; otherwise nothing is
            // skipped and its characters are copied as ordinary text below.
            if (j < label.size() && label[j] == 'l') {
                size_t col = static_cast<size_t>(px / 5);
                // The test comes after the first blank, so two columns stay apart even when the
                // text before has already passed the wanted column.
                do
                    out += ' ';
                while (out.size() < col);
                i = j + 1;
                continue;
            }
        }
        out += label[i++];
    }
    return out;
}

// "WxH" with whole numbers of pixels from 1 to 20000.
bool parse_size(const std::string& v, int* w, int* h) {
    // strtol stops at the first character that is not part of the number, which must be the x. An
    // empty string leaves `end` at its start and is refused here, before v[0] is looked at.
    char* end = nullptr;
    errno = 0;
    long a = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str() || (*end != 'x' && *end != 'X') || errno != 0)
        return false;
    // errno is still 0 here, as the test above returned otherwise, so a nonzero value after this
    // call means that the second number overflowed.
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    // strtol would accept leading blanks and signs; the digit tests refuse such forms as
    // "+800x600" and "800x -600". The second number must also reach the end of the string, so
    // "800x600px" fails.
    if (end == second || *end != '\0' || errno != 0 || !std::isdigit((unsigned char)v[0]) ||
        !std::isdigit((unsigned char)*second))
        return false;
    // Tested while the values are still long, so the casts to int cannot lose anything. The
    // caller's width and height change only when both numbers are good.
    if (a < 1 || a > 20000 || b < 1 || b > 20000)
        return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

// The chart of the solution in the model state with its truncation curve, written to `path`;
// says on stdout or stderr how that went.
bool write_case_chart(const std::string& path,
                      const std::vector<truncation_point>& curve,
                      double tolerance,
                      bool by_rank,
                      const std::string& case_name,
                      int w,
                      int h) {
    // The chart is built from the global model state, so the call must come while the solution
    // wanted is the one held there; only the curve is passed in.
    std::string sid_file, error;
    GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &sid_file);
    chart_options o = curve_chart_options(curve, tolerance);
    o.by_rank = by_rank;
    // With the file name "body.fem" and the case "brake" the title reads "body.fem, case brake:
    // participation of the modes"; an empty case name leaves the middle part out.
    o.title = sid_file + (case_name.empty() ? "" : ", case " + case_name) +
              ": participation of the modes";
    if (!write_chart_file(path, results_chart(model, mode_list_labels(), o), w, h, &error)) {
        std::fprintf(stderr, "VELMORA: ERROR: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("Chart written to %s\n", path.c_str());
    return true;
}

// Looks at the newest popup only and compares the whole text, so it must be called right after the
// command in question, before another popup can follow.
bool last_popup_is(const char* text) {
    const std::vector<popup_rec>& p = headless_popups();
    return !p.empty() && p.back().text == text;
}

// A percentage from 0 to 100 as an option's value (one too small for a double reads as the
// nearest, 0 or a subnormal number).
bool read_percent(const std::string& v, double* out) {
    // The whole string must be used up, so "50%" is refused. errno is not consulted: an overflow
    // gives an infinity, which isfinite refuses along with "nan", while an underflow is let
    // through. `*out` is written even when the value is refused, so callers must go by the result.
    char* end = nullptr;
    errno = 0;
    *out = std::strtod(v.c_str(), &end);
    return !v.empty() && *end == '\0' && std::isfinite(*out) && *out >= 0.0 && *out <= 100.0;
}

// The save command of the open results panel, answered with `path`; whether it wrote.
bool save_results(const std::string& path) {
    // The answer has to be in place before the command runs, since the file dialog comes up within
    // user_commit. Success is read from the popup's text, which must match the save command's
    // message letter for letter.
    headless_answer_files({path});
    user_commit(model.res_pnl, RES_SAVE);
    return last_popup_is("Data file sucessfully written");
}

} // namespace

// Reads all options first and checks how they combine before the headless backend is set up, so
// most usage errors cost no work. Those that depend on the case file being a study can be found
// only after that file is parsed. After the load, control goes to exactly one of the node list,
// the check, the reduced body, the study or the single computation.
static int run(int argc, char** argv) {
    std::string case_path, report_path, model_path, json_path, csv_path, plot_path;
    int plot_w = 1200, plot_h = 800;
    bool plot_by_rank = false;
    // The -1 of max_hz stands for "not given": the option itself accepts only values from 0 up, so
    // 0 remains a value the user can ask for.
    double limit = 0.0, tolerance = 1.0, max_hz = -1.0;
    bool check = false, report_given = false, no_mpf = false, list_nodes = false;
    reduce_options body;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes effect at its place in the argument list: a wrong option before it still ends with
        // status 2, and what follows it is not looked at.
        if (a == "-h" || a == "--help") {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("velmora-report %s\n", VELMORA_VERSION);
            return 0;
        }
        if (a == "--list-nodes") {
            list_nodes = true;
            continue;
        }
        if (a == "--check" || a == "--no-mpf") {
            (a == "--check" ? check : no_mpf) = true;
            continue;
        }
        if (a == "-c" || a == "-l" || a == "-o" || a == "--json" || a == "--csv" ||
            a == "--tolerance") {
            if (i + 1 >= argc)
                return usage_error("option " + a + " needs a value");
            // The next argument is taken as the value whatever it looks like, which is what lets
            // "-" be given to --json and --csv.
            std::string v = argv[++i];
            if (a == "--json") {
                json_path = v;
            } else if (a == "-c") {
                case_path = v;
            } else if (a == "--csv") {
                csv_path = v;
            } else if (a == "-o") {
                report_path = v;
                // Kept apart from report_path, which later receives a default and then no longer
                // tells whether -o was used.
                report_given = true;
            } else if (!read_percent(v, a == "-l" ? &limit : &tolerance)) {
                return usage_error(std::string(a == "-l" ? "LIMIT" : "PCT") +
                                   " must be a number from 0 to 100, not \"" + v + "\"");
            }
            continue;
        }
        if (a == "--max-frequency") {
            if (i + 1 >= argc)
                return usage_error("option " + a + " needs a value");
            const std::string v = argv[++i];
            char* end = nullptr;
            max_hz = std::strtod(v.c_str(), &end);
            // There is no upper bound, but "inf" and "nan" are refused by isfinite.
            if (v.empty() || *end != '\0' || !std::isfinite(max_hz) || max_hz < 0.0)
                return usage_error("HZ must be a number of at least 0, not \"" + v + "\"");
            continue;
        }
        if (a == "--plot-by-rank" || a == "--static-corrections") {
            (a == "--plot-by-rank" ? plot_by_rank : body.corrections) = true;
            continue;
        }
        if (a == "--write-body" || a == "--keep") {
            if (i + 1 >= argc)
                return usage_error("option " + a + " needs a value");
            (a == "--keep" ? body.keep : body.out_path) = argv[++i];
            if (a == "--keep" && body.keep.empty())
                return usage_error("--keep needs a list of modes");
            continue;
        }
        if (a == "--plot" || a == "--plot-size") {
            if (i + 1 >= argc)
                return usage_error("option " + a + " needs a value");
            std::string v = argv[++i];
            if (a == "--plot-size" && !parse_size(v, &plot_w, &plot_h))
                return usage_error("the chart size must be WxH in pixels, 1 to 20000 each, not \"" +
                                   v + "\"");
            // Refused while reading the options, so that a wrong extension does not show up only
            // after the computation.
            if (a == "--plot" && chart_format(v).empty())
                return usage_error("a chart file must end in .svg, .png or .pdf, not \"" + v +
                                   "\"");
            if (a == "--plot")
                plot_path = v;
            continue;
        }
        // A lone "-" is not an option here; it counts as the MODEL argument.
        if (a.size() > 1 && a[0] == '-')
            return usage_error("unknown option " + a);
        if (!model_path.empty())
            return usage_error("give exactly one MODEL file");
        model_path = a;
    }
    if (model_path.empty())
        return usage_error("no MODEL file given");
    // Filled in whether or not --write-body was given, because the usage check below needs the
    // whole set; a nonempty out_path is what later selects the reduced body.
    body.model_path = model_path;
    body.case_path = case_path;
    body.tolerance = tolerance;
    body.limit = limit;
    body.json = json_path;
    body.csv = csv_path;
    const std::string body_problem =
        reduce_usage_problem(body, check, report_given, !plot_path.empty());
    if (!body_problem.empty())
        return usage_error(body_problem);
    // Here an empty report_path still means that -o gave none, so these tests must stay ahead of
    // the line that fills in the default.
    if (check && !(case_path.empty() && report_path.empty() && csv_path.empty() &&
                   plot_path.empty() && !no_mpf))
        return usage_error("--check takes no load case and writes no report");
    if (list_nodes && (check || !(case_path.empty() && report_path.empty() && csv_path.empty() &&
                                  plot_path.empty() && !no_mpf)))
        return usage_error("--list-nodes takes no load case and writes no report");
    // Must follow the test above, which refuses --list-nodes together with a --check from the
    // user.
    if (list_nodes)
        check = true; // the same outputs: at most the JSON file, "-" allowed
    if (no_mpf && json_path.empty() && csv_path.empty())
        return usage_error("--no-mpf needs --json or --csv");
    if (no_mpf && !report_path.empty())
        return usage_error("--no-mpf writes no report: leave out -o");
    if (report_path.empty())
        report_path = default_report(model_path);
    // The report's name is left empty when no report will be written. No case names are known yet,
    // hence the empty list; a study repeats the test with its names.
    batch_files files{model_path, case_path, no_mpf || check ? std::string() : report_path,
                      json_path,  csv_path,  plot_path};
    const std::string clash = run_outputs_clash(files, {});
    if (!clash.empty())
        return usage_error(clash);
    // For --check and --list-nodes the "-" is handed to their own commands with json_path instead.
    if (!check && (json_path == "-" || csv_path == "-"))
        results_to_stdout("-");

    headless_reset();
    headless_print_popups(PRINT_ERRORS_ONLY);
    headless_print_progress(true); // on a terminal, for work that lasts more than a second
    headless_quiet_popups(batch_note_popup); // worded as notes, after each command's messages
    headless_keep_plot_points(false); // no graph is shown: only how many points each plot has
    if (!init_panels())
        return 1;
    res_keep_on_open(false); // no panel is shown: a curve only for the outputs that need one
    // The handles are set by init_panels, so they can be copied only after it has succeeded.
    const int main_pnl = model.main_pnl, res_pnl = model.res_pnl;

    // Load the model as the load command does, with the dialog answered by MODEL.
    headless_answer_files({model_path});
    user_commit(main_pnl, MAIN_LOAD);
    // The load command returns no status, so its success is read from what it leaves behind: the
    // memory flag at 1 and COMPUTE enabled. Either one missing ends the run with status 1.
    if (model.memory_flag != 1 || is_dimmed(main_pnl, MAIN_COMPUTE)) {
        note_unreadable_file(model_path);
        return 1;
    }
    // Asked before `check`, which --list-nodes has set to true as well; in the other order the
    // node list would never be reached.
    if (list_nodes)
        return list_nodes_command(json_path);
    if (check)
        return check_command(json_path);
    // The case file has not been read at this point; its path goes along in `body`.
    if (!body.out_path.empty())
        return reduce_command(body);

    // The load case, checked as a whole before anything of it is applied.
    if (!case_path.empty()) {
        std::string text, error;
        std::vector<named_case> cases;
        // Negative means no frequency limit, the same convention as max_hz.
        double file_hz = -1.0;
        if (!read_text_file(case_path, &text, &error) ||
            !parse_load_cases(text, &cases, &error, &file_hz)) {
            std::fprintf(stderr, "VELMORA: ERROR: %s: %s\n", case_path.c_str(), error.c_str());
            return 1;
        }
        // The first case decides for the whole file: an empty name means a single load case, which
        // is applied below and computed as one. Indexing it relies on a successful parse giving at
        // least one case.
        if (!cases[0].name.empty()) { // a file of named cases: a study
            study_batch_options so;
            // Without -o, MODEL "dir/m.sid_fem" has the default "dir/m.MPF"; dropping the last 4
            // characters and adding the pattern gives "dir/m.{case}.MPF".
            so.report = report_given
                            ? report_path
                            : report_path.substr(0, report_path.size() - 4) + ".{case}.MPF";
            so.limit = limit;
            so.tolerance = tolerance;
            // The command line wins over the file, even with 0; with neither, the value stays at
            // -1.
            so.max_frequency_hz = max_hz >= 0.0 ? max_hz : file_hz;
            so.no_mpf = no_mpf;
            so.json = json_path;
            so.csv = csv_path;
            // Without the placeholder every case would be written to the same file, each replacing
            // the one before.
            if (so.report.find("{case}") == std::string::npos)
                return usage_error("with several cases, REPORT must hold {case}");
            // The pattern may differ from the name tested earlier, so the set of files is brought
            // up to date before it is tested again with the case names.
            files.report = no_mpf ? std::string() : so.report;
            std::vector<std::string> names;
            for (const named_case& c : cases)
                names.push_back(c.name);
            // Each report as the results panel saves it: opened, limit set, saved, closed.
            so.save = [&](const std::string& path) {
                // The limit is set after each opening and before the save that uses it. The
                // outcome is taken before the panel is closed, so closing cannot affect it. The
                // lambda refers to locals of run, which is sound because study_batch is called
                // while they still exist.
                user_commit(main_pnl, MAIN_SHOW_RES);
                user_set_value(res_pnl, RES_LIMIT, limit);
                const bool ok = save_results(path);
                user_commit(res_pnl, RES_CLOSE);
                return ok;
            };
            if (!plot_path.empty() && plot_path.find("{case}") == std::string::npos)
                return usage_error("with several cases, CHART must hold {case}");
            // Repeated now that the names are known, as a clash can arise from a name put in place
            // of {case}.
            const std::string study_clash = run_outputs_clash(files, names);
            if (!study_clash.empty())
                return usage_error(study_clash);
            if (!plot_path.empty())
                so.also = [&](const std::string& name, const case_result& r) {
                    return write_case_chart(study_report_path(plot_path, name), r.curve, tolerance,
                                            plot_by_rank, name, plot_w, plot_h);
                };
            // The number of popups so far marks where those of the coming command begin, so
            // messages from the load are not taken for its own.
            const size_t said = headless_popups().size();
            const int status = study_batch(cases, so);
            print_batch_notes(said);
            return status;
        }
        apply_load_case(cases[0].lc);
    }

    const size_t said = headless_popups().size();
    user_commit(main_pnl, MAIN_COMPUTE);
    print_batch_notes(said);
    // COMPUTE reports its outcome through the panel: SHOW RES stays dimmed when there is no
    // solution to show.
    if (is_dimmed(main_pnl, MAIN_SHOW_RES))
        return 3;
    user_commit(main_pnl, MAIN_SHOW_RES);
    // A trivial solution leaves the results panel hidden after the command to open it. Returning
    // here comes before any output file is written.
    if (!headless_panel(res_pnl)->visible)
        return 4;
    // Must follow the opening of the panel and precede the save, whose node data depend on it.
    user_set_value(res_pnl, RES_LIMIT, limit);

    std::string sid_file;
    GetCtrlVal(main_pnl, MAIN_SID_FILE, &sid_file);
    int held = 0, loaded = 0;
    // nodes_a is one more than the number of nodes: with nodes_a = 5 the loop visits k = 0 to 3,
    // and the summary prints 4 nodes.
    for (int k = 0; k + 1 < model.nodes_a; k++) {
        bool any = false;
        for (int j = 0; j < 6; j++) {
            // Held counts single degrees of freedom, up to 6 a node, while loaded counts nodes: a
            // node with three nonzero components adds 1, not 3.
            held += model.v_constr[k][j] == 1;
            any = any || model.v_force[k][j] != 0.0;
        }
        loaded += any;
    }
    std::printf("%s: %d nodes, %d modes; %d held degrees of freedom, %d loaded nodes\n",
                sid_file.c_str(), model.nodes_a - 1, model.modes_a, held, loaded);
    std::printf("Modes ranked by participation:\n");
    int rows = 0;
    // The ranking is read back from the panel's list, so the summary shows the same rows in the
    // same order as the panel.
    GetNumListItems(res_pnl, RES_OVERALL_LIST, &rows);
    for (int r = 0; r < rows; r++) {
        std::string label;
        GetLabelFromIndex(res_pnl, RES_OVERALL_LIST, r, &label);
        std::printf("  %s\n", row_as_text(label).c_str());
    }

    // Once set to 5 the status is not put back to 0, so one failed file decides the exit status
    // even when those after it are written.
    int status = 0;
    if (!no_mpf) {
        if (save_results(report_path)) // the other outputs are tried all the same
            std::printf("Report written to %s\n", report_path.c_str());
        else
            status = 5;
    }
    if (!plot_path.empty()) {
        // The truncation curve is worked out here because opening the panel was told not to keep
        // one; without --plot this work is spared.
        case_result r;
        study_solution(tolerance, &r, "Truncation curve");
        if (!write_case_chart(plot_path, r.curve, tolerance, plot_by_rank, "", plot_w, plot_h))
            status = 5;
    }
    // The results as data, each tried even when another file could not be written.
    if (!json_path.empty() && export_results_file(json_path, EXPORT_JSON))
        std::printf("Results written to %s\n", json_path.c_str());
    else if (!json_path.empty())
        status = 5;
    if (!csv_path.empty() && export_results_file(csv_path, EXPORT_CSV))
        std::printf("Mode table written to %s\n", csv_path.c_str());
    else if (!csv_path.empty())
        status = 5;
    std::fflush(stdout);
    return status;
}

int main(int argc, char** argv) {
    // Fixes the decimal sign as a point for strtod and printf; under a locale with a decimal
    // comma, "2.5" would stop at the point and be refused as a percentage.
    std::setlocale(LC_ALL, "C");
    // Both calls come before run, since even --help writes to stdout. The exit status is what
    // finish_stdout makes of run's result, not that result directly.
    guard_standard_streams();
    watch_stdout();
    return finish_stdout(run(argc, argv));
}
