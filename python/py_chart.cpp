// Chart files from Python: the result's solution lent to its body's session, its truncation curve
// computed as the batch command computes it for --plot, and the chart drawn by the same plug-in.
// The plug-in is looked for beside the program first (as the batch command does), then beside
// this module's own file (a build folder), in its installed folder relative to it, and in the
// folder that pip installs beside the module.
#include "chart/chart.h"
#include "py_body.h"
#include "results/results.h"
#include "study/study.h"

#include <cmath>
#include <dlfcn.h>

#ifndef VELMORA_PY_PLUGIN_RELDIR
#define VELMORA_PY_PLUGIN_RELDIR "../../velmora/plugins"
#endif

void find_chart_plugin_folders() {
    Dl_info where{};
    if (!dladdr(reinterpret_cast<void*>(&find_chart_plugin_folders), &where) || !where.dli_fname)
        return;
    std::string file = where.dli_fname;
    size_t slash = file.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : file.substr(0, slash);
    add_plot_plugin_folder(dir + "/..");                        // <build>/python
    add_plot_plugin_folder(dir + "/" VELMORA_PY_PLUGIN_RELDIR); // installed
    add_plot_plugin_folder(dir + "/velmora_plugins");           // installed by pip
}

[[noreturn]] static void raise_builtin(const char* type, const std::string& text) {
    py::object exc = py::module_::import("builtins").attr(type)(to_py_str(text));
    PyErr_SetObject(exc.get_type().ptr(), exc.ptr());
    throw py::error_already_set();
}

void py_body::write_chart(
    const py_result& r, const py::object& path_arg, double tolerance, bool by_rank, int w, int h) {
    if (!std::isfinite(tolerance) || tolerance < 0.0 || tolerance > 100.0)
        throw py::value_error("tolerance must be a number from 0 to 100 (percent)");
    if (w < 1 || w > 20000 || h < 1 || h > 20000)
        throw py::value_error("a chart is from 1 to 20000 pixels wide and high");
    const std::string path = path_bytes(path_arg);
    if (chart_format(path).empty())
        throw py::value_error("a chart file must end in .svg, .png or .pdf");
    std::string error;
    enum { WRITTEN, NO_PLUGIN, NO_CURVE, NOT_WRITTEN } outcome = WRITTEN;
    {
        core_call in_core;
        if (!load_plot_plugin(&error)) {
            outcome = NO_PLUGIN;
        } else {
            scope in_body(*this);
            case_result c;
            if (!study_build_tmarker()) {
                outcome = NO_CURVE;
            } else {
                model.v_sol = r.solution();
                model.sol_case = r.solution_case();
                if (!study_solution(tolerance, &c, nullptr)) {
                    outcome = NO_CURVE;
                } else {
                    chart_options o = curve_chart_options(c.curve, tolerance);
                    o.by_rank = by_rank;
                    o.title = info_->file + ": participation of the modes";
                    if (!write_chart_file(path, results_chart(model, info_->mode_labels, o), w, h,
                                          &error))
                        outcome = NOT_WRITTEN;
                }
            }
            free_sol();
        }
    }
    if (outcome == NO_PLUGIN)
        raise_builtin("RuntimeError", error);
    if (outcome == NO_CURVE)
        raise_with_messages(velmora_errors().solve_error, {"Cannot allocate space for arrays"});
    if (outcome == NOT_WRITTEN)
        raise_builtin("OSError", path + ": " + error);
}
