// Hostile output paths and the files beside them: a report that would replace its own model or
// case file, paths that are not regular files, a writer killed while it writes, and a
// solution that is not finite reported as a success.
#include "batch_fixture.h"
#include "files/files.h"
#include "results/results.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const small_case =
    R"({"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
  {"node": "tip", "FZ": 10.0}]})";

class hostile_batch : public ::testing::Test {
  protected:
    std::string dir, work, model_text;
    void SetUp() override {
        dir = temp_dir();
        work = dir + "/work";
        fs::create_directory(work);
        model_text = sid_text(small_body());
        put("body.SID_FEM", model_text);
        put("case.json", small_case);
    }
    std::string put(const std::string& name, const std::string& text) {
        const std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    run_result run(const std::string& args) {
        return run_report("-c work/case.json " + args, dir);
    }
};

// The report never replaces its own inputs, however the path is spelled: refused as a usage
// error (exit 2) before anything is read, and the files stay as they were.
TEST_F(hostile_batch, a_report_that_would_replace_its_model_or_case_file_is_refused) {
    put("body.MPF", model_text); // a model whose name ends as its report's would
    ASSERT_EQ(link((work + "/body.SID_FEM").c_str(), (work + "/hard.SID_FEM").c_str()), 0);
    ASSERT_EQ(symlink("case.json", (work + "/case-link.json").c_str()), 0);
    const struct {
        const char *args, *error;
    } cases[] = {
        {"-o work/body.SID_FEM work/body.SID_FEM", "the report would overwrite the model file"},
        {"-o ./work/../work/body.SID_FEM work/body.SID_FEM",
         "the report would overwrite the model file"},
        {"work/body.MPF", "the report would overwrite the model file"},
        {"-o work/hard.SID_FEM work/body.SID_FEM", "the report would overwrite the model file"},
        {"-o ./work/case.json work/body.SID_FEM", "the report would overwrite the case file"},
        {"-o work/case-link.json work/body.SID_FEM", "the report would overwrite the case file"},
    };
    for (const auto& c : cases) {
        run_result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err.rfind(std::string("velmora-report: ") + c.error + "\n", 0), 0u)
            << c.args << "\n"
            << r.err;
        EXPECT_EQ(read_file(work + "/body.SID_FEM"), model_text) << c.args;
        EXPECT_EQ(read_file(work + "/body.MPF"), model_text) << c.args;
        EXPECT_EQ(read_file(work + "/case.json"), small_case) << c.args;
    }
    EXPECT_EQ(run("-o work/other.MPF work/body.SID_FEM").status, 0);
}

