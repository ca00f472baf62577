// The batch command's diagnostics through its real executable: the node table of
// --list-nodes, and the notes that say why a load case or a set of holds gives no usable
// solution.
#include "batch_fixture.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

namespace {

// Runs the batch command as a separate process and compares its exit status, stdout, stderr and
// JSON with the expected ones. The fixture writes the small body's model before a test starts; a
// test then adds its own case files, joins the arguments and hands them to run_report. The command
// runs inside dir, so a relative --json name is read back from there. Later runs in a test reuse
// the same output names, so a result has to be read before the next run replaces it. The node
// table comes first, then the notes on loads and holds, then the frequency cut-off.
class diagnostics_batch : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture object and calls SetUp for each test, so no test relies on
    // paths set by another.
    std::string dir, model_path;
    void SetUp() override {
        dir = temp_dir();
        model_path = write_temp_file("body.SID_FEM", small_body_sid());
    }
};

TEST_F(diagnostics_batch, list_nodes_writes_the_node_table_as_csv_and_json) {
    run_result r = run_report("--list-nodes " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "index,name,x,y,z\n0,1,0,0,0\n1,2,1,0,0\n2,2,2,0,0\n3,tip,3,0,0\n");
    EXPECT_EQ(r.err, "");

    const std::string json_path = dir + "/nodes.json";
    // With a file name after --json the CSV table still goes to stdout; the header's 17
    // characters, newline included, are enough to show that here.
    r = run_report("--list-nodes --json " + shq(json_path) + " " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 17), "index,name,x,y,z\n");
    const std::string doc = read_file(json_path);
    // The whole text is compared, so a change in spacing, key order or number format fails here
    // even if the JSON still means the same.
    EXPECT_EQ(doc, "{\n  \"format\": \"velmora-nodes\",\n  \"version\": 1,\n  \"nodes\": [\n"
                   "    {\"index\": 0, \"name\": \"1\", \"x\": 0, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 1, \"name\": \"2\", \"x\": 1, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 2, \"name\": \"2\", \"x\": 2, \"y\": 0, \"z\": 0},\n"
                   "    {\"index\": 3, \"name\": \"tip\", \"x\": 3, \"y\": 0, \"z\": 0}\n"
                   "  ]\n}\n");

    // A "-" as the JSON name puts the document on stdout in place of the CSV: the output must
    // equal the file's text with nothing before or after it.
    r = run_report("--list-nodes --json - " + shq(model_path), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, doc);
}

