// velmora-report --check through the real executable: the table on stdout, exit 0 whatever
// the findings, 1 when the model is not read, 2 for options that do not go with --check, and
// the JSON document in a file or on stdout.
#include "check_body.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace {

// One finished run of the program: its exit status and all it wrote to each stream.
struct result {
    int status;
    std::string out, err;
};

// Goes through the shell, which splits `args` into words, so a caller must quote each path. Both
// streams are redirected to files and read back into strings before returning.
result report(const std::string& args) {
    const std::string dir = temp_dir();
    const std::string cmd = std::string(VELMORA_REPORT_EXE) + " " + args + " >" + dir +
                            "/out.txt 2>" + dir + "/err.txt";
    // std::system gives a wait status, not an exit code. The code can be taken out only after a
    // normal exit; otherwise -1 stands in, which no test here expects.
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir + "/out.txt"),
            read_file(dir + "/err.txt")};
}

// Single quotes keep spaces and shell characters in a path literal; `s` itself must hold no single
// quote.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

} // namespace

TEST(check_command, prints_one_line_per_check_then_the_frequencies_and_exits_0) {
    sid_body_spec b = sound_body();
    // 3.0 squared is 9, and 9 against the mass of 8 is the 112.5 % looked for below.
    b.ct[0][0] = 3.0; // a warning does not change the exit status
    const std::string path = write_temp_file("warned.SID_FEM", sid_text(b));
    result r = report("--check " + quoted(path));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Found at position 0, so nothing is printed before this heading.
    EXPECT_EQ(r.out.find("Model check of warned.SID_FEM: 8 nodes, 2 modes, mass 8\n"), 0u) << r.out;
    // The leading newline ties each text to the start of a line. Each is searched for from the
    // top, so their order is not tested.
    for (const char* line :
         {"\nmass             pass     ", "\ninertia          pass     ",
          "\nstiffness        pass     ", "\nfrequencies      pass     ",
          "\neffective_mass   warning  mass x 112.5 %", "\nmac              pass     ",
          "\nnodes            pass     ", "\n    1      1              1.5            1.5 ",
          "\n    2      2                4              4 "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(check_command, writes_the_json_document_to_a_file_or_stdout) {
    const std::string path = write_temp_file("body.SID_FEM", sid_text(sound_body()));
    const std::string json = temp_dir() + "/check.json";
    result r = report("--check --json " + quoted(json) + " " + quoted(path));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Model check of body.SID_FEM"), std::string::npos);
    // Kept as raw text as well as parsed, for the exact comparison with the second run.
    const std::string text = read_file(json);
    nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["format"], "velmora-check");
    EXPECT_EQ(j["checks"].size(), 9u); // the seven checks of the m0 data, consistency, layout

    result to_stdout = report("--check --json - " + quoted(path));
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, text); // the same document, and no table
}

TEST(check_command, exit_statuses_for_a_model_not_read_and_for_wrong_options) {
    const std::string path = write_temp_file("body.SID_FEM", sid_text(sound_body()));
    const std::string broken = write_temp_file("broken.SID_FEM", "    2    1\n part\n");
    struct row {
        std::string args;
        int status;
        const char* err; // part of stderr
    };
    // The rows refused with 2 name a readable model, so the status comes from the options alone.
    // In the last row the options and the model are good but the output directory does not exist,
    // which gives 5.
    const row rows[] = {
        {"--check " + quoted(broken), 1, "VELMORA: ERROR: Reached EOF in header"},
        {"--check " + quoted(temp_dir() + "/missing.SID_FEM"), 1, "Cannot open selected file"},
        {"--check -c case.json " + quoted(path), 2, "--check takes no load case"},
        {"--check -o r.MPF " + quoted(path), 2, "--check takes no load case"},
        {"--check --csv x.csv " + quoted(path), 2, "--check takes no load case"},
        {"--check --plot x.svg " + quoted(path), 2, "--check takes no load case"},
        {"--check --json " + quoted(temp_dir() + "/no/such/dir/x.json") + " " + quoted(path), 5,
         "VELMORA: ERROR: "},
    };
    for (const row& w : rows) {
        result r = report(w.args);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the printed
        // arguments tell which row failed.
        EXPECT_EQ(r.status, w.status) << w.args << "\n" << r.err;
        EXPECT_NE(r.err.find(w.err), std::string::npos) << w.args << "\n" << r.err;
    }
}
