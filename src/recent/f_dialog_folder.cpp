// dialog_folder, note_dialog_folder and proposed_name: where a file dialog opens and what a
// save dialog proposes. The folder last used for a kind of file is a user setting, so a
// report goes where the last report went, also in the next run; before that, and when that
// folder is gone, the dialog opens beside the model.
#include "recent/recent.h"
#include "ui/ui.h"

#include <filesystem>

namespace fs = std::filesystem;

static const char* folder_key(file_kind kind) {
    return kind == FILE_REPORT ? "folders/report" : "folders/case";
}

static bool is_folder(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && fs::is_directory(path, ignored);
}

std::string dialog_folder(file_kind kind) {
    const std::string last = GetUserSetting(folder_key(kind));
    if (is_folder(last))
        return last;
    const std::string beside = fs::path(model_file()).parent_path().string();
    return is_folder(beside) ? beside : std::string();
}

void note_dialog_folder(file_kind kind, const std::string& path) {
    std::error_code ignored;
    const std::string folder = fs::absolute(path, ignored).parent_path().string();
    if (is_folder(folder))
        SetUserSetting(folder_key(kind), folder);
}

std::string proposed_name(const char* suffix) {
    const std::string stem = fs::path(model_file()).stem().string();
    return stem.empty() ? std::string() : stem + suffix;
}
