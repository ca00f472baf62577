// The MPF report: a golden report written by hand for a small model, the table layout of the
// node blocks, the empty load case, cancelling, reports (and JSON results) written while they
// are made against those made whole, and reports that cannot be written (the old file then
// stays as it was) or that replace an existing file.
#include "export/export.h"
#include "results/results.h"
#include "results_fixture.h"
#include "test_support.h"
#include "ui/ui_input.h"

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class res_save_test : public ui_test {
  protected:
    void open_results(double limit) {
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
        ASSERT_TRUE(headless_panel(model.res_pnl)->visible);
        ASSERT_EQ(user_set_value(model.res_pnl, RES_LIMIT, limit), 0);
    }
    // Saves through the dialog, answered with `path`.
    void save_to(const std::string& path) {
        headless_clear_popups();
        headless_answer_files({path});
        ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE), 0);
    }
    // Saves to `path` (an old report "old.MPF") while files may grow to `bytes` only, so that
    // every write beyond fails as on a full disk; the old report must stay as it was.
    void save_to_full_disk(const std::string& path, rlim_t bytes) {
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        small.rlim_cur = bytes;
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        save_to(path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        expect_write_error(path);
        EXPECT_EQ(read_file(path), "old report\n");
        EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"old.MPF"}));
    }
    void expect_success() {
        ASSERT_EQ(headless_popups().size(), 1u);
        EXPECT_EQ(headless_popups()[0].title, "VELMORA");
        EXPECT_EQ(headless_popups()[0].text, "Data file sucessfully written");
    }
    void expect_write_error(const std::string& path) {
        ASSERT_EQ(headless_popups().size(), 1u);
        EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
        EXPECT_EQ(headless_popups()[0].text.rfind("Cannot write data file " + path, 0), 0u)
            << headless_popups()[0].text;
    }
};

std::string golden() {
    return read_file(source_dir() + "/tests/data/results/small.MPF");
}

// The golden report with its first line naming `path`.
std::string golden_for(const std::string& path) {
    std::string g = golden();
    const std::string head = "DATAFILE: /reports/small.MPF";
    EXPECT_EQ(g.rfind(head, 0), 0u);
    return "DATAFILE: " + path + g.substr(head.size());
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string s;
    for (const std::string& p : pieces)
        s += p;
    return s;
}

TEST_F(res_save_test, report_of_the_small_model_matches_the_hand_written_golden_file) {
    make_small_model();
    std::vector<std::string> labels;
    for (int k = 0; k < 3; k++)
        labels.push_back(main_node_label(k));
    std::vector<std::string> pieces;
    write_mpf("/reports/small.MPF", "small.SID_FEM", 10.0, labels, model, &pieces);
    ASSERT_FALSE(golden().empty());
    EXPECT_EQ(joined(pieces), golden());
}

TEST_F(res_save_test, report_and_panel_print_numbers_in_the_c_locale_whatever_the_process_locale) {
    const std::string locale_name = comma_locale();
    if (locale_name.empty() || !std::setlocale(LC_NUMERIC, locale_name.c_str()))
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef de_DE failed)";
    make_small_model();
    open_results(10.0);
    const std::string overall(headless_ctrl(model.res_pnl, RES_OVERALL_LIST)->rows[0].label);
    const std::string path = temp_dir() + "/small.MPF";
    save_to(path);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(overall, "Nr. 1:\033p40lM1\033p70l50.0 %");
    EXPECT_EQ(read_file(path), golden_for(path));
}

TEST_F(res_save_test, save_asks_for_the_file_and_writes_the_golden_report_there) {
    make_small_model();
    open_results(10.0);
    const std::string path = temp_dir() + "/small.MPF";
    save_to(path);
    expect_success();
    EXPECT_EQ(read_file(path), golden_for(path));
    EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"small.MPF"}));

    ASSERT_EQ(headless_file_requests().size(), 1u);
    const file_request& r = headless_file_requests()[0];
    EXPECT_EQ(r.directory, "");
    EXPECT_EQ(r.file_spec, "*.MPF");
    EXPECT_EQ(r.file_types, "");
    EXPECT_EQ(r.title, "VELMORA");
    EXPECT_EQ(r.button_label, VAL_SAVE_BUTTON);
    EXPECT_EQ(r.restrict_directory, 0);
    EXPECT_EQ(r.restrict_extension, 0);
    EXPECT_EQ(r.allow_cancel, 1);
    EXPECT_EQ(r.allow_make_directory, 1);
    // The panel stays open as it was.
    EXPECT_TRUE(headless_panel(model.res_pnl)->visible);
    EXPECT_EQ(model.sol_flag, 1);
}

