// show_check (commit of MAIN_CHECK): runs the model check of the loaded model and opens the
// check panel as a modal dialog: the title line with the file, the counts and the mass, one
// row per check (and per continuation of its findings), the frequency table and the
// effective-mass table. Nothing
// happens without a loaded model. The checks show their progress ("CHECK"); CANCEL stops them
// and opens nothing. Returns 0.
#include "check/check.h"
#include "ui/ui.h"

#include <new>

int show_check(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || model.memory_flag != 1)
        return 0;
    const int p = model.check_pnl;
    try {
        model_check c;
        {
            // CANCEL leaves the panel closed and the model as it was.
            const progress_scope progress("CHECK");
            if (!run_model_check(&c, progress.go_on()))
                return 0;
        }
        std::vector<std::string> checks, frequencies, modes;
        check_list_rows(c, &checks, &frequencies);
        check_mode_rows(c, &modes);
        std::string title = c.file + ": " + std::to_string(c.nodes) +
                            (c.nodes == 1 ? " node, " : " nodes, ") + std::to_string(c.modes) +
                            (c.modes == 1 ? " mode, mass " : " modes, mass ") +
                            check_number(c.mass);
        SetCtrlVal(p, CHECK_TITLE, title.c_str());
        ClearListCtrl(p, CHECK_LIST);
        ClearListCtrl(p, CHECK_FREQ_LIST);
        for (size_t k = 0; k < checks.size(); k++)
            InsertListItem(p, CHECK_LIST, -1, checks[k].c_str(), static_cast<int>(k));
        for (size_t k = 0; k < frequencies.size(); k++)
            InsertListItem(p, CHECK_FREQ_LIST, -1, frequencies[k].c_str(), static_cast<int>(k));
        ClearListCtrl(p, CHECK_MODES_LIST);
        for (size_t k = 0; k < modes.size(); k++)
            InsertListItem(p, CHECK_MODES_LIST, -1, modes[k].c_str(), static_cast<int>(k));
        DisplayPanel(p);
        SetPanelAttribute(model.main_pnl, ATTR_DIMMED, 1);
        SetActiveCtrl(p, CHECK_FOCUS);
        SetActivePanel(p);
    } catch (const std::bad_alloc&) {
        MessagePopup("VELMORA: ERROR", "Not enough memory to check the model");
        check_close(p, CHECK_CLOSE, EVENT_COMMIT, nullptr, 0, 0);
    }
    return 0;
}