// What stands at the output path decides: a regular file or a link to one is replaced, a
// character device is written in place, anything else is refused with the write-failure
// message (exit 5) and left as it was; a FIFO, as report or as model, blocks nothing.
TEST_F(hostile_batch, output_and_model_paths_that_are_not_regular_files) {
    ASSERT_EQ(mkfifo((work + "/pipe.MPF").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((work + "/pipe.SID_FEM").c_str(), 0600), 0);
    fs::create_directory(work + "/folder.MPF");
    ASSERT_EQ(symlink("nowhere/r.MPF", (work + "/dangling.MPF").c_str()), 0);
    put("target.MPF", "old");
    ASSERT_EQ(symlink("target.MPF", (work + "/link.MPF").c_str()), 0);
    const struct {
        const char* args;
        int status;
        const char* error; // the start of stderr, "" for none
    } cases[] = {
        {"-o work/pipe.MPF work/body.SID_FEM", 5,
         "VELMORA: ERROR: Cannot write data file work/pipe.MPF\nit is neither a regular file "
         "nor a character device\n"},
        {"-o work/folder.MPF work/body.SID_FEM", 5,
         "VELMORA: ERROR: Cannot write data file work/folder.MPF\nit is a folder\n"},
        {"-o work/dangling.MPF work/body.SID_FEM", 5,
         "VELMORA: ERROR: Cannot write data file work/dangling.MPF\nit is a symbolic link to "
         "nothing usable (No such file or directory)\n"},
        {"-o /dev/null work/body.SID_FEM", 0, ""},
        {"-o work/link.MPF work/body.SID_FEM", 0, ""},
        {"work/pipe.SID_FEM", 1,
         "VELMORA: ERROR: Cannot open selected file\nvelmora-report: note: work/pipe.SID_FEM: not "
         "a "
         "regular file\n"},
    };
    for (const auto& c : cases) {
        run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err, c.error) << c.args;
    }
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(lstat((work + "/pipe.MPF").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((work + "/dangling.MPF").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(work + "/link.MPF"));
    EXPECT_EQ(read_file(work + "/target.MPF").rfind("DATAFILE: work/link.MPF\n", 0), 0u);
    EXPECT_TRUE(files_in(work + "/folder.MPF").empty());

    if (geteuid() != 0) { // root may write any file
        put("locked.MPF", "old report");
        chmod((work + "/locked.MPF").c_str(), 0444);
        run_result r = run("-o work/locked.MPF work/body.SID_FEM");
        EXPECT_EQ(r.status, 5);
        EXPECT_EQ(r.err, "VELMORA: ERROR: Cannot write data file work/locked.MPF\nthe file may "
                         "not be written (Permission denied)\n");
        EXPECT_EQ(read_file(work + "/locked.MPF"), "old report");
    }
}

// Hostile model and case files through the whole command: each ends with its message and exit
// status, never with a crash or a report of nothing.
TEST_F(hostile_batch, hostile_models_and_case_files_end_with_their_message_and_status) {
    std::string inf_mass = model_text;
    inf_mass.replace(inf_mass.find("mass     = 3"), 12, "mass     = 1D999");
    put("inf.SID_FEM", inf_mass);
    put("short.SID_FEM", "2 20000\n refmod\n");
    put("deep.json", R"({"nodes": [{"node": "1", "hold": [)" + std::string(100000, '[') +
                         std::string(100000, ']') + "]}]}");
    put("fast.json",
        R"({"motion": {"dALPHA": 1e200}, "nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}]})");
    const std::string not_finite =
        "VELMORA: ERROR: Solution not finite, cannot use linear equations system.\n"
        "Please check the values of the model file, the loads\n"
        "and the motion of the reference frame.\n"
        "VELMORA: ERROR: Computation of weighing coefficients not successful\n";
    const struct {
        std::string args;
        int status;
        std::string error;
    } cases[] = {
        {"-o work/r.MPF work/inf.SID_FEM", 3, not_finite},
        {"-c work/fast.json -o work/r.MPF work/body.SID_FEM", 3, not_finite},
        {"-o work/r.MPF work/short.SID_FEM", 1, "VELMORA: ERROR: Reached EOF in header\n"},
        {"-c work/deep.json -o work/r.MPF work/body.SID_FEM", 1,
         "VELMORA: ERROR: work/deep.json: nodes[0]: \"hold\" is nested deeper than 64 levels\n"},
    };
    for (const auto& c : cases) {
        // a later -c wins over the fixture's
        run_result r =
            run_report((c.args.rfind("-c", 0) == 0 ? "" : "-c work/case.json ") + c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.status == 1 && c.args.find("short") != std::string::npos)
            EXPECT_TRUE(r.err == c.error ||
                        r.err == "VELMORA: ERROR: Cannot allocate space for arrays\n")
                << r.err;
        else
            EXPECT_EQ(r.err, c.error) << c.args;
        EXPECT_FALSE(fs::exists(work + "/r.MPF")) << c.args;
    }
}

class hostile_save : public ui_test {
  protected:
    std::string model_path;
    void SetUp() override {
        ui_test::SetUp();
        model_path = write_temp_file("body.SID_FEM", sid_text(small_body()));
        headless_answer_files({model_path});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    void save_as(int panel, int control, const std::string& path) {
        headless_clear_popups();
        headless_answer_files({path});
        ASSERT_EQ(user_commit(panel, control), 0);
    }
};

// SAVE and SAVE CASE refuse the loaded model's file, however it is named.
TEST_F(hostile_save, save_and_save_case_refuse_the_loaded_model_file) {
    const std::string model_text = read_file(model_path);
    const std::string dir = model_path.substr(0, model_path.rfind('/'));
    const std::string other_spelling = dir + "/./body.SID_FEM";
    headless_answer_files({write_temp_file("case.json", small_case)});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
    ASSERT_TRUE(headless_panel(model.res_pnl)->visible);
    save_as(model.res_pnl, RES_SAVE, other_spelling);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text,
              "Cannot write data file " + other_spelling + "\nit is the file of the loaded model");
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    save_as(main_pnl(), MAIN_SAVE_CASE, model_path);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].text, model_path + ": it is the file of the loaded model");
    EXPECT_EQ(read_file(model_path), model_text);
}