// A table of many nodes is written in pieces as it is made: every node once, in order, the
// same on stdout and in the file.
TEST_F(diagnostics_batch, list_nodes_writes_every_node_of_a_table_longer_than_a_piece) {
    sid_body_spec body = small_body();
    body.nodes.resize(5000);
    // The first four nodes stay those of small_body(), so the names made here start at n4.
    // Coordinates in steps of 0.5 are exact in binary, which lets the checks below compare without
    // a tolerance.
    for (size_t k = 4; k < body.nodes.size(); k++)
        body.nodes[k] = {"n" + std::to_string(k), {0.5 * static_cast<double>(k), -1.0, 1e-3}, {}, {}};
    const std::string big = write_temp_file("big.SID_FEM", sid_text(body));
    const std::string json_path = dir + "/nodes.json";
    run_result r = run_report("--list-nodes --json " + shq(json_path) + " " + shq(big), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Guards the test's own premise: rows of about 25 bytes times 5000 give some 125,000 bytes,
    // well over 65,536. With far fewer nodes the test would no longer cover a table written in
    // pieces.
    ASSERT_GT(r.out.size(), 64 * 1024u) << "more than one piece";
    std::string want = "index,name,x,y,z\n0,1,0,0,0\n1,2,1,0,0\n2,2,2,0,0\n3,tip,3,0,0\n";
    // The expected x is put together from whole numbers, not by formatting a double: k = 5 gives 5
    // / 2 = 2 and ".5", so the row is "5,n5,2.5,-1,0.001", and k = 4 gives "4,n4,2,-1,0.001".
    for (size_t k = 4; k < body.nodes.size(); k++)
        want += std::to_string(k) + ",n" + std::to_string(k) + "," + std::to_string(k / 2) +
                (k % 2 ? ".5" : "") + ",-1,0.001\n";
    EXPECT_EQ(r.out, want);
    const std::string doc = read_file(json_path);
    const nlohmann::ordered_json nodes = nlohmann::ordered_json::parse(doc)["nodes"];
    // Must stop the test on a mismatch, because the loop indexes body.nodes by the document's
    // size. The assertions in the loop likewise end at the first wrong node instead of reporting
    // thousands.
    ASSERT_EQ(nodes.size(), body.nodes.size());
    for (size_t k = 0; k < nodes.size(); k++) {
        ASSERT_EQ(nodes[k]["index"], k);
        ASSERT_EQ(nodes[k]["name"], body.nodes[k].name);
        ASSERT_EQ(nodes[k]["x"].get<double>(), body.nodes[k].pos[0]);
    }
    r = run_report("--list-nodes --json - " + shq(big), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, doc);
}

TEST_F(diagnostics_batch, list_nodes_refuses_a_case_and_a_missing_model) {
    const std::string case_path = write_temp_file("case.json", "{}");
    // The entries are spelled as std::string so that the braced list has one element type, which
    // the range-for needs to deduce it. Each option belongs to solving a load case and is refused
    // beside --list-nodes.
    for (const std::string& extra :
         {"-c " + shq(case_path), std::string("--csv x.csv"), std::string("--check"),
          std::string("-o r.MPF"), std::string("--no-mpf")}) {
        run_result r = run_report("--list-nodes " + extra + " " + shq(model_path), dir);
        // Status 2 stands for a refused command line, while the missing model below gives 1, a
        // failure met when running. Stdout stays empty in both, so a caller never takes part of a
        // table for a result.
        EXPECT_EQ(r.status, 2) << extra;
        EXPECT_EQ(r.out, "") << extra;
    }
    run_result r = run_report("--list-nodes " + shq(dir + "/none.SID_FEM"), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("VELMORA: ERROR: "), std::string::npos);
}

// The number of times `what` occurs in `text`.
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after the last hit, so overlapping occurrences count too:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST_F(diagnostics_batch, an_axial_load_is_a_note_and_the_json_holds_the_alignment) {
    // The nodes lie along x, so FX pulls along the body, while FZ is 1e-7 / 1000 = 1e-10 of it.
    // That tiny transverse part keeps the alignment just above zero, at a value that can be
    // checked.
    const std::string case_path = write_temp_file(
        "axial.json", R"({"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                                     {"node": "tip", "FX": 1000.0, "FZ": 1e-7}]})");
    run_result r =
        run_report("-c " + shq(case_path) + " --no-mpf --json out.json " + shq(model_path), dir);
    // The poor alignment is a note on stderr and not an error, so the status remains 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "velmora-report: note: The modes hardly respond to this load (alignment "
                     "8.9e-11): its static response is not represented by the body's modes, and "
                     "the ranking below reflects rounding.\n");
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(read_file(dir + "/out.json"));
    // ordered_json keeps the keys in the order of the file, so the last key shows where
    // "alignment" was written; the plain json type would sort the keys and make this check
    // meaningless.
    EXPECT_EQ((--doc.end()).key(), "alignment");
    EXPECT_NEAR(doc["alignment"]["loads"].get<double>(), 8.94e-11, 1e-13);
    EXPECT_TRUE(doc["alignment"]["motion"].is_null());
    double energy = 0.0;
    for (const auto& m : doc["modes"]) {
        EXPECT_EQ((--m.end()).key(), "energy_percent");
        energy += m["energy_percent"].get<double>();
    }
    // Even when the ranking reflects rounding, the modes' shares must still add up to 100 percent.
    EXPECT_NEAR(energy, 100.0, 1e-9);
}

TEST_F(diagnostics_batch, the_diagnosis_is_noted_once_after_every_warning) {
    // Three nodes on the x axis held in TX, TY, TZ: the rotation about the axis is free, and
    // the elimination meets small pivots or a zero one.
    const std::string case_path =
        write_temp_file("collinear.json", R"({"nodes": [{"index": 0, "hold": ["TX", "TY", "TZ"]},
                                         {"index": 1, "hold": ["TX", "TY", "TZ"]},
                                         {"node": "tip", "hold": ["TX", "TY", "TZ"], "FZ": -5}]})");
    run_result r = run_report("-c " + shq(case_path) + " -o r.MPF " + shq(model_path), dir);
    // The count is checked before the positions are compared, since a missing note would make find
    // return npos, which is greater than any position.
    EXPECT_EQ(count_of(r.err, "velmora-report: note: "), 3u) << r.err;
    EXPECT_EQ(count_of(r.err, "velmora-report: note: ALPHA is free"), 1u) << r.err;
    // After the messages of the elimination.
    EXPECT_GT(r.err.find("velmora-report: note: "), r.err.find("VELMORA: "));

    // In a study: per case in the document, noted with the case's name.
    const std::string study =
        write_temp_file("study.json", R"({"cases": [{"name": "loose", "nodes": [
                                         {"index": 0, "hold": ["TX", "TY", "TZ"]},
                                         {"index": 1, "hold": ["TX", "TY", "TZ"]},
                                         {"node": "tip", "hold": ["TX", "TY", "TZ"], "FZ": -5}]},
                                     {"name": "held", "nodes": [
                                         {"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                                         {"node": "tip", "FZ": -5}]}]})");
    // One run solves both cases, so the case name in the note is what tells them apart: "loose"
    // must be diagnosed and "held", with all six directions held at one node, must not.
    r = run_report("-c " + shq(study) + " --no-mpf --json s.json " + shq(model_path), dir);
    EXPECT_EQ(count_of(r.err, "velmora-report: note: loose: ALPHA is free"), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, "velmora-report: note: held"), 0u) << r.err;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(read_file(dir + "/s.json"));
    const auto& loose = doc["cases"][0];
    EXPECT_EQ((--loose.end()).key(), "diagnosis");
    // Has to stop the test on another size, as the next line reads the third entry.
    ASSERT_EQ(loose["diagnosis"].size(), 3u);
    EXPECT_EQ(loose["diagnosis"][2], "ALPHA is free: hold a node in it or load the body free-free");
    EXPECT_TRUE(doc["cases"][1]["diagnosis"].empty());
    // The same body under a transverse load aligns well, in contrast to about 9e-11 for the axial
    // one.
    EXPECT_GT(doc["cases"][1]["alignment"]["loads"].get<double>(), 0.5);
}

