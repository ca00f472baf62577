// Popups: the modal message box, the file dialog and the list choice, answered by the backend.
#include "ui/ui.h"
#include "ui/ui_state.h"

int MessagePopup(const char* title, const char* message) {
    ui_backend_now().message_popup(title ? title : "", message ? message : "");
    return 0;
}

int FileSelectPopup(const char* default_directory,
                    const char* default_file_spec,
                    const char* file_type_list,
                    const char* title,
                    int button_label,
                    int restrict_directory,
                    int restrict_extension,
                    int allow_cancel,
                    int allow_make_directory,
                    std::string* path) {
    file_request r;
    r.directory = default_directory ? default_directory : "";
    r.file_spec = default_file_spec ? default_file_spec : "";
    r.file_types = file_type_list ? file_type_list : "";
    r.title = title ? title : "";
    r.button_label = button_label;
    r.restrict_directory = restrict_directory;
    r.restrict_extension = restrict_extension;
    r.allow_cancel = allow_cancel;
    r.allow_make_directory = allow_make_directory;
    std::string chosen;
    int result = ui_backend_now().file_select(r, &chosen);
    if (result <= 0 || chosen.empty())
        return 0;
    if (path)
        *path = chosen;
    return result;
}

int ListSelectPopup(const char* title,
                    const char* message,
                    const std::vector<std::string>& items,
                    int* chosen) {
    if (items.empty() || !chosen)
        return 0;
    choice_request r;
    r.title = title ? title : "";
    r.message = message ? message : "";
    r.items = items;
    int index = -1;
    if (ui_backend_now().list_select(r, &index) != 1 || index < 0 ||
        index >= static_cast<int>(items.size()))
        return 0;
    *chosen = index;
    return 1;
}
