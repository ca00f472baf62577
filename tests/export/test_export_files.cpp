// The JSON document and the CSV mode table as a user gets them: from EXPORT in the results
// panel and from velmora-report --json/--csv, compared with the hand-written files of
// tests/data/export byte by byte and value by value; the document's "case" opened as a case
// file gives the same document again; failures leave no file and keep an old one.
#include "../batch/batch_fixture.h"
#include "export/export.h"
#include "export_fixture.h"
#include "ui/ui_input.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Every value of `got` equals that of `want`: the same types, the same keys in the same order,
// every number to the bit (so -0.0 differs from 0).
void expect_same_values(const json& got, const json& want, const std::string& where) {
    ASSERT_EQ(got.type_name(), want.type_name()) << where;
    if (want.is_object()) {
        ASSERT_EQ(got.size(), want.size()) << where;
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            ASSERT_EQ(g.key(), w.key()) << where;
            expect_same_values(g.value(), w.value(), where + "." + w.key());
        }
    } else if (want.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << where;
        for (size_t i = 0; i < want.size(); i++)
            expect_same_values(got[i], want[i], where + "[" + std::to_string(i) + "]");
    } else if (want.is_number_float()) {
        const double a = got.get<double>(), b = want.get<double>();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << where << ": " << a << " vs " << b;
    } else {
        EXPECT_EQ(got, want) << where;
    }
}

// Reads a results document as ordered JSON, keeping the key order.
nlohmann::ordered_json parse_ordered(const std::string& text) {
    return nlohmann::ordered_json::parse(text);
}

void expect_golden_json(const std::string& text) {
    const std::string want = read_file(export_data("small.json"));
    EXPECT_EQ(text, want);
    expect_same_values(json::parse(text), json::parse(want), "");
    // Key order is part of the format.
    std::vector<std::string> keys;
    const nlohmann::ordered_json doc = parse_ordered(text);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "model", "case", "limit",
                                              "frame", "modes", "reactions", "nodes", "alignment"}));
}

// EXPORT in the open results panel, the dialog answered with `path`; the popups it showed.
std::vector<popup_rec> press_export(const std::string& path) {
    headless_clear_popups();
    headless_answer_files({path});
    EXPECT_EQ(user_commit(model.res_pnl, RES_EXPORT), 0);
    return headless_popups();
}

void open_results() {
    ASSERT_EQ(user_commit(model.main_pnl, MAIN_SHOW_RES), 0);
    ASSERT_TRUE(headless_panel(model.res_pnl)->visible);
}

} // namespace

class export_files : public ui_test {};

TEST_F(export_files, export_in_the_results_panel_writes_the_hand_made_files) {
    load_small_solved();
    open_results();
    const std::string dir = temp_dir();
    std::vector<popup_rec> p = press_export(dir + "/small.json");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].title, "VELMORA");
    EXPECT_EQ(p[0].text, "Results file successfully written");
    const std::vector<file_request>& asked = headless_file_requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().file_spec, "*.json");
    EXPECT_EQ(asked.back().file_types, "*.csv");
    expect_golden_json(read_file(dir + "/small.json"));

    // A name ending in .csv (any case) gets the mode table.
    p = press_export(dir + "/modes.CSV");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "Results file successfully written");
    EXPECT_EQ(read_file(dir + "/modes.CSV"), read_file(export_data("small.csv")));

    // Cancelled: nothing written, no popup.
    EXPECT_TRUE(press_export("").empty());
}

// EXPORT reports its progress; CANCEL before the document or after its head writes nothing,
// claims nothing and leaves the old file.
TEST_F(export_files, export_shows_its_progress_and_cancel_leaves_the_old_file) {
    load_small_solved();
    open_results();
    const std::string path = write_temp_file("old.json", "old\n");
    size_t first = headless_progress().size();
    EXPECT_EQ(press_export(path).size(), 1u);
    expect_golden_json(read_file(path));
    ASSERT_GE(headless_progress().size(), first + 3);
    for (size_t i = first; i < headless_progress().size(); i++)
        EXPECT_EQ(headless_progress()[i].command, "EXPORT");
    EXPECT_EQ(headless_progress().back().fraction, 1.0);
    const std::string folder = path.substr(0, path.rfind('/'));
    for (int at : {0, 1}) {
        SCOPED_TRACE(at);
        write_temp_file("old.json", "old\n");
        first = headless_progress().size();
        headless_cancel_progress_at(static_cast<int>(first) + at);
        EXPECT_TRUE(press_export(path).empty());
        headless_cancel_progress_at(-1);
        EXPECT_EQ(read_file(path), "old\n");
        EXPECT_EQ(files_in(folder), (std::vector<std::string>{"old.json"}));
        EXPECT_EQ(headless_progress().back().fraction, 1.0);
    }
}