TEST_F(res_save_test, mode_entries_stand_under_their_column_heads_and_the_file_ends_bare) {
    // 4 nodes, 12 modes with falling shares everywhere, so that every node line is a full table.
    make_solved_model(4, 12, 0);
    std::mt19937 rng(3);
    for (int i = 0; i < 12; i++) {
        model.v_sol[6 + i] = (i % 2 ? -1.0 : 1.0) * (1.0 + i);
        for (int c = 0; c < 24; c++)
            set_mode_shape(i, c, 1.0 + static_cast<double>(rng() % 1000) / 7.0);
    }
    open_results(0.0);
    const std::string path = temp_dir() + "/table.MPF";
    save_to(path);
    expect_success();
    std::string text = read_file(path);
    ASSERT_GE(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 14), "\nNODE DATA END");
    EXPECT_NE(text.find("\nNUMBER OF NODES: 4\n"), std::string::npos);

    std::istringstream in(text);
    std::string line, heads;
    int blocks = 0, entry_lines = 0;
    while (std::getline(in, line)) {
        if (line.rfind("Node ", 0) == 0 && line.find("   NR.") != std::string::npos) {
            heads = line;
            blocks++;
            ASSERT_EQ(heads.size(), 31u + 22u * 12u);
            for (int r = 1; r <= 12; r++) {
                char head[32];
                std::snprintf(head, sizeof head, "   NR. %3d            ", r);
                EXPECT_EQ(heads.substr(31 + 22 * (r - 1), 22), head);
            }
        }
        if (line.rfind("WITH RESPECT TO", 0) != 0)
            continue;
        entry_lines++;
        ASSERT_GE(line.size(), 34u + 19u);
        EXPECT_EQ(line.substr(34, 5), "MODE ");
        ASSERT_EQ((line.size() - 53) % 22, 0u) << line;
        for (size_t at = 53; at < line.size(); at += 22) {
            EXPECT_EQ(line.substr(at, 7), "   MODE") << line;
            EXPECT_EQ(heads.substr(at, 6), "   NR.");
            EXPECT_EQ(line.substr(at + 21, 1), ";");
        }
    }
    EXPECT_EQ(blocks, 4);
    EXPECT_EQ(entry_lines, 24);
}

TEST_F(res_save_test, node_data_are_the_same_for_any_split_into_threads) {
    make_solved_model(37, 7, 0);
    std::mt19937 rng(11);
    for (int i = 0; i < 7; i++) {
        model.v_sol[6 + i] = 0.5 + static_cast<double>(rng() % 5); // ties
        for (int c = 0; c < 6 * 37; c++)
            set_mode_shape(i, c, rng() % 4 ? static_cast<double>(rng() % 9) / 3.0 : 0.0);
    }
    std::vector<std::string> labels;
    for (int k = 0; k < 37; k++)
        labels.push_back(main_node_label(k));
    std::vector<std::string> pieces;
    append_node_blocks(&pieces, labels, 5.0, model, 1);
    const std::string serial = joined(pieces);
    EXPECT_EQ(std::count(serial.begin(), serial.end(), '\n'), 37 * 8);
    for (int parts : {2, 5, 36, 37, 100, 0}) {
        pieces.assign(1, "head");
        append_node_blocks(&pieces, labels, 5.0, model, parts);
        EXPECT_EQ(joined(pieces), "head" + serial) << parts << " parts";
    }
    // Runs of nodes made one after the other give the same text.
    pieces.clear();
    for (int k : {0, 1, 20, 36})
        append_node_blocks(&pieces, labels, 5.0, model, 0, k,
                           k == 36   ? 37
                           : k == 20 ? 36
                           : k == 1  ? 20
                                     : 1);
    EXPECT_EQ(joined(pieces), serial);
}

