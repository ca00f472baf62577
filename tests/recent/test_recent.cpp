// Where the file dialogs open and what they propose, and the recent models: the save dialogs
// propose "<model>.MPF" and "<model>_case.json" beside the model until a file of that kind was
// saved or opened elsewhere, then there (while that folder exists); the last 8 models loaded,
// most recent first, each once, as absolute paths.
#include "batch_fixture.h"
#include "recent/recent.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class recent : public ui_test {
  protected:
    // A copy of the small body in a folder of its own under this test's folder.
    std::string body_in(const std::string& folder, const std::string& name = "body.SID_FEM") {
        const fs::path dir = fs::path(temp_dir()) / folder;
        fs::create_directories(dir);
        const fs::path path = dir / name;
        std::ofstream(path) << small_body_sid();
        return path.string();
    }
    void load(const std::string& path) {
        headless_answer_files({path});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
        ASSERT_EQ(model.memory_flag, 1) << path;
    }
    const file_request& last_request() {
        return headless_file_requests().back();
    }
    // Holds the first node, loads the last, computes and opens the results (so that SAVE can act).
    void open_results() {
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 0), 0);
        ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
        for (int id : {NODE_TX, NODE_TY, NODE_TZ, NODE_RX, NODE_RY, NODE_RZ})
            ASSERT_EQ(user_set_value(model.node_pnl, id, 1), 0);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 3), 0);
        ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
        ASSERT_EQ(user_set_value(model.node_pnl, NODE_FY, 4.0), 0);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_COMPUTE), 0);
        ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_RES), 0);
        ASSERT_TRUE(headless_panel(model.res_pnl)->visible);
    }
};

TEST_F(recent, save_dialogs_propose_the_model_name_beside_the_model_then_the_folder_last_used) {
    const std::string model_path = body_in("models", "boom.v2.SID_FEM");
    const std::string models = fs::path(model_path).parent_path().string();
    load(model_path);
    open_results();

    // Report: "<model>.MPF" beside the model.
    const std::string reports = (fs::path(temp_dir()) / "reports").string();
    fs::create_directories(reports);
    headless_answer_files({reports + "/first.MPF"});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE), 0);
    EXPECT_EQ(last_request().file_spec, "boom.v2.MPF");
    EXPECT_EQ(last_request().directory, models);
    ASSERT_TRUE(fs::exists(reports + "/first.MPF"));
    // The next report goes where the last one went.
    headless_answer_files({""});
    ASSERT_EQ(user_commit(model.res_pnl, RES_SAVE), 0);
    EXPECT_EQ(last_request().directory, reports);
    ASSERT_EQ(user_commit(model.res_pnl, RES_CLOSE), 0);

    // Case files have their own folder: beside the model until one was saved or opened.
    const std::string cases = (fs::path(temp_dir()) / "cases").string();
    fs::create_directories(cases);
    headless_answer_files({cases + "/held.json"});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    EXPECT_EQ(last_request().file_spec, "boom.v2_case.json");
    EXPECT_EQ(last_request().directory, models);
    ASSERT_TRUE(fs::exists(cases + "/held.json"));
    headless_answer_files({""});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    EXPECT_EQ(last_request().directory, cases);
    EXPECT_EQ(last_request().file_spec, "*.json");

    // A folder that is gone: beside the model again.
    fs::remove_all(cases);
    headless_answer_files({""});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    EXPECT_EQ(last_request().directory, models);

    // A cancelled or failed save leaves the folder as it was.
    headless_answer_files({temp_dir() + "/no/such/dir/case.json"});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    headless_answer_files({""});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    EXPECT_EQ(last_request().directory, models);
}

TEST_F(recent, the_last_eight_models_are_kept_most_recent_first_each_once) {
    std::vector<std::string> paths;
    for (int i = 0; i < 10; i++)
        paths.push_back(body_in("m" + std::to_string(i)));
    for (const std::string& p : paths)
        load(p);
    std::vector<std::string> want(paths.rbegin(), paths.rbegin() + 8);
    EXPECT_EQ(recent_models(), want);
    load(paths[5]);
    want.erase(std::find(want.begin(), want.end(), paths[5]));
    want.insert(want.begin(), paths[5]);
    EXPECT_EQ(recent_models(), want);

    // A file that fails to read is not added; one given relative to the current folder is
    // kept as an absolute path.
    headless_answer_files({temp_dir() + "/missing.SID_FEM"});
    user_commit(main_pnl(), MAIN_LOAD);
    EXPECT_EQ(recent_models(), want);
    const std::string cwd = fs::current_path().string();
    fs::current_path(fs::path(paths[2]).parent_path());
    load("body.SID_FEM");
    fs::current_path(cwd);
    EXPECT_EQ(recent_models().front(), paths[2]);
    EXPECT_EQ(model_file(), paths[2]);
    forget_recent_model(paths[2]);
    const std::vector<std::string> left = recent_models();
    EXPECT_EQ(left.size(), 7u);
    EXPECT_EQ(std::count(left.begin(), left.end(), paths[2]), 0);
}

// A recent model whose file has gone is not offered: the menu that LOAD shows skips it (and the
// list drops it); one that goes after the menu was shown gets the reader's usual message when
// it is chosen and leaves the list and the menu.
TEST_F(recent, a_model_whose_file_has_gone_leaves_the_list_and_the_menu) {
    const std::string a = body_in("a"), b = body_in("b"), c = body_in("c");
    for (const std::string& p : {a, b, c})
        load(p);
    auto menu = [&] {
        std::string items;
        GetCtrlAttribute(main_pnl(), MAIN_LOAD, ATTR_MENU_ITEMS, &items);
        return items;
    };
    EXPECT_EQ(menu(), c + "\n" + b + "\n" + a + "\n");
    fs::remove(b);
    show_recent_models(); // as at the next start
    EXPECT_EQ(menu(), c + "\n" + a + "\n");
    EXPECT_EQ(recent_models(), (std::vector<std::string>{c, a}));

    fs::remove(a);
    headless_clear_popups();
    ASSERT_EQ(user_choose_file(main_pnl(), MAIN_LOAD, a), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(headless_popups()[0].text, "Cannot open selected file");
    EXPECT_EQ(model.memory_flag, 0) << "as LOAD of a file that cannot be read";
    EXPECT_EQ(recent_models(), (std::vector<std::string>{c}));
    EXPECT_EQ(menu(), c + "\n");

    // A file that is there but cannot be read stays offered.
    std::ofstream(c) << "not a model";
    ASSERT_EQ(user_choose_file(main_pnl(), MAIN_LOAD, c), 0);
    EXPECT_EQ(recent_models(), (std::vector<std::string>{c}));
}

} // namespace
