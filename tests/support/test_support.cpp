// Shared test fixtures (see test_support.h).
#include "test_support.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void ui_test::SetUp()
{
    headless_reset();
    headless_print_popups(PRINT_NONE);
    ASSERT_EQ(init_panels(), 1);
}

void ui_test::TearDown()
{
    free_memory();
    free_sol();
    EXPECT_EQ(headless_bad_calls(), 0) << "a ui operation was called wrongly (see stderr)";
}

std::string temp_dir()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "any";
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path dir = fs::temp_directory_path() / ("velmora-test-" + std::to_string(getpid())) / name;
    fs::create_directories(dir);
    return dir.string();
}

std::string write_temp_file(const std::string& name, const std::string& content)
{
    fs::path path = fs::path(temp_dir()) / name;
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

std::string samples_dir()
{
    fs::path dir = VELMORA_SAMPLES_DIR;
    return fs::is_directory(dir) ? dir.string() : std::string();
}

std::string source_dir()
{
    return VELMORA_SOURCE_DIR;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
