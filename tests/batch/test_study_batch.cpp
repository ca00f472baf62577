// The batch command on files of several load cases: every entry checked before anything is
// computed, errors naming the case and the entry; one report per case, each the very report of
// that case run alone; the summary on stdout; exit statuses when a case fails or is trivial.
#include "batch_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// One entry of a "nodes" list, without a trailing comma, that holds node "1" in all six
// directions. It is a constant pointer, set before any dynamic initialisation, so the strings
// below can be built from it at start-up.
const char* const held_root = R"({"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]})";

// The body goes in as bare JSON members without braces, which lets the same string serve as a case
// of a study here and, wrapped in braces alone, as a case file of its own. It must not be empty,
// or the comma after the name would break the JSON. The name is not escaped.
std::string named(const std::string& name, const std::string& body) {
    return "{\"name\": \"" + name + "\", " + body + "}";
}

// Only cases after the first get a comma in front, so two cases a and b give "a,\n  b" inside the
// list. The entries are joined as they are and must each be a complete object, as named() makes
// them.
std::string study(const std::vector<std::string>& cases) {
    std::string s = "{\"cases\": [";
    for (size_t i = 0; i < cases.size(); i++)
        s += (i ? ",\n  " : "\n  ") + cases[i];
    return s + "\n]}\n";
}

// The bodies of three cases of the small body: gravity, a tip load, a spin.
const std::string gravity =
    std::string("\"motion\": {\"ddZ\": -9.81}, \"nodes\": [") + held_root + "]";
// The root is held as in the other two cases, but there is no "motion" here: the load is two force
// components on node "tip".
const std::string tip =
    std::string("\"nodes\": [") + held_root + R"(, {"node": "tip", "FZ": 4.0, "FY": -1.5}])";
// The opposite of the tip load: the load comes from the motion alone and no node carries a force.
const std::string spin =
    std::string("\"motion\": {\"dALPHA\": 2.0, \"dBETA\": -3.0, \"ddGAMMA\": 1.0}, \"nodes\": [") +
    held_root + "]";

// Each test gets the small body as body.SID_FEM in its own working folder. Runs are started with
// dir as their folder, so the commands name files relatively while the checks prefix dir. The base
// SetUp runs before temp_dir() is asked for the folder.
class study_batch : public ui_test {
  protected:
    std::string dir;
    void SetUp() override {
        ui_test::SetUp();
        dir = temp_dir();
        write_temp_file("body.SID_FEM", small_body_sid());
    }
};

} // namespace