TEST_F(res_save_test, empty_load_case_and_report_only_rows_below_the_panel_floor) {
    make_solved_model(1, 3, 0);
    model.v_sol[6] = 1000.0;
    model.v_sol[7] = -0.4; // 0.04 %: no row in the panel, a row in the report
    set_mode_shape(0, 0, 1.0);
    open_results(0.0);
    EXPECT_EQ(headless_ctrl(model.res_pnl, RES_OVERALL_LIST)->rows.size(), 1u);
    const std::string path = temp_dir() + "/empty.MPF";
    save_to(path);
    expect_success();
    std::string text = read_file(path);
    EXPECT_NE(text.find("\n\n\nCONSTRAINTS:\nCONSTRAINTS END\n\n\nAPPLIED FORCES:\nNO APPLIED "
                        "FORCES\n\n\nWEIGHING"),
              std::string::npos);
    EXPECT_NE(text.find("\nNR.   1: MODE   1  100.0 %  REAL VALUE: 1.000000E+03\nNR.   2: "
                        "MODE   2    0.0 %  REAL VALUE: -4.000000E-01\n\n\nNODE DATA"),
              std::string::npos);
    EXPECT_NE(text.find("\nWITH RESPECT TO TRANSLATIONS x:   MODE   1 100.0%   ;\n"),
              std::string::npos);
}

TEST_F(res_save_test, cancelling_the_dialog_writes_nothing) {
    make_small_model();
    open_results(0.0);
    save_to("");
    EXPECT_TRUE(headless_popups().empty());
    EXPECT_TRUE(files_in(temp_dir()).empty());
}

TEST_F(res_save_test, a_report_that_cannot_be_created_is_reported_and_not_claimed) {
    make_small_model();
    open_results(0.0);
    const std::string missing = temp_dir() + "/no such folder/r.MPF";
    save_to(missing);
    expect_write_error(missing);

    // A "folder" that is a plain file: refused even for root.
    const std::string plain = write_temp_file("plain.txt", "not a folder");
    save_to(plain + "/r.MPF");
    expect_write_error(plain + "/r.MPF");
    EXPECT_EQ(read_file(plain), "not a folder");

    // An existing folder of that name, and a name ending in a slash.
    const std::string folder = temp_dir() + "/folder.MPF";
    fs::create_directory(folder);
    save_to(folder);
    expect_write_error(folder);
    save_to(folder + "/");
    expect_write_error(folder + "/");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(files_in(folder).empty());
    EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"folder.MPF", "plain.txt"}));

    // A name as long as a name may be: the new file beside it takes a short name.
    const std::string longest = temp_dir() + "/" + std::string(251, 'n') + ".MPF";
    save_to(longest);
    expect_success();
    EXPECT_EQ(read_file(longest).substr(0, 10), "DATAFILE: ");
    fs::remove(longest);

    // A folder without write permission (root may write anywhere: not testable then).
    if (geteuid() != 0) {
        const std::string dir = temp_dir() + "/locked";
        fs::create_directory(dir);
        std::ofstream(dir + "/old.MPF") << "old report";
        chmod(dir.c_str(), 0555);
        save_to(dir + "/old.MPF");
        chmod(dir.c_str(), 0755);
        expect_write_error(dir + "/old.MPF");
        EXPECT_EQ(read_file(dir + "/old.MPF"), "old report");
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{"old.MPF"}));
    }
}

TEST_F(res_save_test, a_full_disk_leaves_the_old_report_untouched) {
    make_small_model();
    open_results(0.0);
    const std::string path = write_temp_file("old.MPF", "old report\n");
    save_to_full_disk(path, 100);
}

// SAVE reports its progress; CANCEL, before the node data or after them (the temporary file
// then holds all but the end), writes nothing, claims nothing and leaves the old report.
TEST_F(res_save_test, save_shows_its_progress_and_cancel_leaves_the_old_report) {
    make_small_model();
    open_results(10.0);
    const std::string path = write_temp_file("old.MPF", "old report\n");
    size_t first = headless_progress().size();
    save_to(path);
    expect_success();
    EXPECT_EQ(read_file(path), golden_for(path));
    const std::vector<progress_rec> calls(headless_progress().begin() + first,
                                          headless_progress().end());
    ASSERT_GE(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].command, "SAVE");
        if (i > 0) {
            EXPECT_GE(calls[i].fraction, calls[i - 1].fraction);
        }
    }
    EXPECT_EQ(calls.front().fraction, 0.0);
    EXPECT_EQ(calls.back().fraction, 1.0);
    EXPECT_LT(calls[calls.size() - 2].fraction, 1.0) << "the end is said once";

    for (size_t at = 0; at + 1 < calls.size(); at++) {
        SCOPED_TRACE(at);
        write_temp_file("old.MPF", "old report\n");
        first = headless_progress().size();
        headless_cancel_progress_at(static_cast<int>(first + at));
        save_to(path);
        headless_cancel_progress_at(-1);
        EXPECT_TRUE(headless_popups().empty());
        EXPECT_EQ(read_file(path), "old report\n");
        EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"old.MPF"}));
        EXPECT_EQ(headless_progress().back().fraction, 1.0);
    }
    save_to(path);
    expect_success();
    EXPECT_EQ(read_file(path), golden_for(path));
}