TEST_F(export_files, exports_describe_the_computed_case_whatever_the_panels_show_later) {
    load_small_solved();
    // The motion and the loads change after COMPUTE (the motion panel leaves the solution).
    ASSERT_TRUE(apply_case_text(R"({"motion": {"ddZ": -9.81},
        "nodes": [{"node": "mid", "hold": ["TZ"]}]})"));
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 0); // as after a motion commit
    open_results();
    const std::string path = temp_dir() + "/later.json";
    press_export(path);
    expect_golden_json(read_file(path));
}

TEST_F(export_files, a_file_that_cannot_be_written_is_reported_and_an_old_one_kept) {
    load_small_solved();
    open_results();
    const std::string dir = temp_dir();
    std::vector<popup_rec> p = press_export(dir + "/missing/small.json");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].title, "VELMORA: ERROR");
    EXPECT_EQ(p[0].text.rfind("Cannot write data file " + dir + "/missing/small.json\n", 0), 0u)
        << p[0].text;
    EXPECT_FALSE(exists(dir + "/missing"));

    // An old file in a folder that takes no new file stays as it was.
    const std::string old = write_temp_file("old.json", "old\n");
    const std::string folder = old.substr(0, old.rfind('/'));
    chmod(folder.c_str(), 0555);
    const bool can_still_write = access(folder.c_str(), W_OK) == 0; // as root
    p = press_export(old);
    chmod(folder.c_str(), 0755);
    if (!can_still_write) {
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].title, "VELMORA: ERROR");
        EXPECT_EQ(read_file(old), "old\n");
    }
}

// The document's "case" is a load-case file: opened and computed again it gives the same
// document, on the hand-made body and on the example boom (loads, gravity, a spin).
TEST_F(export_files, the_case_of_the_document_opened_as_a_case_file_gives_the_document_again) {
    const struct {
        std::string model, case_file;
    } runs[] = {{export_data("small.SID_FEM"), export_data("case.json")},
                {source_dir() + "/examples/lattice_boom.SID_FEM",
                 source_dir() + "/examples/lattice_boom_case.json"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.model);
        const std::string dir = temp_dir();
        ASSERT_TRUE(load_model(run.model));
        ASSERT_TRUE(apply_case_text(read_file(run.case_file)));
        ASSERT_TRUE(compute());
        open_results();
        user_set_value(model.res_pnl, RES_LIMIT, 1.0);
        press_export(dir + "/first.json");
        const std::string first = read_file(dir + "/first.json");
        const nlohmann::ordered_json doc = parse_ordered(first);

        user_commit(model.res_pnl, RES_CLOSE);
        ASSERT_TRUE(load_model(run.model)); // a fresh load: no load case at all
        ASSERT_TRUE(apply_case_text(doc["case"].dump()));
        ASSERT_TRUE(compute());
        open_results();
        user_set_value(model.res_pnl, RES_LIMIT, 1.0);
        press_export(dir + "/again.json");
        EXPECT_EQ(read_file(dir + "/again.json"), first);
        user_commit(model.res_pnl, RES_CLOSE);
    }
}

class export_batch : public ::testing::Test {};

