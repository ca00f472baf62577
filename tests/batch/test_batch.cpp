// The batch command through its real executable: exit statuses, messages, bad load-case files,
// and reports identical to a GUI session on the headless backend that enters the same load case
// through the panels; and the OPEN CASE / SAVE CASE commands of the main panel.
#include "batch_fixture.h"
#include "loadcase/loadcase.h"
#include "test_support.h"
#include "ui/ui_state.h"

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The same load case as enter_full_case_by_hand types in, so the two must change together: their
// reports are compared character for character. The second entry goes by index because two nodes
// are named "2" and the name alone would be refused; "1" and "tip" are unique.
const char* const full_case = R"({
  "motion": {"ddZ": -9.81, "dALPHA": 2.0, "dBETA": -3.0},
  "nodes": [
    {"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
    {"index": 2, "FZ": 10.0, "LY": -2.5},
    {"node": "tip", "FY": 4.0, "FZ": 0.04}
  ]
}
)";

// Sets up both sides of a comparison: the panels are driven inside this process through the
// headless backend, while run_report starts the executable as a process of its own. They meet only
// in the files below `dir`, which hold the model, the case files and the reports.
class batch : public ui_test {
  protected:
    std::string dir, model_path;
    // The base class is set up first, before any of its helpers is used. The model gets a fixed
    // name because the runs start in `dir` and name it simply as body.SID_FEM.
    void SetUp() override {
        ui_test::SetUp();
        dir = temp_dir();
        model_path = write_temp_file("body.SID_FEM", small_body_sid());
    }
    // The runs find the file by its bare name, as `dir` is their working directory; the returned
    // path is for answering a file dialog.
    std::string file(const std::string& name, const std::string& text) {
        return write_temp_file(name, text);
    }
    // Loads the body through the load command, as a user picks it in the file dialog.
    void load_body() {
        // The answer is queued before the commit, since the load command asks for its file while
        // the commit is running.
        headless_answer_files({model_path});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1);
    }
    // Enters `full_case` through the panels as a user would.
    void enter_full_case_by_hand() {
        const int m = main_pnl(), n = model.node_pnl, a = model.acc_pnl;
        // Fills in the node panel for one list row: select, open by right click, set holds and
        // loads, confirm. An ASSERT in here leaves only the lambda, so after a failure the test is
        // marked failed but the calls behind it still run.
        auto node = [&](int row, std::initializer_list<int> holds,
                        std::initializer_list<std::pair<int, double>> loads) {
            // The row is selected first because the right click carries no row of its own.
            ASSERT_EQ(user_select_row(m, MAIN_NODE_LIST, row), 0);
            ASSERT_EQ(user_right_click(m, MAIN_NODE_LIST), 0);
            for (int h : holds)
                ASSERT_EQ(user_set_value(n, h, 1), 0);
            for (auto& l : loads)
                ASSERT_EQ(user_set_value(n, l.first, l.second), 0);
            // Each node is confirmed before the next row is selected, since all three nodes are
            // entered through the same panel.
            ASSERT_EQ(user_commit(n, NODE_DONE), 0);
        };
        // Rows count from 0 in the order of the model's nodes: 0 is "1", 2 is the second node
        // named "2" and 3 is "tip". Row 1, the first "2", is left untouched, so loads put on the
        // wrong one of the two would show in the report.
        node(0, {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ}, {});
        node(2, {}, {{NODE_FZ, 10.0}, {NODE_LY, -2.5}});
        node(3, {}, {{NODE_FY, 4.0}, {NODE_FZ, 0.04}});
        ASSERT_EQ(user_commit(m, MAIN_SET_ACC), 0);
        ASSERT_EQ(user_set_value(a, ACC_DD_Z, -9.81), 0);
        ASSERT_EQ(user_set_value(a, ACC_D_ALPHA, 2.0), 0);
        ASSERT_EQ(user_set_value(a, ACC_D_BETA, -3.0), 0);
        ASSERT_EQ(user_commit(a, ACC_DONE), 0);
    }
    // Computes, opens the results, sets the limit and saves the report to `path`.
    void report_by_hand(const std::string& path, double limit) {
        // The order matters: there are results to show only after the computation, and the limit
        // and the save button belong to the results panel opened by the second commit.
        ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
        // The limit goes into the report, so it has to match the -l of the run compared with it,
        // or the default when that run has no -l.
        ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, limit), 0);
        headless_answer_files({path});
        ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE), 0);
        // A fatal check, because back() on an empty list would be undefined.
        ASSERT_FALSE(headless_popups().empty());
        ASSERT_EQ(headless_popups().back().text, "Data file sucessfully written");
    }
};

