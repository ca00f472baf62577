// mode_list_labels: the mode labels as the main panel's mode list shows them, one per row: the
// text after the row's first column escape "\033p<pixels>l", or the whole row without one.
#include "results/results.h"
#include "ui/ui.h"

std::vector<std::string> mode_list_labels() {
    std::vector<std::string> labels;
    int rows = 0;
    GetNumListItems(model.main_pnl, MAIN_MODE_LIST, &rows);
    for (int r = 0; r < rows; r++) {
        std::string row;
        GetLabelFromIndex(model.main_pnl, MAIN_MODE_LIST, r, &row);
        size_t at = row.find("\033p");
        if (at != std::string::npos) {
            size_t end = row.find('l', at + 2);
            if (end != std::string::npos)
                row.erase(0, end + 1);
        }
        labels.push_back(row);
    }
    return labels;
}