TEST_F(study_batch, every_case_gets_the_report_it_gets_alone_and_the_summary_ends_with_keep) {
    // The name "tip.1" holds a dot on purpose: it must reach the file name unchanged, as
    // body.tip.1.MPF, and not be cut like an extension.
    write_temp_file("study.json",
                    study({named("gravity", gravity), named("tip.1", tip), named("spin-2", spin)}));
    run_result r = run_report("-c study.json -l 0.5 body.SID_FEM", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The pair type is written out on the first element only. Bare braces give the compiler
    // nothing to deduce from, so the list takes its element type from that one.
    for (const auto& c : {std::pair<std::string, std::string>{"gravity", gravity},
                          {"tip.1", tip},
                          {"spin-2", spin}}) {
        SCOPED_TRACE(c.first);
        const std::string path = "body." + c.first + ".MPF";
        ASSERT_TRUE(fs::exists(dir + "/" + path));
        // The study's report is read into memory and deleted before the lone run writes to the
        // same path. Using one path keeps a name printed in the report from making a difference,
        // and deleting it means the second text cannot be a leftover of the first.
        const std::string multi = read_file(dir + "/" + path);
        fs::remove(dir + "/" + path);
        write_temp_file("alone.json", "{" + c.second + "}");
        // The -l value must match the one of the study run, or the two reports would be computed
        // from different settings.
        run_result a = run_report("-c alone.json -l 0.5 -o " + path + " body.SID_FEM", dir);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(multi, read_file(dir + "/" + path));
    }
    // a line on the model, one per case followed by its report's, KEEP last
    std::vector<std::string> lines;
    size_t at = 0;
    // Splits stdout at newlines. A last piece without a newline would be dropped, so the count
    // below also requires that the KEEP line is terminated.
    for (size_t nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.out.substr(at, nl - at));
    // One line on the model, two for each of three cases and one KEEP line: 1 + 3 * 2 + 1 = 8.
    // This has to stop the test on failure because the lines are indexed next.
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_NE(lines[0].find("4 nodes, 2 modes; 3 cases, tolerance 1 %"), std::string::npos);
    // rfind(text, 0) can match at position 0 only, so it tests how the line begins. The computed
    // k* and what follows it are left open.
    EXPECT_EQ(lines[1].rfind("gravity: k* = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "gravity: report written to body.gravity.MPF");
    EXPECT_EQ(lines[3].rfind("tip.1: k* = ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "tip.1: report written to body.tip.1.MPF");
    EXPECT_EQ(lines[5].rfind("spin-2: k* = ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], "spin-2: report written to body.spin-2.MPF");
    EXPECT_EQ(lines[7].rfind("KEEP: ", 0), 0u) << lines[7];

    // -o must place the name; a path of its own is used as given
    run_result no_name = run_report("-c study.json -o one.MPF body.SID_FEM", dir);
    // With a fixed name three cases would share one output file, so the command is refused with
    // status 2, and the message names the placeholder that is needed.
    EXPECT_EQ(no_name.status, 2);
    EXPECT_NE(no_name.err.find("{case}"), std::string::npos) << no_name.err;
    // The folder is made before the run, so the test does not show whether the command would
    // create it.
    fs::create_directory(dir + "/out");
    run_result own =
        run_report("-c study.json -o 'out/{case}.MPF' --tolerance 0 body.SID_FEM", dir);
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_TRUE(fs::exists(dir + "/out/spin-2.MPF"));
    EXPECT_NE(own.out.find("tolerance 0 %"), std::string::npos) << own.out;
    // Zero is the lowest tolerance accepted, as the run above shows. A negative one ends with
    // status 2, like the bad -o, and not with the 1 that a bad study file gives.
    EXPECT_EQ(run_report("-c study.json --tolerance -1 body.SID_FEM", dir).status, 2);
}

TEST_F(study_batch, every_entry_is_checked_first_and_errors_name_the_case_and_the_entry) {
    // Each pair is a whole study file and a part of the message it must cause. The third row has
    // two faults, an empty list and a stray key, and pins that the key is reported. The name rows
    // sit at the limits of 1 to 40 characters: an empty name and one of 41. In the row with
    // "fine", a valid case stands before the bad one.
    const std::pair<std::string, std::string> bad[] = {
        {R"({"cases": {}})", "\"cases\" must be a list of at least one case"},
        {R"({"cases": []})", "\"cases\" must be a list of at least one case"},
        {R"({"cases": [], "motion": {}})", "unknown key \"motion\" beside \"cases\""},
        {R"({"cases": [3]})", "cases[0]: must be an object"},
        {R"({"cases": [{"nodes": []}]})", "cases[0]: \"name\" must be given as a string"},
        {R"({"cases": [{"name": ""}]})", "cases[0]: name \"\" must be 1 to 40"},
        {R"({"cases": [{"name": "a/b"}]})", "cases[0]: name \"a/b\" must be 1 to 40"},
        {R"({"cases": [{"name": ".."}]})", "cases[0]: name \"..\" must be 1 to 40"},
        {"{\"cases\": [{\"name\": \"" + std::string(41, 'x') + "\"}]}", "must be 1 to 40"},
        {R"({"cases": [{"name": "a"}, {"name": "a"}]})",
         "cases[1]: the name \"a\" is already given to another case"},
        {study({named("fine", gravity), named("second", R"("nodes": [{"node": "9"}])")}),
         "case \"second\" (cases[1]): nodes[0]: no node is named \"9\""},
        {study({named("m", R"("motion": {"ddQ": 1})")}),
         "case \"m\" (cases[0]): motion: unknown key"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.first);
        write_temp_file("bad.json", c.first);
        run_result r = run_report("-c bad.json body.SID_FEM", dir);
        EXPECT_EQ(r.status, 1);
        // The message has to begin with the file's name, whichever entry is wrong; the case and
        // the entry are then looked for anywhere after it.
        EXPECT_EQ(r.err.rfind("VELMORA: ERROR: bad.json: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.second), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        // This matters for the row whose first case, "fine", is valid: if cases were computed as
        // they are read, its report would exist by the time "second" is rejected.
        EXPECT_FALSE(fs::exists(dir + "/body.fine.MPF"));
    }
}

TEST_F(study_batch, failed_and_trivial_cases_are_named_and_the_others_still_written) {
    // A force on a body that no node holds: nothing balances it, so the equations have no unique
    // solution and the run reports a singular matrix.
    const std::string free_body = R"("nodes": [{"node": "tip", "FZ": 1.0}])";
    // The reverse: the root is held but there is neither motion nor force, so the solution is zero
    // throughout.
    const std::string at_rest = std::string("\"nodes\": [") + held_root + "]";
    // The failing case comes first, so the report of "tip" shows that the run goes on after a
    // failure.
    write_temp_file("s.json", study({named("loose", free_body), named("tip", tip)}));
    run_result r = run_report("-c s.json body.SID_FEM", dir);
    // Status 3 stands for a case that could not be solved, even though another case succeeded. The
    // trivial case below gives 4 instead.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("VELMORA: ERROR: loose: Matrix singular"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("VELMORA: ERROR: loose: Computation of weighing coefficients not "
                         "successful"),
              std::string::npos);
    EXPECT_NE(r.out.find("loose: not solved"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir + "/body.tip.MPF"));
    EXPECT_FALSE(fs::exists(dir + "/body.loose.MPF"));

    write_temp_file("t.json", study({named("rest", at_rest), named("tip", tip)}));
    r = run_report("-c t.json body.SID_FEM", dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("VELMORA: ERROR: rest: Trivial solution vector"), std::string::npos);
    EXPECT_NE(r.out.find("rest: trivial solution"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir + "/body.rest.MPF"));
}

// The study document and table against the results document of each case run alone: the same
// case, frame, modes and reactions value for value; the curve from k = 1 to M ending at e_M = 0,
// "keep" and the selection as on stdout; the table's first k rows of a case are S_k with e_k.
TEST_F(study_batch, study_json_and_csv_hold_every_case_its_curve_and_the_selection) {
    const std::string loose = R"("nodes": [{"node": "tip", "FZ": 1.0}])";
    // "loose" is placed last so that the solved cases have the indices 0 and 1, which the loop
    // below uses both for the document and for the table rows.
    write_temp_file("s.json",
                    study({named("gravity", gravity), named("tip.1", tip), named("loose", loose)}));
    run_result r = run_report(
        "-c s.json --no-mpf --json s.out.json --csv s.csv --tolerance 2 body.SID_FEM", dir);
    EXPECT_EQ(r.status, 3) << r.err; // "loose" holds nothing
    EXPECT_FALSE(fs::exists(dir + "/body.gravity.MPF"));
    // The ordered variant keeps keys as they stand in the file. The default type would sort them,
    // and the comparisons of key lists could not check their order.
    const nlohmann::ordered_json doc =
        nlohmann::ordered_json::parse(read_file(dir + "/s.out.json"));
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "model", "tolerance", "cases",
                                              "selection"}));
    EXPECT_EQ(doc["format"], "velmora-study");
    EXPECT_EQ(doc["version"], 1);
    // The tolerance is kept in percent as given on the command line, while the errors of the curve
    // are fractions: 2.0 here is the 0.02 used below.
    EXPECT_EQ(doc["tolerance"], 2.0);
    EXPECT_EQ(doc["model"]["nodes"], 4);
    ASSERT_EQ(doc["cases"].size(), 3u);

    const std::string csv = read_file(dir + "/s.csv");
    EXPECT_EQ(csv.rfind("case,mode,q,percent,rank,cumulative_percent,error_k\n", 0), 0u);
    std::vector<std::vector<std::string>> rows;
    // Starts behind the header line and takes one row per newline. The comma added to each row
    // ends its last field like the others, so "a,b" becomes "a,b," and yields two fields. Quoted
    // fields are not handled; the names used here need none.
    for (size_t at = csv.find('\n') + 1, nl; (nl = csv.find('\n', at)) != std::string::npos;
         at = nl + 1) {
        rows.emplace_back();
        std::string line = csv.substr(at, nl - at) + ",";
        for (size_t b = 0, c; (c = line.find(',', b)) != std::string::npos; b = c + 1)
            rows.back().push_back(line.substr(b, c - b));
    }
    ASSERT_EQ(rows.size(), 4u); // two solved cases of two modes; none for "loose"

    std::vector<int> union_modes;
    const std::pair<std::string, std::string> solved[] = {{"gravity", gravity}, {"tip.1", tip}};
    for (int c = 0; c < 2; c++) {
        SCOPED_TRACE(solved[c].first);
        const nlohmann::ordered_json& e = doc["cases"][c];
        std::vector<std::string> ck;
        for (auto it = e.begin(); it != e.end(); ++it)
            ck.push_back(it.key());
        EXPECT_EQ(ck, (std::vector<std::string>{"name", "status", "case", "limit", "frame", "modes",
                                                "reactions", "truncation", "keep", "alignment",
                                                "diagnosis"}));
        EXPECT_EQ(e["name"], solved[c].first);
        EXPECT_EQ(e["status"], "solved");
        write_temp_file("alone.json", "{" + solved[c].second + "}");
        // No tolerance is passed: it is a setting of the study, and the five parts compared below
        // must not depend on it.
        run_result a = run_report("-c alone.json --no-mpf --json alone.out.json body.SID_FEM", dir);
        ASSERT_EQ(a.status, 0) << a.err;
        const nlohmann::ordered_json one =
            nlohmann::ordered_json::parse(read_file(dir + "/alone.out.json"));
        for (const char* k : {"case", "limit", "frame", "modes", "reactions"})
            EXPECT_EQ(e[k], one[k]) << k;

        const nlohmann::ordered_json& t = e["truncation"];
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0]["k"], 1);
        EXPECT_EQ(t[0]["modes"].size(), 1u);
        EXPECT_EQ(t[1]["modes"], (nlohmann::ordered_json{1, 2}));
        EXPECT_EQ(t[1]["error"], 0.0);
        // The kept count has to be the smallest one within the tolerance. With keep 2, the error
        // of both modes is 0 and passes, and the error of one mode must be above 0.02. With keep 1
        // there is no smaller count to rule out.
        const int keep = e["keep"];
        EXPECT_LE(t[keep - 1]["error"].get<double>(), 0.02);
        if (keep == 2) {
            EXPECT_GT(t[0]["error"].get<double>(), 0.02);
        }
        EXPECT_EQ(doc["selection"]["per_case"][solved[c].first], t[keep - 1]["modes"]);
        for (int m : t[keep - 1]["modes"])
            union_modes.push_back(m);
        EXPECT_NE(r.out.find(solved[c].first + ": k* = " + std::to_string(keep) + ", modes "),
                  std::string::npos)
            << r.out;

        // rows 2c and 2c+1: the case's modes in participation order, e_1 and e_2
        EXPECT_EQ(rows[2 * c][0], solved[c].first);
        // Braces around a single number make a one-element list, which is the form that "modes"
        // has for k = 1.
        EXPECT_EQ(nlohmann::ordered_json{std::stoi(rows[2 * c][1])}, t[0]["modes"]);
        // An exact comparison of doubles, so the table must print enough digits to read back the
        // very number that the document holds.
        EXPECT_EQ(std::stod(rows[2 * c][6]), t[0]["error"].get<double>());
        EXPECT_EQ(rows[2 * c + 1][6], "0");
        EXPECT_EQ(rows[2 * c][5], rows[2 * c][3]); // cumulative after one row = its percent
    }
    const nlohmann::ordered_json& bad = doc["cases"][2];
    // A failed case keeps its place in the list and its input in "case", while the results are
    // null or empty. A reader can therefore match entries to the input by index.
    EXPECT_EQ(bad["status"], "not solved");
    EXPECT_TRUE(bad["frame"].is_null());
    EXPECT_TRUE(bad["keep"].is_null());
    EXPECT_TRUE(bad["truncation"].empty());
    EXPECT_EQ(bad["case"]["nodes"][0]["node"], "tip");
    // Two cases may keep the same mode. Modes 1 from one case and 1, 2 from the other collect as
    // 1, 1, 2 and must be selected as 1, 2. unique() removes only neighbours, hence the sort
    // first.
    std::sort(union_modes.begin(), union_modes.end());
    union_modes.erase(std::unique(union_modes.begin(), union_modes.end()), union_modes.end());
    EXPECT_EQ(doc["selection"]["modes"], nlohmann::ordered_json(union_modes));
    std::string keep_line = "KEEP:";
    for (int m : union_modes)
        keep_line += " " + std::to_string(m);
    // Compares everything from the last "KEEP:" to the end of stdout, so for modes 1 and 2 the
    // output must end in exactly "KEEP: 1 2" and a newline.
    EXPECT_EQ(r.out.substr(r.out.rfind("KEEP:")), keep_line + "\n");
}

// The example study as the README shows it, line for line.
// The README's study command, as a user pastes it (from a folder holding the sources' examples
// and the program as build/velmora-report), prints what the README shows and writes into out/
// the very reports that the examples folder ships (their DATAFILE lines relative, no machine's
// folder in them).
TEST_F(study_batch, the_readme_study_command_prints_what_it_shows_and_writes_the_shipped_reports) {
    const std::string readme = read_file(source_dir() + "/README.md");
    const std::string marker = "<!-- study-example:";
    size_t at = readme.find(marker);
    ASSERT_NE(at, std::string::npos) << "no study-example marker in the README";
    at = readme.find('\n', at) + 1;
    // "    $ command" lines (continued by a backslash) until a "$ head", their output between
    std::string commands, shown;
    bool continued = false;
    // The first line without four leading spaces ends the block, and that includes an empty line.
    for (size_t nl; (nl = readme.find('\n', at)) != std::string::npos; at = nl + 1) {
        std::string line = readme.substr(at, nl - at);
        if (line.rfind("    ", 0) != 0)
            break;
        line = line.substr(4);
        if (line.rfind("$ head", 0) == 0)
            break;
        // The "$ " is dropped from a command's first line only. A continued line is taken whole
        // and the backslash stays in place, so bash joins the pieces itself.
        if (continued || line.rfind("$ ", 0) == 0) {
            commands += (continued ? line : line.substr(2)) + "\n";
            continued = !line.empty() && line.back() == '\\';
        } else {
            shown += line + "\n";
        }
    }
    // Without this check a block that yields no commands would pass the comparison of outputs,
    // since nothing would be printed and nothing expected.
    ASSERT_NE(commands.find("velmora-report"), std::string::npos) << commands;
    fs::create_directories(dir + "/build");
    // The links rebuild the folder layout the command expects, so it runs with its relative paths
    // unchanged.
    fs::create_symlink(VELMORA_REPORT_EXE, dir + "/build/velmora-report");
    fs::create_symlink(source_dir() + "/examples", dir + "/examples");
    // With set -e the script stops at the first command that fails. Otherwise its status would be
    // that of the last command alone.
    write_temp_file("commands.sh", "set -e\n" + commands);
    // Only stdout goes to shown.txt, so messages on stderr are not part of the comparison.
    const int rc = std::system(("cd " + shq(dir) + " && bash commands.sh >shown.txt").c_str());
    ASSERT_EQ(rc, 0) << commands;
    EXPECT_EQ(read_file(dir + "/shown.txt"), shown);
    for (const char* c : {"gravity", "tip_force", "spin"}) {
        const std::string name = std::string("lattice_boom.") + c + ".MPF";
        EXPECT_EQ(read_file(dir + "/out/" + name), read_file(source_dir() + "/examples/" + name))
            << c;
    }
}
