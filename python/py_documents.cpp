// The documents of a result: the JSON results document and the CSV mode table exactly as
// velmora-report writes them, the ranking of its modes and its load case, all from the export
// routines on the result's own copy of the solution.
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "py_body.h"

#include <cmath>

results_info py_result::info(double limit) const {
    results_info i;
    i.sid_file = body->file;
    i.limit = limit;
    i.node_names = body->names;
    i.mode_labels = body->mode_labels;
    return i;
}

py::array py_result::percent() const {
    core_access in_core;
    lend l(*this);
    const std::vector<mode_result> modes = mode_results(*base);
    py::array_t<double> a = new_array({static_cast<py::ssize_t>(modes.size())});
    for (size_t i = 0; i < modes.size(); i++)
        a.mutable_data()[i] = modes[i].percent;
    return freeze(a);
}

py::list py_result::rank() const {
    core_access in_core;
    lend l(*this);
    py::list out;
    for (const mode_result& r : mode_results(*base))
        out.append(r.rank > 0 ? py::object(py::int_(r.rank)) : py::object(py::none()));
    return out;
}

py::str py_result::to_json(double limit) const {
    if (!std::isfinite(limit) || limit < 0.0 || limit > 100.0)
        throw py::value_error("limit must be a number from 0 to 100");
    std::vector<std::string> pieces;
    {
        core_call in_core;
        lend l(*this);
        write_results_json(info(limit), *base, &pieces);
    }
    std::string text;
    for (const std::string& p : pieces)
        text += p;
    return to_py_str(text);
}

py::str py_result::to_csv() const {
    std::string text;
    {
        core_call in_core;
        lend l(*this);
        text = write_modes_csv(mode_results(*base), body->mode_labels);
    }
    return to_py_str(text);
}

py::object py_result::case_dict() const {
    py::object json = py::module_::import("json");
    std::string text;
    {
        core_access in_core;
        lend l(*this);
        text = format_load_case(base->sol_case, body->names);
    }
    return json.attr("loads")(to_py_str(text));
}
