// load_path: loads the SID file at `path` as the load command does once a file was chosen.
// Resets the view, the selection, the animation flag, the reference-frame motion, the inertia
// tensor and the first mass moment; releases the previous model and solution; empties and dims
// the main panel and clears the structure graph, so that nothing of the previous model stays
// drawn; reads the file, showing its progress under "LOAD". The previous model, its solution and
// the main panel are kept aside while the file is read: a read that the user cancels puts them
// back as they were (the animation stays ended), and only a read that ends (read or failed)
// releases them. On success shows the file name, fits the scale, shows fixed view 1
// (centred; where fit_first_view is on, as in the desktop program, zoomed and centred so that the
// whole body shows), makes the model's controls usable and notes the file as the model loaded now
// and the most recent one (recent_models). A failed read stops with the panel dimmed (the reader
// has shown its message); a file that is not there any more leaves the recent models. Returns 1
// when the model was loaded, else 0.
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "model/model.h"
#include "recent/recent.h"
#include "sid/sid.h"
#include "ui/ui.h"
#include "view/view.h"

#include <new>
#include <utility>

// The file's name: the path behind its last separator, "/" or "\\" (the whole path if none).
static std::string file_name_of(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

static bool fitting_first_view = false;

void fit_first_view(bool on) {
    fitting_first_view = on;
}

int load_path(const std::string& path) {
    try {
        // What the read replaces, kept until it is known whether it was cancelled.
        panel_keep panel;
        KeepPanel(model.main_pnl, &panel);
        model_state previous = std::move(model); // free_memory and free_sol below clear what
        model.case_file = previous.case_file;     // the move left in the model
        model.trans_x = 0;
        model.trans_y = 0;
        model.selected_node = 0;
        model.mode_flag = 0; // ends a running animation
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                model.m_rot[i][j] = i == j ? 1.0 : 0.0;
        model.alpha = 0.0;
        model.beta = 0.0;
        model.gamma = 0.0;
        model.zoom_bas = 1.0;
        model.f_zoom = 1.0;

        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                model.m_inertia[i][j] = 0.0;
        for (int i = 0; i < 3; i++)
            model.m_dcm[i] = 0.0;
        for (int i = 0; i < 12; i++)
            model.v_acc[i] = 0.0;

        free_memory();
        free_sol();
        model.sid_path.clear();
        model.case_kept.clear();
        dim_res_ctrls(2);
        DeleteGraphPlot(model.main_pnl, MAIN_GRAPH, -1, 1);

        int read = 0;
        {
            // The rows come one by one while the progress lets events through: the lists show
            // them when the read ends, not after each report.
            struct held_lists {
                held_lists() {
                    HoldListRows(model.main_pnl, MAIN_NODE_LIST, 1);
                    HoldListRows(model.main_pnl, MAIN_MODE_LIST, 1);
                }
                ~held_lists() {
                    HoldListRows(model.main_pnl, MAIN_NODE_LIST, 0);
                    HoldListRows(model.main_pnl, MAIN_MODE_LIST, 0);
                }
            } held;
            progress_scope progress("LOAD");
            read = read_sid(path.c_str(), progress.go_on());
        }
        if (read < 0) { // cancelled: the previous model and panel as they were
            free_memory();
            free_sol();
            model = std::move(previous);
            model.mode_flag = 0;
            RestorePanel(model.main_pnl, &panel);
            return 0;
        }
        if (read == 0) {
            forget_model_if_gone(path); // a recent model that has gone: no longer offered
            return 0;
        }
        SetCtrlVal(model.main_pnl, MAIN_SID_FILE, file_name_of(path));
        center_zoom(1);
        // Committing MAIN_VIEW with its label at "VIEW 4" shows fixed view 1.
        set_angle(model.main_pnl, MAIN_VIEW, EVENT_COMMIT, nullptr, 0, 0);
        if (fitting_first_view)
            fit_whole_view(); // the whole body in view 1, not only in the unturned drawing
        dim_res_ctrls(1);
        note_model_file(path);
        note_case_kept();
        return 1;
    } catch (const std::bad_alloc&) {
        MessagePopup("VELMORA: ERROR", "Cannot allocate space for arrays");
    }
    return 0;
}