TEST_F(res_save_test, a_report_written_while_it_is_made_equals_the_report_made_whole) {
    // 1,200 nodes of 200 modes: the node data are made and written in several runs of nodes.
    const int nodes = 1200, modes = 200;
    make_solved_model(nodes, modes, 0);
    std::mt19937 rng(17);
    for (int i = 0; i < modes; i++) {
        model.v_sol[6 + i] = (rng() % 8 ? 1.0 : -1.0) * static_cast<double>(1 + rng() % 40); // ties
        for (int c = 0; c < 6 * nodes; c++)
            set_mode_shape(i, c, rng() % 5 ? static_cast<double>(rng() % 1000) / 7.0 - 50.0 : 0.0);
    }
    model.v_constr[7][2] = 1;
    model.v_force[9][4] = -3.25;
    std::vector<std::string> labels;
    for (int k = 0; k < nodes; k++)
        labels.push_back(main_node_label(k));
    for (double limit : {0.0, 1.5}) {
        open_results(limit);
        const std::string path = temp_dir() + "/big.MPF";
        save_to(path);
        expect_success();
        const std::string text = read_file(path);
        // The plain form: everything before the node data, then all blocks made in one piece.
        std::vector<std::string> whole;
        write_mpf(path, "small.SID_FEM", limit, labels, model, &whole);
        ASSERT_GT(whole.size(), 3u);
        std::vector<std::string> blocks;
        append_node_blocks(&blocks, labels, limit, model, 1);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_TRUE(text == whole[0] + blocks[0] + "\nNODE DATA END") << "limit " << limit;
        EXPECT_TRUE(text == joined(whole)) << "limit " << limit;
        EXPECT_GT(text.size(), 20000000u * (limit == 0.0));

        // The JSON results, written while they are made, against the document made whole.
        const std::string json = temp_dir() + "/big.json";
        ASSERT_EQ(export_results_file(json, EXPORT_JSON), 1);
        std::vector<std::string> doc;
        write_results_json(current_results_info(), model, &doc);
        EXPECT_GT(doc.size(), 10u);
        EXPECT_TRUE(read_file(json) == joined(doc)) << "limit " << limit;
        ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);
    }
}

TEST_F(res_save_test, a_write_that_fails_while_the_report_is_made_keeps_the_old_file) {
    make_solved_model(1200, 200, 0);
    for (int i = 0; i < 200; i++) {
        model.v_sol[6 + i] = 1.0 + i;
        for (int c = 0; c < 6 * 1200; c++)
            set_mode_shape(i, c, 1.0 + (c + i) % 11);
    }
    open_results(0.0);
    const std::string path = write_temp_file("old.MPF", "old report\n");
    // The disk is full after 5 MB: the head and the first run of nodes go through, a later fails.
    save_to_full_disk(path, 5 << 20);

    // A maker of the text that gives up half way: its exception passes, nothing is left behind.
    std::string error;
    int pieces = 0;
    EXPECT_THROW(write_report_file(
                     path,
                     [&pieces](const report_sink& put) {
                         put(std::string(3 << 20, 'a'));
                         pieces++;
                         throw std::bad_alloc();
                     },
                     &error),
                 std::bad_alloc);
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(read_file(path), "old report\n");
    EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"old.MPF"}));
    // And one that goes through replaces the file with all its pieces.
    ASSERT_EQ(write_report_file(
                  path,
                  [](const report_sink& put) {
                      put("new ");
                      put(std::string());
                      put("report");
                  },
                  &error),
              1)
        << error;
    EXPECT_EQ(read_file(path), "new report");
}

TEST_F(res_save_test, an_existing_file_is_replaced_by_the_complete_report_keeping_its_mode) {
    make_small_model();
    open_results(10.0);
    const std::string path = write_temp_file("small.MPF", std::string(100000, 'x'));
    chmod(path.c_str(), 0640);
    save_to(path);
    expect_success();
    EXPECT_EQ(read_file(path), golden_for(path));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(files_in(temp_dir()), (std::vector<std::string>{"small.MPF"}));

    // Through a symbolic link: the link stays, its target gets the report.
    const std::string link = temp_dir() + "/link.MPF";
    fs::create_symlink(path, link);
    std::ofstream(path) << "older";
    save_to(link);
    expect_success();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(path), golden_for(link));
}

} // namespace