// A solution with an entry that is not finite is a failed computation: the error, then the
// failure popup, and no results to show.
TEST_F(hostile_save, a_solution_that_is_not_finite_is_a_failed_computation) {
    std::string text = sid_text(small_body());
    text.replace(text.find("mass     = 3"), 12, "mass     = 1D999");
    headless_answer_files({write_temp_file("inf.SID_FEM", text)});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
    headless_answer_files({write_temp_file("case.json", small_case)});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    headless_clear_popups();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
    ASSERT_EQ(headless_popups().size(), 2u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text,
              "Solution not finite, cannot use linear equations system.\n"
              "Please check the values of the model file, the loads\n"
              "and the motion of the reference frame.");
    EXPECT_EQ(headless_popups()[1].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[1].text, "Computation of weighing coefficients not successful");
    EXPECT_TRUE(headless_ctrl(main_pnl(), MAIN_SHOW_RES)->dimmed);
    for (double v : model.v_sol)
        EXPECT_EQ(v, 0.0);
}

// A writer killed while it writes (here by the file size limit) leaves no file behind; the
// old report stays whole.
TEST(hostile_write, a_writer_killed_while_writing_leaves_no_temporary_file) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/report.MPF";
    std::ofstream(path) << "old report";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit = {1 << 16, 1 << 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(SIGXFSZ, SIG_DFL);
        std::string error;
        write_report_file(path, {std::string(1 << 20, 'x')}, &error);
        _exit(0); // not reached: the write beyond the limit kills the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"report.MPF"});
    EXPECT_EQ(read_file(path), "old report");
}

// A text of many megabytes made piece by piece (the disk starts on each stretch of it while the
// rest is made) is the file to the byte, and a maker that fails after several stretches were
// started leaves the old file as it was and no temporary file.
TEST(hostile_write, a_long_text_made_piece_by_piece_is_the_file_or_leaves_the_old_one) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/report.MPF";
    std::ofstream(path) << "old report";
    std::string text;
    const report_source make = [&text](const report_sink& put) {
        unsigned x = 12345;
        text.clear();
        for (int p = 0; text.size() < (30u << 20); p++) {
            // Pieces of 1 byte to 12 MB, so that stretches end inside pieces and across them.
            const size_t size =
                p % 7 == 3 ? (12u << 20) + 5 : 1 + (x = x * 1103515245u + 12345u) % 200000;
            std::string piece(size, ' ');
            for (char& c : piece)
                c = static_cast<char>('a' + (x = x * 1103515245u + 12345u) % 26);
            text += piece;
            put(piece);
        }
    };
    std::string error;
    ASSERT_EQ(write_report_file(path, make, &error), 1) << error;
    EXPECT_EQ(read_file(path), text);

    std::ofstream(path, std::ios::trunc) << "old report";
    struct failed {};
    const report_source failing = [&](const report_sink& put) {
        make(put);
        throw failed{};
    };
    EXPECT_THROW(write_report_file(path, failing, &error), failed);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"report.MPF"});
    EXPECT_EQ(read_file(path), "old report");
}

// Named temporary files of our pattern that a dead writer left are removed by the next write
// to the folder; those of a live writer, fresh ones, links and other names stay.
TEST(hostile_write, stale_temporary_files_of_dead_writers_are_removed) {
    const std::string dir = temp_dir();
    auto make = [&](const std::string& name, bool old) {
        const std::string p = dir + "/" + name;
        std::ofstream(p) << "partial";
        if (old) {
            struct timeval t[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
            utimes(p.c_str(), t);
        }
        return p;
    };
    make(".a.MPF.velmora-AbC123", true);  // stale
    make(".velmora-zz9ZZ9", true);        // stale, short name
    make(".b.MPF.velmora-Fresh1", false); // fresh: its writer may not hold the lock yet
    make("a.MPF.velmora-AbC123", true);   // not hidden: not ours
    make(".a.MPF.velmora-AbC12", true);   // five letters: not ours
    const std::string live = make(".c.MPF.velmora-Live12", true);
    const int fd = open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0); // a live writer's lock
    ASSERT_EQ(symlink("/etc/hostname", (dir + "/.d.MPF.velmora-Link12").c_str()), 0);

    std::string error;
    ASSERT_EQ(write_report_file(dir + "/a.MPF", {"new"}, &error), 1) << error;
    close(fd);
    EXPECT_EQ(files_in(dir),
              (std::vector<std::string>{".a.MPF.velmora-AbC12", ".b.MPF.velmora-Fresh1",
                                        ".c.MPF.velmora-Live12", ".d.MPF.velmora-Link12", "a.MPF",
                                        "a.MPF.velmora-AbC123"}));
    EXPECT_EQ(read_file(dir + "/a.MPF"), "new");
}

