// The model loaded now (kept in the model state) and the recent models: the list is kept as one
// user setting, its paths one per line, most recent first, offered as LOAD's menu. Paths are made
// absolute, so that a model given on the command line relative to one folder is found again from
// any other. A model whose file is gone is dropped from the list: when the menu is built, and
// when a load finds it missing.
#include "model/model.h"
#include "recent/recent.h"
#include "ui/ui.h"

#include <filesystem>

namespace {

const char* const RECENT_KEY = "recent/models";

std::string joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths)
        text += p + "\n";
    return text;
}

void keep(const std::vector<std::string>& paths) {
    SetUserSetting(RECENT_KEY, joined(paths));
    show_recent_models();
}

std::string absolute(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::absolute(path, ignored);
    return p.empty() ? path : p.lexically_normal().string();
}

} // namespace

std::vector<std::string> recent_models() {
    std::vector<std::string> out;
    const std::string kept = GetUserSetting(RECENT_KEY);
    size_t from = 0;
    while (from < kept.size() && out.size() < RECENT_MODELS_KEPT) {
        size_t end = kept.find('\n', from);
        if (end == std::string::npos)
            end = kept.size();
        std::string p = kept.substr(from, end - from);
        bool seen = false;
        for (const std::string& q : out)
            seen = seen || q == p;
        if (!p.empty() && !seen)
            out.push_back(p);
        from = end + 1;
    }
    return out;
}

void note_model_file(const std::string& path) {
    model.sid_path = absolute(path);
    std::vector<std::string> list{model.sid_path};
    for (const std::string& p : recent_models())
        if (p != model.sid_path && list.size() < RECENT_MODELS_KEPT)
            list.push_back(p);
    keep(list);
}

const std::string& model_file() {
    return model.sid_path;
}

void forget_recent_model(const std::string& path) {
    const std::string whole = absolute(path);
    std::vector<std::string> list;
    for (const std::string& p : recent_models())
        if (p != path && p != whole)
            list.push_back(p);
    keep(list);
}

void forget_model_if_gone(const std::string& path) {
    std::error_code ignored;
    if (!path.empty() && !std::filesystem::exists(path, ignored) && !ignored)
        forget_recent_model(path);
}

void show_recent_models() {
    std::vector<std::string> there;
    const std::vector<std::string> kept = recent_models();
    for (const std::string& p : kept) {
        std::error_code error;
        // A file that cannot be looked at now (a folder without access) stays in the list.
        if (std::filesystem::exists(p, error) || error)
            there.push_back(p);
    }
    if (there.size() != kept.size())
        SetUserSetting(RECENT_KEY, joined(there));
    if (model.main_pnl > 0)
        SetCtrlAttribute(model.main_pnl, MAIN_LOAD, ATTR_MENU_ITEMS, joined(there).c_str());
}
