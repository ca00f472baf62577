// velmora-report --write-body through the real executable: what it prints for the example
// boom, the study's documents beside the body, and each refusal with its exit status and its
// one-line message.
#include "batch_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

// Runs the report program on a private copy of the example model and study, then compares exit
// status, stdout and stderr with literal text. The fixture copies the two inputs into a temporary
// folder before each test, and each run is given that folder, so the command lines can use bare
// file names and outputs land beside the copies. Two tests follow successful reductions, by a
// given list of modes and by the study's selection. The other two go through tables of command
// lines or damaged bodies and also check whether an output file exists afterwards.
class reduce_batch : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = temp_dir();
        const std::string ex = source_dir() + "/examples/";
        for (const char* f : {"lattice_boom.SID_FEM", "lattice_boom_study.json"}) {
            // The stream is a temporary, so each copy is flushed and closed at the end of this
            // statement, before a run can read it.
            std::ofstream(dir + "/" + f) << read_file(ex + f);
        }
    }
    std::string dir;
};

bool exists(const std::string& p) {
    struct stat st;
    // A path that cannot be examined counts as absent, for instance when its parent folder does
    // not exist.
    return ::stat(p.c_str(), &st) == 0;
}

// The number in "error <x> %" of the line that starts with `name`.
double error_of(const std::string& out, const std::string& name) {
    const size_t at = out.find(name + ": the written body leaves error ");
    // A missing line gives -1, which no real error can be, so callers check the lower bound as
    // well as the upper one.
    if (at == std::string::npos)
        return -1.0;
    // The searched text after the name is 32 characters long, so 31 lands on its final space,
    // which strtod skips. For "spin" the offset is 4 + 31 = 35 and the number starts at 36.
    return std::strtod(out.c_str() + at + name.size() + 31, nullptr);
}

} // namespace

TEST_F(reduce_batch, a_subset_of_given_modes) {
    // The modes are given out of order on purpose: 2,5,1 must be reported as 1 2 5.
    run_result r = run_report("--write-body boom3.SID_FEM --keep 2,5,1 lattice_boom.SID_FEM", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "lattice_boom.SID_FEM: 205 nodes, 10 modes\n"
                     "Modes kept: 1 2 5\n"
                     "Body written to boom3.SID_FEM: 3 modes\n");
    // The written body reads and computes like any model.
    run_result c =
        run_report("-c lattice_boom_study.json --no-mpf --json s.json boom3.SID_FEM", dir);
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.out.find("boom3.SID_FEM: 205 nodes, 3 modes; 3 cases"), std::string::npos) << c.out;
}