// Ke = diag(4, 9): the modes' frequencies are 2 / 2 pi = 0.318 Hz and 3 / 2 pi = 0.477 Hz.
TEST_F(diagnostics_batch, max_frequency_keeps_the_modes_below_it_in_the_selection) {
    const std::string held = R"({"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]})";
    // The outer braces are left out so that "max_frequency_hz" can be put in front of the same
    // cases below.
    const std::string cases =
        R"("cases": [{"name": "down", "nodes": [)" + held + R"(, {"node": "tip", "FZ": -5}]}])";
    const std::string plain = write_temp_file("plain.json", "{" + cases + "}");
    const std::string with_hz =
        write_temp_file("hz.json", R"({"max_frequency_hz": 0.5, )" + cases + "}");
    // Each call overwrites s.json and reads it back at once, returning the printed report together
    // with the JSON's "selection".
    auto selection = [&](const std::string& args) {
        run_result r = run_report(args + " --no-mpf --json s.json " + shq(model_path), dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return std::make_pair(
            r.out, nlohmann::ordered_json::parse(read_file(dir + "/s.json"))["selection"]);
    };
    // Without a cut-off the selection is the cases' own, without "by_frequency".
    auto [out, sel] = selection("-c " + shq(plain));
    EXPECT_EQ(sel.dump(), R"({"modes":[1],"per_case":{"down":[1]}})");
    EXPECT_EQ(out.find("modes up to"), std::string::npos);
    // 0.4 Hz keeps mode 1 only; the file's 0.5 Hz both; the option overrides the file.
    std::tie(out, sel) = selection("-c " + shq(plain) + " --max-frequency 0.4");
    // 0.318 <= 0.4 < 0.477, so the list by frequency holds mode 1, which the case had already
    // chosen; "modes" is unchanged and just the extra key appears.
    EXPECT_EQ(sel.dump(), R"({"modes":[1],"per_case":{"down":[1]},"by_frequency":[1]})");
    std::tie(out, sel) = selection("-c " + shq(with_hz));
    // "modes" joins both lists: the case gives 1, the cut-off of 0.5 Hz gives 1 and 2, so 1 and 2
    // are kept, while "per_case" stays as it was.
    EXPECT_EQ(sel.dump(), R"({"modes":[1,2],"per_case":{"down":[1]},"by_frequency":[1,2]})");
    EXPECT_NE(out.find("modes up to 0.5 Hz: 1 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("KEEP: 1 2\n"), std::string::npos) << out;
    std::tie(out, sel) = selection("-c " + shq(with_hz) + " --max-frequency 0");
    // A cut-off of 0 is a real value that replaces the file's 0.5: the key is there with an empty
    // list, unlike the run without a cut-off, where it is absent.
    EXPECT_EQ(sel["by_frequency"].dump(), "[]");

    run_result r = run_report("-c " + shq(plain) + " --max-frequency -1 " + shq(model_path), dir);
    // A bad value on the command line gives status 2; the same setting with a wrong type in the
    // case file gives 1 and a message naming the key.
    EXPECT_EQ(r.status, 2);
    const std::string bad =
        write_temp_file("bad.json", R"({"max_frequency_hz": "fast", )" + cases + "}");
    r = run_report("-c " + shq(bad) + " --no-mpf --json s.json " + shq(model_path), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"max_frequency_hz\" must be a number of at least 0"), std::string::npos)
        << r.err;
}

} // namespace
