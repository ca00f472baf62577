// The documents of a result: the JSON results document and the CSV mode table exactly as
// velmora-report writes them, the ranking of its modes and its load case, all from the export
// routines on the result's own copy of the solution.
#include "export/export.h"
#include "loadcase/loadcase.h"
#include "py_body.h"
#include "results/results.h"
#include "session/session.h"

#include <cmath>

results_info py_result::info(double limit) const {
    results_info i;
    i.sid_file = body->file;
    i.limit = limit;
    i.node_names_in_place = &body->names; // read where the body keeps them, not copied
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

// The document as a str, or written to a file while it is made (a piece of about a megabyte
// held at a time, never the whole text) when a path is given.
py::object py_result::to_json(const py::object& path, const py::object& limit_arg) const {
    std::string file;
    double limit = 0.0;
    const bool to_file = json_target(path, limit_arg, &file, &limit);
    if (!std::isfinite(limit) || limit < 0.0 || limit > 100.0)
        throw py::value_error("limit must be a number from 0 to 100");
    if (to_file) {
        write_text_file(file, [&](const std::function<void(const std::string&)>& put) {
            lend l(*this);
            write_results_json(info(limit), *base, [&put](std::string&& piece) { put(piece); });
        });
        return py::none();
    }
    std::vector<std::string> pieces;
    {
        core_call in_core;
        lend l(*this);
        write_results_json(info(limit), *base, &pieces);
    }
    std::string text;
    for (std::string& p : pieces) {
        text += p;
        std::string().swap(p);
    }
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

void py_result::write_report(const py::object& path_arg, double limit) const {
    if (!std::isfinite(limit) || limit < 0.0 || limit > 100.0)
        throw py::value_error("limit must be a number from 0 to 100");
    const std::string path = path_bytes(path_arg);
    std::string why;
    bool written = false;
    {
        core_call in_core;
        lend l(*this);
        // The report routine reads a model state with the load case's tables: a scratch
        // session holds the solution's base (moved in and back) with the tables of its case.
        session scratch;
        std::swap(scratch.model, *base);
        struct give_back {
            session& s;
            model_state& base;
            ~give_back() {
                std::swap(s.model, base);
            }
        } back{scratch, *base};
        model_state& m = scratch.model;
        m.memory_flag = 1; // the model's own file is refused as an output
        m.sid_path = body->sid_path;
        motion_products(m.sol_case.motion, m.v_acc);
        node_rows_c constr;
        node_rows_d force;
        constr.reset(m.nodes_a);
        force.reset(m.nodes_a);
        for (const case_node_entry& e : m.sol_case.nodes)
            for (int d = 0; d < 6; d++) {
                constr[e.node][d] = e.hold[d] == 1;
                force[e.node][d] = e.load[d];
            }
        m.v_constr.swap(constr);
        m.v_force.swap(force);
        {
            session_scope scope(&scratch);
            const auto report = [&](const report_sink& put) {
                write_mpf(path, body->file, limit, body->node_labels, model, put);
            };
            written = write_report_file(path, report, &why);
        }
        m.v_constr.swap(constr);
        m.v_force.swap(force);
        m.memory_flag = 0;
    }
    if (!written) {
        py::object exc = py::module_::import("builtins")
                             .attr("OSError")(to_py_str("Cannot write data file " + path + "\n" + why));
        PyErr_SetObject(exc.get_type().ptr(), exc.ptr());
        throw py::error_already_set();
    }
}
