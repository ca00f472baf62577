// mode_labels: the labels of the modes as the main panel's mode list shows them: each row's text
// after its column escape ("Nr. <m>:\033p40l<label>"); the whole row when it has no escape, ""
// for a mode that the list has no row for.
#include "export/export.h"
#include "ui/ui.h"

std::vector<std::string> mode_labels() {
    std::vector<std::string> labels(static_cast<size_t>(model.modes_a > 0 ? model.modes_a : 0));
    int rows = 0;
    GetNumListItems(model.main_pnl, MAIN_MODE_LIST, &rows);
    for (int i = 0; i < rows && i < model.modes_a; i++) {
        std::string row;
        GetLabelFromIndex(model.main_pnl, MAIN_MODE_LIST, i, &row);
        size_t at = row.find("\033p");
        if (at != std::string::npos) {
            size_t end = row.find('l', at + 2);
            at = end == std::string::npos ? std::string::npos : end + 1;
        }
        labels[i] = at == std::string::npos ? row : row.substr(at);
    }
    return labels;
}