// Both ways write to one and the same path in turn. The report's first line names its own data
// file, so two different paths would make the texts differ even with equal results.
TEST_F(batch, a_case_file_gives_the_same_report_as_the_panels) {
    load_body();
    enter_full_case_by_hand();
    const std::string report = dir + "/by_hand.MPF";
    report_by_hand(report, 5.0);
    const std::string by_hand = read_file(report);
    // With the first report gone, a run that writes nothing cannot pass by having the panel
    // session's file read again.
    fs::remove(report);

    const std::string case_path = file("case.json", full_case);
    run_result r = run_report("-c case.json -l 5 -o " + shq(report) + " body.SID_FEM", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // An empty stderr also rules out warnings, which a status of 0 alone would let through.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(report), by_hand);
    EXPECT_NE(r.out.find("Nr. 1:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Report written to " + report), std::string::npos) << r.out;
}

// Without -o the report's name comes from the model's, body.SID_FEM giving body.MPF in the same
// directory. Both names appear in the heading without a directory, just as the command line had
// them.
TEST_F(batch, the_report_names_the_path_as_given_and_defaults_beside_the_model) {
    file("case.json", full_case);
    run_result r = run_report("-c case.json body.SID_FEM", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read_file(dir + "/body.MPF");
    // rfind with position 0 can match only at the very start, so this reads as "begins with"; the
    // same form is used for the other prefix checks.
    EXPECT_EQ(text.rfind("DATAFILE: body.MPF\n\n\nSID FILE: body.SID_FEM\n", 0), 0u) << text;
    // 13 is the length of "NODE DATA END", so nothing may follow it, not even a line break.
    EXPECT_EQ(text.substr(text.size() - 13), "NODE DATA END");
}

// One row of the table of failing runs. The command line is built as args, a space, then model,
// which lets the model column also carry what must come after the model: "body.SID_FEM -o" puts an
// option without its value at the very end.
struct status_case {
    const char* what;
    const char* case_text; // nullptr: no -c
    const char* args;      // before the model
    const char* model;     // "" : none given
    int status;
    const char* err_part; // expected in stderr
};

// The expected statuses separate the stages of a run: 2 for the command line, 1 for an input that
// cannot be read, 3 for a system that cannot be solved, 4 for a solution of zeros and 5 for output
// that cannot be written.
TEST_F(batch, exit_statuses_and_messages) {
    // Node "1" is held in all six directions, so the system can be solved, but there is neither
    // load nor motion: the solution is all zeros, which gives 4 and not 3.
    const char* held_only =
        R"({"nodes": [{"node": "1", "hold": ["TX","TY","TZ","RX","RY","RZ"]}]})";
    const status_case cases[] = {
        {"usage: nothing given", nullptr, "", "", 2, "usage: velmora-report"},
        {"usage: bad limit", nullptr, "-l abc", "body.SID_FEM", 2, "LIMIT must be a number"},
        {"usage: limit above 100", nullptr, "-l 101", "body.SID_FEM", 2, "LIMIT"},
        {"usage: unknown option", nullptr, "-x", "body.SID_FEM", 2, "unknown option -x"},
        {"usage: option without value", nullptr, "", "body.SID_FEM -o", 2, "needs a value"},
        {"model missing", nullptr, "", "missing.SID_FEM", 1,
         "VELMORA: ERROR: Cannot open selected file\n"},
        {"nothing held", nullptr, "", "body.SID_FEM", 3,
         "VELMORA: ERROR: Matrix singular, cannot solve linear equations system.\nPlease modify "
         "the constraints or change their number.\nVELMORA: ERROR: Computation of weighing "
         "coefficients not successful\n"},
        {"trivial solution", held_only, "", "body.SID_FEM", 4,
         "VELMORA: ERROR: Trivial solution vector, all elements are zero\n"},
        {"report not written", full_case, "-o no/such/dir/r.MPF", "body.SID_FEM", 5,
         "VELMORA: ERROR:"},
        {"usage: chart of no known format", nullptr, "--plot chart.gif", "body.SID_FEM", 2,
         "must end in .svg, .png or .pdf"},
        {"usage: bad chart size", nullptr, "--plot c.svg --plot-size 12x", "body.SID_FEM", 2,
         "WxH"},
        {"usage: zero chart size", nullptr, "--plot c.svg --plot-size 0x10", "body.SID_FEM", 2,
         "WxH"},
    };
    for (const status_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string args = c.args;
        // A case.json from an earlier row stays in the directory but does no harm, as only rows
        // with a case text pass -c.
        if (c.case_text) {
            file("case.json", c.case_text);
            args = "-c case.json " + args;
        }
        // The model column is left unquoted on purpose, so that the shell splits "body.SID_FEM -o"
        // into two arguments and turns an empty one into none.
        run_result r = run_report(args + " " + c.model, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    }
    // Help that was asked for goes to stdout with status 0, whereas the usage text after a wrong
    // command line is expected on stderr with status 2.
    run_result help = run_report("--help", dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: velmora-report", 0), 0u);
    run_result version = run_report("--version", dir);
    EXPECT_EQ(version.status, 0);
    // The literals are joined by the compiler, so VELMORA_VERSION has to be defined as a string
    // literal.
    EXPECT_EQ(version.out, "velmora-report " VELMORA_VERSION "\n");
}

TEST_F(batch, bad_case_files_are_refused_naming_the_entry) {
    // Each pair holds the file's text and a part of the message. The body has four nodes, so index
    // 4 is the first one out of range. In the last pair "tip" and index 3 are one node named in
    // two ways, which has to count as a duplicate.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not a valid JSON file"},
        {"[]", "the file must hold one JSON object"},
        {R"({"load": {}})", "unknown key \"load\""},
        {R"({"motion": {"ddQ": 1}})", "motion: unknown key \"ddQ\""},
        {R"({"motion": {"ddX": "1"}})", "motion: \"ddX\" must be a number"},
        {R"({"nodes": {}})", "\"nodes\" must be a list"},
        {R"({"nodes": [{"node": "9"}]})", "nodes[0]: no node is named \"9\""},
        {R"({"nodes": [{"node": "2"}]})", "nodes[0]: several nodes are named \"2\""},
        {R"({"nodes": [{"index": 4}]})", "nodes[0]: index 4 is out of range (0 to 3)"},
        {R"({"nodes": [{"index": 1.5}]})", "nodes[0]: \"index\" must be a whole number"},
        {R"({"nodes": [{"node": "1", "index": 0}]})",
         "nodes[0]: give exactly one of \"node\" and \"index\""},
        {R"({"nodes": [{"FX": 1}]})", "nodes[0]: give exactly one of \"node\" and \"index\""},
        {R"({"nodes": [{"node": "1", "hold": ["TQ"]}]})", "nodes[0]: unknown label \"TQ\""},
        {R"({"nodes": [{"node": "1", "hold": "TX"}]})", "nodes[0]: \"hold\" must be a list"},
        {R"({"nodes": [{"node": "1", "FX": true}]})", "nodes[0]: \"FX\" must be a number"},
        {R"({"nodes": [{"node": "1", "FQ": 1}]})", "nodes[0]: unknown key \"FQ\""},
        {R"({"nodes": [{"node": "tip"}, {"index": 3}]})",
         "nodes[1]: node \"tip\" (index 3) is already given by nodes[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        file("bad.json", c.first);
        // Removed before each run, so that the check at the end of the loop speaks of this run and
        // not of an earlier one.
        fs::remove(dir + "/out.MPF");
        run_result r = run_report("-c bad.json -o out.MPF body.SID_FEM", dir);
        EXPECT_EQ(r.status, 1);
        const std::string head = "VELMORA: ERROR: bad.json: ";
        EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.second), std::string::npos) << r.err;
        // Exactly one line break means one message per bad file, with no follow-up errors after
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(dir + "/out.MPF"));
    }
    run_result missing = run_report("-c none.json body.SID_FEM", dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("VELMORA: ERROR: none.json: cannot be opened", 0), 0u);
}

// Makes the round trip from panels to saved file to batch run. The limit is not part of what is
// passed on: 0.0 is set by hand here because the run has no -l, and equal reports need the default
// to act the same.
TEST_F(batch, a_case_saved_in_the_gui_reproduces_the_report_in_the_batch) {
    load_body();
    enter_full_case_by_hand();
    const std::string case_path = dir + "/saved.json";
    headless_answer_files({case_path});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    ASSERT_TRUE(fs::exists(case_path));
    const std::string report = dir + "/gui.MPF";
    report_by_hand(report, 0.0);
    const std::string by_hand = read_file(report);
    fs::remove(report);

    run_result r = run_report("-c saved.json -o " + shq(report) + " body.SID_FEM", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(report), by_hand);
    // Nodes with a unique name are saved by name, the two named "2" by index.
    const std::string saved = read_file(case_path);
    // These searches depend on the file's layout too: one space after the colon, and a whole
    // number such as -3.0 written with its decimal.
    EXPECT_NE(saved.find("\"node\": \"tip\""), std::string::npos) << saved;
    // Saving this node by name would give a file that cannot be opened again, since a name borne
    // by several nodes is refused.
    EXPECT_NE(saved.find("\"index\": 2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"dBETA\": -3.0"), std::string::npos) << saved;
}

TEST_F(batch, open_case_replaces_the_load_case_and_a_bad_file_changes_nothing) {
    load_body();
    enter_full_case_by_hand();
    // The names are taken before either file is opened and compared at the very end, because a
    // load case may change holds, loads and row labels but not the nodes themselves.
    const std::vector<std::string> rows_before = node_names();
    std::string row3;
    GetLabelFromIndex(main_pnl(), MAIN_NODE_LIST, 3, &row3);

    // A bad file: one popup naming the problem, nothing changed.
    const std::string bad = file("bad.json", R"({"nodes": [{"index": 7}]})");
    // Messages from the steps before are dropped, so the count of one below covers the bad file
    // alone.
    headless_clear_popups();
    headless_answer_files({bad});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    // The message begins with the full path, as that is what the dialog answered; the batch runs
    // see the bare name they were given.
    EXPECT_EQ(headless_popups()[0].text, bad + ": nodes[0]: index 7 is out of range (0 to 3)");
    std::string row3_after;
    GetLabelFromIndex(main_pnl(), MAIN_NODE_LIST, 3, &row3_after);
    EXPECT_EQ(row3_after, row3);
    // 9.0 is the square of the -3.0 entered for dBETA. Being other than zero, it shows that the
    // refused file did not clear the motion.
    EXPECT_EQ(model.v_acc[7], 9.0);

    // A good one replaces everything: node 0 free again, only the tip loaded, no motion.
    const std::string good = file("good.json", R"({"nodes": [{"node": "tip", "hold": ["RZ"]}]})");
    headless_answer_files({good});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    // Checks the nodes the old case had touched: node 0 had the holds, 2 and 3 had the loads. The
    // tip's forces must vanish too, because the new file names the tip but gives it only a hold.
    for (int j = 0; j < 6; j++) {
        EXPECT_EQ(model.v_constr[0][j], 0);
        EXPECT_EQ(model.v_force[2][j], 0.0);
        EXPECT_EQ(model.v_force[3][j], 0.0);
    }
    // Column 5 is the sixth label in the order TX, TY, TZ, RX, RY, RZ, so it is the RZ held by the
    // new file.
    EXPECT_EQ(model.v_constr[3][5], 1);
    for (double v : model.v_acc)
        EXPECT_EQ(v, 0.0);
    // Starts at 0, so an attribute that is not filled in fails the check instead of passing it.
    int dimmed = 0;
    GetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    std::string row0;
    GetLabelFromIndex(main_pnl(), MAIN_NODE_LIST, 0, &row0);
    // The escape sequence precedes the hold labels in a row's text, so a row without it shows no
    // hold. Row 3 must have it again, followed by RZ.
    EXPECT_EQ(row0.find("\033p480l"), std::string::npos) << row0;
    GetLabelFromIndex(main_pnl(), MAIN_NODE_LIST, 3, &row3_after);
    EXPECT_NE(row3_after.find("\033p480l  RZ"), std::string::npos) << row3_after;
    EXPECT_EQ(node_names(), rows_before);
}

// Redundant holds give a warning per small pivot; the batch keeps every one of them, one
// stderr line each, as many as the GUI counts in its one dialog.
TEST_F(batch, every_repeated_warning_keeps_its_own_stderr_line) {
    const std::string boom = source_dir() + "/examples/lattice_boom.SID_FEM";
    std::string text = R"({"nodes": [)";
    // The index 0 doubles as the mark of the first entry, which is the one without a comma before
    // it. Three nodes held in six directions make 18 holds, more than are needed to fix a body.
    for (int k : {0, 7, 14})
        text += std::string(k ? ", " : "") + R"({"index": )" + std::to_string(k) +
                R"(, "hold": ["TX","TY","TZ","RX","RY","RZ"], "FZ": 1.0})";
    text += "]}";
    const std::string case_path = file("case.json", text);
    run_result r = run_report("-c case.json -o boom.MPF " + shq(boom), dir);
    const std::string warning = "VELMORA: WARNING: Pivot element is very small";
    int lines = 0;
    // Searching on from one character past the last hit counts every occurrence.
    for (size_t at = r.err.find(warning); at != std::string::npos; at = r.err.find(warning, at + 1))
        lines++;
    // More than one is required, as otherwise the grouped message below would have no repetition
    // to count.
    EXPECT_GT(lines, 1) << r.err;
    EXPECT_EQ(r.err.find("This message came"), std::string::npos) << r.err;

    // The same case in a session with the GUI's grouping: one message with the count.
    headless_answer_files({boom, case_path});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    headless_clear_popups();
    // Grouping is switched on for the computation alone and off again at once, since it is a
    // setting of the whole process and would reach later tests.
    ui_set_popup_grouping(true);
    user_commit(main_pnl(), MAIN_COMPUTE);
    ui_set_popup_grouping(false);
    ASSERT_FALSE(headless_popups().empty());
    const popup_rec& first = headless_popups()[0];
    EXPECT_EQ(first.title, "VELMORA: WARNING");
    EXPECT_NE(
        first.text.find("the loads.\n\n(This message came " + std::to_string(lines) + " times.)"),
        std::string::npos)
        << first.text;
    // Starts at 1 because the first message is the grouped one; a second warning would mean that a
    // repetition was shown separately.
    for (size_t i = 1; i < headless_popups().size(); i++)
        EXPECT_NE(headless_popups()[i].title, "VELMORA: WARNING");
}

} // namespace