// The rules of an output path, as the writers of every output use them.
TEST(hostile_write, output_path_kinds) {
    const std::string dir = temp_dir();
    std::ofstream(dir + "/file") << "x";
    ASSERT_EQ(symlink("file", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir + "/null-link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        output_kind kind;
    } cases[] = {
        {dir + "/new", OUTPUT_REPLACE},
        {dir + "/file", OUTPUT_REPLACE},
        {dir + "/link", OUTPUT_REPLACE},
        {"/dev/null", OUTPUT_DEVICE},
        {dir + "/null-link", OUTPUT_DEVICE},
        {dir + "/fifo", OUTPUT_REFUSED},
        {dir, OUTPUT_REFUSED},
        {dir + "/no/such/folder", OUTPUT_REPLACE},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(output_path_kind(c.path, &why), c.kind) << c.path;
        EXPECT_EQ(why.empty(), c.kind != OUTPUT_REFUSED) << c.path;
    }
    EXPECT_TRUE(same_file(dir + "/file", dir + "/./link"));
    EXPECT_FALSE(same_file(dir + "/file", dir + "/new"));
    EXPECT_EQ(overwritten_input(dir + "/link", {{"model", dir + "/new"}, {"case", dir + "/file"}}),
              "case");
}

} // namespace

namespace {

// A file of named cases for the small body; `first` is the first case's name.
std::string study_text(const std::string& first, const std::string& first_motion = "{}") {
    const std::string held = R"({"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]})";
    return R"({"cases": [{"name": ")" + first + R"(", "motion": )" + first_motion +
           R"(, "nodes": [)" + held + R"(, {"node": "tip", "FZ": 10.0}]},
  {"name": "other", "nodes": [)" +
           held + R"(, {"node": "tip", "FY": 5.0}]}]})";
}

} // namespace

// Every output of one run, a study's per-case names expanded, is compared by identity with every
// other and with the model and the case file; a clash is a usage error before anything is
// written. Before, only the report was compared with the case file (as text for a study), and
// the chart with nothing: each of these replaced an input or another output with exit 0.
TEST_F(hostile_batch, outputs_that_are_one_file_with_another_or_an_input_are_refused) {
    put("study.json", study_text("study"));
    put("gravity.json", study_text("gravity"));
    put("c.svg", small_case);
    put("m.svg", model_text);
    put("linked.json", study_text("slink"));
    ASSERT_EQ(symlink("linked.json", (work + "/slink.json").c_str()), 0);
    const struct {
        const char *args, *error;
    } cases[] = {
        {"-c ./work/study.json -o 'work/{case}.json' work/body.SID_FEM",
         "the report would overwrite the case file"},
        {"-c work/linked.json -o 'work/{case}.json' work/body.SID_FEM",
         "the report would overwrite the case file"}, // slink.json is a link to linked.json
        {"-c work/study.json -o 'work/{case}.json' --plot work/study.svg work/body.SID_FEM",
         "with several cases, CHART must hold {case}"},
        {"-c work/gravity.json -o 'work/{case}' --json work/gravity work/body.SID_FEM",
         "give every output file its own name, apart from the case file"},
        {"-c work/gravity.json --csv ./work/other.svg --plot 'work/{case}.svg' work/body.SID_FEM",
         "give every output file its own name, apart from the case file"},
        {"-c work/case.json -o work/a.svg --plot work/a.svg work/body.SID_FEM",
         "give every output file its own name, apart from the case file"},
        {"-c work/case.json -o work/a.svg --plot ./work/../work/a.svg work/body.SID_FEM",
         "give every output file its own name, apart from the case file"},
        {"-c work/c.svg --plot ./work/c.svg work/body.SID_FEM",
         "the output ./work/c.svg would overwrite the case file"},
        {"-c work/case.json --plot work/m.svg work/m.svg",
         "the output work/m.svg would overwrite the model file"},
        {"-c work/case.json --json - --csv - work/body.SID_FEM",
         "only one output can go to the standard output (\"-\")"},
    };
    const std::vector<std::string> before = files_in(work);
    for (const auto& c : cases) {
        run_result r = run_report(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(std::string("velmora-report: ") + c.error + "\n", 0), 0u)
            << c.args << "\n"
            << r.err;
        EXPECT_EQ(files_in(work), before) << c.args;
    }
    EXPECT_EQ(read_file(work + "/study.json"), study_text("study"));
    EXPECT_EQ(read_file(work + "/linked.json"), study_text("slink"));
    EXPECT_EQ(read_file(work + "/c.svg"), small_case);
    EXPECT_EQ(read_file(work + "/m.svg"), model_text);
    // a device takes any number of outputs; distinct names are no clash
    EXPECT_EQ(run_report("-c work/case.json -o /dev/null --json /dev/null --csv /dev/null "
                         "work/body.SID_FEM",
                         dir)
                  .status,
              0);
    EXPECT_EQ(run_report("-c work/gravity.json -o 'work/{case}.MPF' --json work/gravity.out "
                         "work/body.SID_FEM",
                         dir)
                  .status,
              0);
}