TEST_F(export_batch, json_and_csv_beside_the_report_and_alone) {
    const std::string dir = temp_dir();
    const std::string args =
        "-c " + shq(export_data("case.json")) + " " + shq(export_data("small.SID_FEM"));
    run_result r = run_report("-o r.MPF --json r.json --csv r.csv " + args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_golden_json(read_file(dir + "/r.json"));
    EXPECT_EQ(read_file(dir + "/r.csv"), read_file(export_data("small.csv")));
    EXPECT_NE(r.out.find("Results written to r.json\nMode table written to r.csv\n"),
              std::string::npos)
        << r.out;
    // The report is the one written without the new options.
    const std::string with = read_file(dir + "/r.MPF");
    ASSERT_EQ(run_report("-o plain.MPF " + args, dir).status, 0);
    std::string plain = read_file(dir + "/plain.MPF");
    plain.replace(0, std::strlen("DATAFILE: plain.MPF"), "DATAFILE: r.MPF");
    EXPECT_EQ(with, plain);

    // --no-mpf: only the data files.
    const std::string alone = temp_dir() + "/alone";
    ASSERT_EQ(mkdir(alone.c_str(), 0755), 0);
    r = run_report("--no-mpf --json x.json " + args, alone);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_golden_json(read_file(alone + "/x.json"));
    EXPECT_FALSE(exists(alone + "/small.MPF"));
    EXPECT_FALSE(exists(export_data("small.MPF")));
}

TEST_F(export_batch, exit_statuses_of_the_data_files) {
    const std::string dir = temp_dir();
    const std::string model_arg = shq(export_data("small.SID_FEM"));
    const std::string case_arg = "-c " + shq(export_data("case.json")) + " ";

    // Trivial solution (held, no load): exit 4 and no file at all.
    const std::string held = write_temp_file(
        "held.json",
        R"({"nodes": [{"node": "base", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}]})");
    run_result r =
        run_report("-c " + shq(held) + " -o t.MPF --json t.json --csv t.csv " + model_arg, dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_FALSE(exists(dir + "/t.MPF"));
    EXPECT_FALSE(exists(dir + "/t.json"));
    EXPECT_FALSE(exists(dir + "/t.csv"));

    // A data file that cannot be written: exit 5 with the error, the others still written.
    r = run_report(case_arg + "-o ok.MPF --json no/such/dir.json --csv ok.csv " + model_arg, dir);
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err.rfind("VELMORA: ERROR: Cannot write data file no/such/dir.json\n", 0), 0u)
        << r.err;
    EXPECT_TRUE(exists(dir + "/ok.MPF"));
    EXPECT_EQ(read_file(dir + "/ok.csv"), read_file(export_data("small.csv")));

    // Usage errors.
    const std::string case_copy = "./c.json -c c.json"; // the case file, spelled otherwise
    write_temp_file("c.json", read_file(export_data("case.json")));
    const struct {
        std::string args;
        const char* says;
    } usage[] = {
        {" --no-mpf", "--no-mpf needs --json or --csv"},
        {" --no-mpf -o a.MPF --json a.json", "leave out -o"},
        {" --json", "needs a value"},
        {" --json same --csv same", "its own name"},
        {" -o same --json same", "its own name"},
        {" -c same --csv same", "its own name"},
        {" --json - --csv -", "only one output can go to the standard output"},
        {" --json a.json --csv ./a.json", "its own name"}, // a.json exists (see below)
        {" --no-mpf --json model.link", "would overwrite the model file"},
        {" --no-mpf --csv " + case_copy, "would overwrite the case file"},
    };
    write_temp_file("a.json", "old\n");
    ASSERT_EQ(symlink(export_data("small.SID_FEM").c_str(), (dir + "/model.link").c_str()), 0);
    for (const auto& u : usage) {
        r = run_report(model_arg + u.args, dir);
        EXPECT_EQ(r.status, 2) << u.args;
        EXPECT_NE(r.err.find(u.says), std::string::npos) << u.args << ": " << r.err;
    }
    r = run_report("--help", dir);
    EXPECT_NE(r.out.find("--json FILE"), std::string::npos);

    // Every output discarded into /dev/null, the way users throw a report away.
    r = run_report(case_arg + "-o /dev/null --json /dev/null --csv /dev/null " + model_arg, dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

// EXPORT onto the loaded model's own file is refused with the error popup; the model stays.
TEST_F(export_files, export_never_replaces_the_loaded_model) {
    const std::string model_path =
        write_temp_file("body.SID_FEM", read_file(export_data("small.SID_FEM")));
    ASSERT_TRUE(load_model(model_path));
    ASSERT_TRUE(apply_case_text(read_file(export_data("case.json"))));
    ASSERT_TRUE(compute());
    open_results();
    const std::vector<popup_rec> p = press_export(model_path);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].title, "VELMORA: ERROR");
    EXPECT_EQ(p[0].text.rfind("Cannot write data file " + model_path, 0), 0u) << p[0].text;
    EXPECT_EQ(read_file(model_path), read_file(export_data("small.SID_FEM")));
}
