// res_save (commit): asks for a report file and writes the MPF report of the current load case
// and solution there, with the limit RES_LIMIT as it stands now, written while it is made. An
// existing file is replaced only once the whole new report is on the disk; a report that cannot be
// written is reported by an error popup and leaves the old file as it was. Cancelling writes
// nothing. The dialog proposes "<model>.MPF" in the folder the last report went to, else beside the
// model; a name typed without extension gets ".MPF" from the dialog's filter. The writing shows
// its progress ("SAVE"); CANCEL stops it and leaves the old file as it was. Returns 0.
#include "recent/recent.h"
#include "results/results.h"
#include "ui/ui.h"

#include <algorithm>
#include <new>

// Whether the load-case tables hold a row for every file node.
static bool load_case_usable(const model_state& m) {
    const size_t nodes = static_cast<size_t>(m.nodes_a - 1);
    return m.memory_flag == 1 && m.v_constr.size() >= nodes && m.v_force.size() >= nodes;
}

static void cannot_write(const std::string& path, const std::string& why) {
    std::string text = "Cannot write data file " + path;
    if (!why.empty())
        text += "\n" + why;
    MessagePopup("VELMORA: ERROR", text.c_str());
}

int res_save(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || !solution_usable(model) || !load_case_usable(model))
        return 0;
    std::string path;
    std::string name = proposed_name(".MPF");
    if (name.empty())
        name = "*.MPF";
    if (FileSelectPopup(dialog_folder(FILE_REPORT).c_str(), name.c_str(), "", "VELMORA",
                        VAL_SAVE_BUTTON, 0, 0, 1, 1, &path) == 0 ||
        path.empty())
        return 0;
    // The report is written while it is made: the node labels, the head and a run of node
    // blocks of some megabytes (write_mpf) are held at a time, never the whole text.
    const double nodes = model.nodes_a - 1.0;
    const double block = 200.0 + 7.0 * (40.0 + 22.0 * model.modes_a);
    const double bytes = 4096.0 + nodes * 400.0 + std::min(nodes * block, 64.0 * 1024 * 1024);
    if (!memory_fits(bytes)) {
        cannot_write(path, "not enough memory to hold the report");
        return 0;
    }
    try {
        double limit = 0.0;
        GetCtrlVal(model.res_pnl, RES_LIMIT, &limit);
        std::string sid_file;
        GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &sid_file);
        // The node labels are read in the main node list's rows, never copied.
        list_labels labels;
        GetListLabels(model.main_pnl, MAIN_NODE_LIST, &labels);
        std::string why;
        const progress_scope progress("SAVE");
        const auto report = [&](const report_sink& put) {
            if (!write_mpf(path, sid_file, limit, labels, model, put, progress.go_on()))
                throw progress_scope::cancelled{};
        };
        if (!write_report_file(path, report, &why)) {
            cannot_write(path, why);
            return 0;
        }
    } catch (const progress_scope::cancelled&) {
        return_free_memory();
        return 0; // CANCEL: the temporary file is gone, an old report stays as it was
    } catch (const std::bad_alloc&) {
        cannot_write(path, "not enough memory to hold the report");
        return 0;
    }
    return_free_memory(); // the runs of the report that its threads made
    note_dialog_folder(FILE_REPORT, path);
    MessagePopup("VELMORA", "Data file sucessfully written");
    return 0;
}