// A study case whose solution is not finite (a motion whose square overflows) is not solved,
// with the compute command's message, and the run exits 3; before, it was "solved" with a
// report of an empty table and exit 0. The other case is still written.
TEST_F(hostile_batch, a_study_case_whose_solution_is_not_finite_is_not_solved) {
    put("fast.json", study_text("fast", R"({"dALPHA": 1e155})"));
    run_result r = run_report("-c work/fast.json -o 'work/{case}.MPF' --json work/s.json "
                              "work/body.SID_FEM",
                              dir);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "VELMORA: ERROR: fast: Solution not finite, cannot use linear equations "
                     "system.\nPlease check the values of the model file, the loads\nand the "
                     "motion of the reference frame.\nVELMORA: ERROR: fast: Computation of "
                     "weighing coefficients not successful\n");
    EXPECT_NE(r.out.find("fast: not solved\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(work + "/fast.MPF"));
    EXPECT_TRUE(fs::exists(work + "/other.MPF"));
    EXPECT_NE(
        read_file(work + "/s.json").find("\"name\": \"fast\",\n      \"status\": \"not solved\""),
        std::string::npos);
}

// Results on the standard output: "-" as the file of --json or --csv writes the document there,
// the summary going to stderr; a write to stdout that fails (a full disk, a closed stream) is
// exit 5 with the reason, for --check too. Before, "-" was refused for the results, and a
// failed stdout gave exit 0 and an empty file.
TEST_F(hostile_batch, results_on_stdout_are_checked_to_the_end) {
    run_result files = run("-o work/r.MPF --json work/r.json --csv work/r.csv work/body.SID_FEM");
    ASSERT_EQ(files.status, 0) << files.err;
    run_result r = run("--no-mpf --json - work/body.SID_FEM");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, read_file(work + "/r.json"));
    EXPECT_NE(r.err.find("Modes ranked by participation:\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Results written to -\n"), std::string::npos) << r.err;
    r = run("-o work/r2.MPF --csv - work/body.SID_FEM");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, read_file(work + "/r.csv"));
    EXPECT_EQ(read_file(work + "/r2.MPF"),
              read_file(work + "/r.MPF").replace(10, 10, "work/r2.MPF"));
    put("study.json", study_text("gravity"));
    r = run_report("-c work/study.json --no-mpf --csv - work/body.SID_FEM", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("case,mode,q,percent,rank,cumulative_percent,error_k\ngravity,", 0), 0u)
        << r.out;
    EXPECT_NE(r.err.find("KEEP: "), std::string::npos) << r.err;

    const struct {
        std::string args, to, error;
    } failing[] = {
        {"--check --json - work/body.SID_FEM", ">/dev/full",
         "VELMORA: ERROR: standard output: No space left on device\n"},
        {"--check work/body.SID_FEM", ">&-",
         "VELMORA: ERROR: standard output: Bad file descriptor\n"},
        {"-c work/case.json -o work/r3.MPF work/body.SID_FEM", ">/dev/full",
         "VELMORA: ERROR: standard output: No space left on device\n"},
        {"-c work/case.json --no-mpf --json - work/body.SID_FEM", ">/dev/full",
         "VELMORA: ERROR: Cannot write data file -\ncannot write it: No space left on device\n"},
        {"-c work/case.json --no-mpf --csv - work/body.SID_FEM", ">&-",
         "VELMORA: ERROR: Cannot write data file -\ncannot write it: Bad file descriptor\n"},
    };
    for (const auto& f : failing) {
        r = run_report(f.args, dir, f.to);
        EXPECT_EQ(r.status, 5) << f.args << " " << f.to;
        EXPECT_NE(r.err.find(f.error), std::string::npos) << f.args << " " << f.to << "\n" << r.err;
    }
    // nothing the run opens takes the place of a closed stdout
    EXPECT_EQ(read_file(work + "/r3.MPF").find("Modes ranked"), std::string::npos);
}

