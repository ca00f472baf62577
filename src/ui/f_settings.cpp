// User settings: values by key that the backend keeps between runs. The default keeps them in
// the ui layer's memory (tests, the batch command); the Qt backend in the user's configuration.
#include "ui/ui.h"
#include "ui/ui_state.h"

std::string ui_backend::read_setting(const std::string& key) {
    auto it = ui_state().settings.find(key);
    return it == ui_state().settings.end() ? std::string() : it->second;
}

void ui_backend::write_setting(const std::string& key, const std::string& value) {
    ui_state().settings[key] = value;
}

std::string GetUserSetting(const char* key) {
    return key ? ui_backend_now().read_setting(key) : std::string();
}

void SetUserSetting(const char* key, const std::string& value) {
    if (key)
        ui_backend_now().write_setting(key, value);
}