// The batch command needs Qt only for a chart, through a plug-in found beside the program or
// where it is installed: a copy of the program without it writes the report, then says that
// charts need Qt's Gui module and ends with status 5.
TEST_F(batch, a_chart_without_its_plug_in_is_a_write_failure_after_the_report) {
    // A directory of its own holding nothing but the program, so that no plug-in lies beside it.
    const std::string alone = dir + "/alone";
    fs::create_directories(alone);
    fs::copy_file(VELMORA_REPORT_EXE, alone + "/velmora-report");
    file("case.json", full_case);
    // Put together by hand because run_report always starts the executable at its built place, not
    // the copy.
    const std::string cmd = "cd " + shq(dir) + " && " + shq(alone + "/velmora-report") +
                            " -c case.json --plot c.svg body.SID_FEM >out.txt 2>err.txt";
    int rc = std::system(cmd.c_str());
    // system() returns a wait status, and WEXITSTATUS means something only if the process ended by
    // itself, so this comes first and is fatal.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 5);
    EXPECT_NE(read_file(dir + "/err.txt").find("charts need Qt's Gui module"), std::string::npos)
        << read_file(dir + "/err.txt");
    // The report must be there although the run fails, which shows that it is written before the
    // chart is tried.
    EXPECT_TRUE(fs::exists(dir + "/body.MPF"));
    EXPECT_FALSE(fs::exists(dir + "/c.svg"));
}