// A report that cannot be written no longer stops the other outputs of a single case: each is
// tried, and the run exits 5.
TEST_F(hostile_batch, a_failed_report_leaves_the_other_outputs_written) {
    run_result r =
        run("-o work/no/such/r.MPF --json work/r.json --csv work/r.csv work/body.SID_FEM");
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err.rfind("VELMORA: ERROR: Cannot write data file work/no/such/r.MPF\n", 0), 0u)
        << r.err;
    EXPECT_TRUE(fs::exists(work + "/r.json"));
    EXPECT_TRUE(fs::exists(work + "/r.csv"));
    EXPECT_EQ(r.out.find("Report written"), std::string::npos);
}

// Inputs that cannot be used: a case file that is a FIFO is refused at once (it blocked
// forever), a missing or unreadable model gets a note with the reason after the popup text, and
// the percentages take every finite number from 0 to 100 (subnormal ones were refused).
TEST_F(hostile_batch, fifo_case_files_missing_models_and_tiny_percentages) {
    ASSERT_EQ(mkfifo((work + "/fifo.json").c_str(), 0600), 0);
    fs::create_directory(work + "/folder.SID_FEM");
    const struct {
        std::string args;
        int status;
        std::string error;
    } cases[] = {
        {"-c work/fifo.json work/body.SID_FEM", 1,
         "VELMORA: ERROR: work/fifo.json: cannot be opened (not a regular file)\n"},
        {"-c work/case.json work/none.SID_FEM", 1,
         "VELMORA: ERROR: Cannot open selected file\nvelmora-report: note: work/none.SID_FEM: No "
         "such file or directory\n"},
        {"-c work/case.json work/folder.SID_FEM", 1,
         "VELMORA: ERROR: Cannot open selected file\nvelmora-report: note: work/folder.SID_FEM: "
         "not a regular file\n"},
        {"-c work/case.json -o /dev/null -l 4.9e-324 --tolerance 2.2e-310 work/body.SID_FEM", 0,
         ""},
        {"-c work/case.json -o /dev/null -l 1e-400 work/body.SID_FEM", 0, ""},
        {"-c work/case.json -o /dev/null -l 1e400 work/body.SID_FEM", 2,
         "velmora-report: LIMIT must be a number from 0 to 100, not \"1e400\"\n"},
        {"-c work/case.json -o /dev/null -l -4.9e-324 work/body.SID_FEM", 2,
         "velmora-report: LIMIT must be a number from 0 to 100, not \"-4.9e-324\"\n"},
    };
    for (const auto& c : cases) {
        run_result r = run_report(c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, c.error.size()), c.error) << c.args;
    }
    if (geteuid() != 0) { // root may read any file
        put("locked.SID_FEM", model_text);
        chmod((work + "/locked.SID_FEM").c_str(), 0);
        run_result r = run_report("-c work/case.json work/locked.SID_FEM", dir);
        EXPECT_EQ(r.err, "VELMORA: ERROR: Cannot open selected file\nvelmora-report: note: "
                         "work/locked.SID_FEM: Permission denied\n");
    }
}