TEST_F(reduce_batch, the_studys_selection_with_static_corrections) {
    run_result r = run_report("--write-body boom.SID_FEM --static-corrections -c "
                              "lattice_boom_study.json --json study.json --csv study.csv "
                              "lattice_boom.SID_FEM",
                              dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each text is searched for on its own, so their order is not checked. The correction line is
    // matched only up to its colon because computed values follow. Six modes are the three kept
    // plus one correction for each of the three cases.
    for (const char* line :
         {"lattice_boom.SID_FEM: 205 nodes, 10 modes; 3 cases, tolerance 1 %\n", "KEEP: 1 2 5\n",
          "Study written to study.json\n", "Study table written to study.csv\n",
          "Modes kept: 1 2 5\n", "Static corrections: 3\n",
          "  Static correction 1: ", "Body written to boom.SID_FEM: 6 modes\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const char* name : {"gravity", "tip_force", "spin"}) {
        const double e = error_of(r.out, name);
        EXPECT_GE(e, 0.0) << name;
        EXPECT_LT(e, 1e-9) << name; // percent
    }
    EXPECT_TRUE(exists(dir + "/study.json"));
    EXPECT_TRUE(exists(dir + "/study.csv"));
    EXPECT_FALSE(exists(dir + "/lattice_boom.gravity.MPF")); // the body, no reports

    // Without corrections each case's error is that of the selection, as the study measures it.
    run_result s =
        run_report("--write-body sel.SID_FEM -c lattice_boom_study.json lattice_boom.SID_FEM", dir);
    EXPECT_EQ(s.status, 0) << s.err;
    // Both lines form one search text, so nothing, such as a count of static corrections, may
    // stand between them.
    EXPECT_NE(s.out.find("Modes kept: 1 2 5\nBody written to sel.SID_FEM: 3 modes\n"),
              std::string::npos)
        << s.out;
    // Strictly above zero also rules out the -1 of a missing line, which the upper bound alone
    // would let through.
    EXPECT_GT(error_of(s.out, "gravity"), 0.0);
    EXPECT_LT(error_of(s.out, "gravity"), 0.263); // 1 2 5 keeps more than gravity's own 2 5
}

TEST_F(reduce_batch, refusals) {
    // Status 1 goes with a mode list that does not fit the body, 2 with options that conflict or
    // lack a companion, 5 with an output that cannot be created. The row with status 0 is a
    // combination that must be accepted, so its expected message is empty.
    const struct {
        std::string args;
        int status;
        std::string err; // stderr's first line
    } cases[] = {
        {"--write-body o.SID_FEM --keep 1,12 lattice_boom.SID_FEM", 1,
         "VELMORA: ERROR: --keep: mode 12 does not exist (the body has 10 modes)"},
        {"--write-body o.SID_FEM --keep 3-1 lattice_boom.SID_FEM", 1,
         "VELMORA: ERROR: --keep: the range \"3-1\" descends"},
        {"--write-body o.SID_FEM --keep 1 -c lattice_boom_study.json --tolerance 0 "
         "--static-corrections lattice_boom.SID_FEM",
         0, ""},
        {"--write-body o.SID_FEM --static-corrections lattice_boom.SID_FEM", 2,
         "velmora-report: --static-corrections needs the load cases of -c"},
        {"--write-body o.SID_FEM lattice_boom.SID_FEM", 2,
         "velmora-report: --write-body needs --keep MODES or the load cases of -c"},
        {"--keep 1 lattice_boom.SID_FEM", 2, "velmora-report: --keep needs --write-body"},
        {"--write-body lattice_boom.SID_FEM --keep 1 ./lattice_boom.SID_FEM", 2,
         "velmora-report: the body lattice_boom.SID_FEM would overwrite the model file"},
        {"--write-body lattice_boom_study.json -c lattice_boom_study.json lattice_boom.SID_FEM", 2,
         "velmora-report: the body lattice_boom_study.json would overwrite the case file"},
        {"--write-body o.SID_FEM --keep 1 -o r.MPF lattice_boom.SID_FEM", 2,
         "velmora-report: --write-body writes the body, no report or chart: leave out -o and "
         "--plot"},
        {"--write-body o.SID_FEM -c lattice_boom_study.json --json o.SID_FEM "
         "lattice_boom.SID_FEM",
         2, "velmora-report: give every output file its own name, apart from the case file"},
        {"--write-body o.SID_FEM --keep 1 --check lattice_boom.SID_FEM", 2,
         "velmora-report: --check writes no body: leave out --write-body"},
        {"--write-body no/such/o.SID_FEM --keep 1 lattice_boom.SID_FEM", 5,
         "VELMORA: ERROR: Cannot write body file no/such/o.SID_FEM: cannot create a file in its "
         "folder: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The accepted row leaves this file behind; without the removal the next refusal would
        // seem to have written a body.
        std::remove((dir + "/o.SID_FEM").c_str());
        run_result r = run_report(c.args, dir);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // When stderr holds no newline, find returns npos and substr yields the whole text, so an
        // empty stderr compares equal to "".
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
        EXPECT_EQ(exists(dir + "/o.SID_FEM"), c.status == 0);
    }
}

// A body whose blocks cannot be carried over is refused with the block named, and nothing is
// written.
TEST_F(reduce_batch, blocks_that_cannot_be_carried_over) {
    std::string boom = read_file(dir + "/lattice_boom.SID_FEM");
    // J without first-order terms, so that nothing tells the layout of a Gr of several modes.
    std::string no_j1;
    bool in_j = false;
    for (size_t at = 0; at < boom.size();) {
        size_t end = boom.find('\n', at);
        // The end lies one past the newline, so each piece keeps its own line ending and the kept
        // pieces join up unchanged. A last line without a newline runs to the end of the text.
        end = end == std::string::npos ? boom.size() : end + 1;
        const std::string line = boom.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        const std::string t = first == std::string::npos ? "" : line.substr(first);
        // The size limit admits "J" with or without its newline and keeps out longer lines that
        // merely start with J.
        if (t.rfind("J", 0) == 0 && t.size() <= 2)
            in_j = true;
        if (t.rfind("end J", 0) == 0)
            in_j = false;
        if (!(in_j && t.rfind("m1(", 0) == 0))
            no_j1 += line;
        at = end;
    }
    // Its 30 columns are 3 axes times 10 modes, and the entries fit either ordering: column 5 is
    // mode 2, second axis, if columns run in triples per mode, but mode 5, first axis, if they run
    // in blocks per axis.
    const std::string gr = "      Gr\n         order = 0\n         nrow = 3\n         ncol = 30\n"
                           "         nq = 10\n         nqn = 0\n         structure = 3\n"
                           "         m0( 1, 2) = 1.5D+00\n         m0( 2, 5) = -2.5D+00\n"
                           "      end Gr\n";
    const std::string sigma = "      sigma\n         order = 0\n      end sigma\n";
    // The match begins at the newline before the Oe line, so oe + 1 is the start of that line and
    // the extra block goes in between whole lines.
    const size_t oe = no_j1.find("\n      Oe\n");
    ASSERT_NE(oe, std::string::npos);
    const struct {
        std::string insert;
        const char* error;
    } cases[] = {
        {no_j1.find("\n      Gr\n") == std::string::npos ? gr : std::string(),
         "block \"Gr\": the column layout is unknown"},
        {sigma, "block \"sigma\" is not supported"},
    };
    for (const auto& c : cases) {
        if (c.insert.empty())
            continue; // the example has a Gr of its own; the other case still runs
        std::ofstream(dir + "/bad.SID_FEM")
            << no_j1.substr(0, oe + 1) + c.insert + no_j1.substr(oe + 1);
        run_result r = run_report("--write-body o.SID_FEM --keep 1,2 bad.SID_FEM", dir);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.err.find("VELMORA: ERROR: cannot write the reduced body: "), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // Exactly one newline means the refusal is a single line with nothing printed after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(exists(dir + "/o.SID_FEM"));
    }
}
