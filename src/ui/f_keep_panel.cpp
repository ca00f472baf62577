// KeepPanel / RestorePanel: a panel's controls kept aside and put back, for a command that may
// still be cancelled after it emptied the panel. The rows of the list boxes and the plots of the
// graphs are moved, not copied; values, labels, dimming and visibility are copied.
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <utility>
#include <vector>

namespace {

// Holds one control's state while its panel is emptied. KeepPanel fills one such record per
// control, in panel order, and leaves the lists and graphs bare; RestorePanel matches records to
// controls by that same order, moves everything back and reports the differences to the backend. A
// keep serves one restore, and is freed by that restore, by the next KeepPanel on it, or by its
// destructor.
struct kept_ctrl {
    double dval;
    int ival;
    std::string sval, label;
    int dimmed, visible;
    list_rows rows;
    int current;
    bool filtered;
    std::vector<int> shown;
    std::vector<plot_rec> plots;
};

} // namespace

// The panel number lets RestorePanel refuse a keep taken from another panel.
struct panel_keep::kept {
    int panel = 0;
    std::vector<kept_ctrl> ctrls;
};

panel_keep::panel_keep() = default;
// Dropping a keep without restoring it discards the kept rows and plots; the panel stays emptied.
panel_keep::~panel_keep() {
    delete kept_;
}

int KeepPanel(int panel, panel_keep* keep) {
    ui_panel* p = ui_panel_of(panel);
    if (!p || !keep)
        return ui_bad_call("KeepPanel", panel, 0, p ? "no keep" : "not a loaded panel",
                           p ? UI_ERR_TYPE : UI_ERR_PANEL);
    // Contents kept earlier and not restored are lost here, but only once the arguments have
    // passed the check.
    delete keep->kept_;
    keep->kept_ = new panel_keep::kept;
    keep->kept_->panel = panel;
    std::vector<kept_ctrl>& out = keep->kept_->ctrls;
    out.reserve(p->ctrls.size());
    for (ui_ctrl& c : p->ctrls) {
        out.push_back({c.dval, c.ival, c.sval, c.label, c.dimmed, c.visible, std::move(c.rows),
                       c.current, c.filtered, std::move(c.shown), std::move(c.plots)});
        // Asked of the record, because c.rows and c.plots have just been moved from.
        const bool had_rows = !out.back().rows.empty(), had_plots = !out.back().plots.empty();
        // A moved-from container is valid but its content is unspecified, so emptiness is made
        // certain.
        c.rows.clear();
        c.shown.clear();
        c.plots.clear();
        c.filtered = false;
        // Controls that had neither rows nor a current row send no row notice.
        if (had_rows || c.current != -1) {
            c.current = -1;
            ui_backend_now().ctrl_changed(*p, c, CH_ROWS);
        }
        if (had_plots)
            ui_backend_now().ctrl_changed(*p, c, CH_PLOTS);
    }
    return 0;
}

int RestorePanel(int panel, panel_keep* keep) {
    ui_panel* p = ui_panel_of(panel);
    if (!p || !keep || !keep->kept_ || keep->kept_->panel != panel ||
        keep->kept_->ctrls.size() != p->ctrls.size())
        return ui_bad_call("RestorePanel", panel, 0, p ? "not kept from this panel" : "not a loaded panel",
                           p ? UI_ERR_TYPE : UI_ERR_PANEL);
    std::vector<kept_ctrl>& in = keep->kept_->ctrls;
    ui_backend& b = ui_backend_now();
    for (size_t k = 0; k < in.size(); k++) {
        ui_ctrl& c = p->ctrls[k];
        kept_ctrl& o = in[k];
        // All differences must be taken before the assignments below, which overwrite c and move
        // out of o.
        const bool value = c.dval != o.dval || c.ival != o.ival || c.sval != o.sval;
        const bool label = c.label != o.label, dimmed = c.dimmed != o.dimmed,
                   visible = c.visible != o.visible;
        // Rows are not compared one by one: if either side has any, they count as changed. Plots
        // are treated the same way.
        const bool rows = !c.rows.empty() || !o.rows.empty() || c.filtered != o.filtered;
        const bool current = c.current != o.current;
        const bool plots = !c.plots.empty() || !o.plots.empty();
        c.dval = o.dval;
        c.ival = o.ival;
        c.sval = std::move(o.sval);
        c.label = std::move(o.label);
        c.dimmed = o.dimmed;
        c.visible = o.visible;
        c.rows = std::move(o.rows);
        c.current = o.current;
        c.filtered = o.filtered;
        c.shown = std::move(o.shown);
        c.plots = std::move(o.plots);
        // New plots must not repeat a restored handle: with next_plot at 5 and a restored handle
        // 7, it becomes 8.
        for (const plot_rec& r : c.plots)
            if (r.handle >= c.next_plot)
                c.next_plot = r.handle + 1;
        // Rows are announced before the current row, so the backend has the new rows when it is
        // told which one is current.
        if (rows)
            b.ctrl_changed(*p, c, CH_ROWS);
        if (rows || current)
            b.ctrl_changed(*p, c, CH_CURRENT);
        // A list's value is its current row, already announced above.
        if (value && c.def->kind != KIND_LIST && c.def->kind != KIND_GRAPH)
            b.ctrl_changed(*p, c, CH_VALUE);
        if (label)
            b.ctrl_changed(*p, c, CH_LABEL);
        if (dimmed)
            b.ctrl_changed(*p, c, CH_DIMMED);
        if (visible)
            b.ctrl_changed(*p, c, CH_VISIBLE);
        if (plots)
            b.ctrl_changed(*p, c, CH_PLOTS);
    }
    // The null pointer makes a second RestorePanel fail its check and keeps the destructor from
    // freeing the same record twice.
    delete keep->kept_;
    keep->kept_ = nullptr;
    return 0;
}
