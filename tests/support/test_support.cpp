// Shared test fixtures (see test_support.h).
#include "test_support.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Gives each test a fresh application state and a place of its own on disk. The headless backend
// is reset before the panels are loaded; if loading fails, GoogleTest skips the test body but
// still runs the teardown. The teardown frees the model and the solution and then demands a bad
// call count of 0, so a test that provokes bad calls must clear the count itself. Temporary files
// go through `temp_dir` into one folder per process.
void ui_test::SetUp() {
    headless_reset();
    headless_print_popups(PRINT_NONE);
    ASSERT_EQ(init_panels(), 1);
}

void ui_test::TearDown() {
    free_memory();
    free_sol();
    EXPECT_EQ(headless_bad_calls(), 0) << "a ui operation was called wrongly (see stderr)";
}

// The folder of this test process's files; removed when the process ends normally.
static fs::path process_dir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("velmora-test-" + std::to_string(getpid()));
    // Constructed after `dir` and so destroyed before it: the path is still valid when the
    // destructor uses it. The `error_code` overload keeps a failed removal from throwing during
    // exit.
    static const struct remover {
        ~remover() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } remove_at_exit;
    return dir;
}

std::string temp_dir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "any";
    // Parameterised tests have slashes in their names, which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path dir = process_dir() / name;
    fs::create_directories(dir);
    return dir.string();
}

std::string write_temp_file(const std::string& name, const std::string& content) {
    fs::path path = fs::path(temp_dir()) / name;
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

std::string samples_dir() {
    fs::path dir = VELMORA_SAMPLES_DIR;
    return fs::is_directory(dir) ? dir.string() : std::string();
}

std::string source_dir() {
    return VELMORA_SOURCE_DIR;
}

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives "", the same as an empty one.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string comma_locale() {
    static std::string made_dir;
    if (!made_dir.empty())
        setenv("LOCPATH", made_dir.c_str(), 1);
    // Copied into a string because later `setlocale` calls may overwrite the buffer it returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name)) {
            std::setlocale(LC_ALL, before.c_str());
            return name;
        }
    // A locale was already built by this process and did not load above, so building it again is
    // not tried.
    if (!made_dir.empty())
        return "";
    fs::path dir = fs::temp_directory_path() / ("velmora-locales-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef exits with 1 for warnings only; the locale is still written then.
    int rc = std::system(cmd.c_str());
    // `system` returns a wait status that has to be decoded; a shell that finds no localedef exits
    // with 127 and ends here too.
    if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) > 1)
        return "";
    made_dir = dir.string();
    setenv("LOCPATH", made_dir.c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return "";
    std::setlocale(LC_ALL, before.c_str());
    return "de_DE.UTF-8";
}
