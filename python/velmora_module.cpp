// The Python module `velmora`: reads a flexible body from an SID file and solves load cases on
// it with the very routines of the GUI and of velmora-report, on the headless backend. Every
// Body has a session of its own (model state and panels), made current around each call, so
// several bodies can be open at once. Calls that compute release the GIL and hold the module's
// lock instead, so other Python threads run meanwhile and VELMORA's calls never overlap.
#include "py_body.h"
#include "py_study.h"
#include "study/study.h"
#include "ui/headless/headless.h"

namespace {

// Where a body came from, for pickling: (path bytes, size, modification time in ns at reading).
py::tuple model_source(const body_info& b) {
    // The path leaves as bytes because a file name need not be UTF-8: to_py_str would turn an
    // invalid byte into U+FFFD, and the path would no longer name the file. Size and time are the
    // values kept in body_info, not looked up again here, so they describe the file as it was when
    // the body was read. The `_source` methods of Result, Study and Body all hand out this tuple,
    // so its order must stay the same for all three.
    return py::make_tuple(py::bytes(b.sid_path), b.file_size, b.file_mtime_ns);
}

// A raw string, so line breaks and double quotes reach help(velmora) as typed and need no escapes.
// It ends at the first closing parenthesis that is directly followed by a double quote, so the
// text itself must not contain that pair. The same holds for the class and method texts below that
// are written this way.
const char module_doc[] = R"(VELMORA for Python: flexible bodies, load cases and mode participation.

    import velmora
    body = velmora.read("examples/lattice_boom.SID_FEM")
    res = body.solve("examples/lattice_boom_case.json")   # or a dict in the same format
    print(res.q, res.percent, res.rank)

Every number comes from the routines of the VELMORA program itself (the reader, the solver,
the ranking and the results documents), so it is the same to the bit as what the GUI and
velmora-report give. Arrays are numpy float64 copies owned by their object and read-only;
``numpy.array(a)`` gives a writable copy. Text from the model file (node names, mode labels)
that is not valid UTF-8 has its invalid bytes replaced by U+FFFD.
)";

} // namespace

// Runs when Python first imports the module, and its order matters: the backend is set before
// anything can show a panel or popup, the prelude creates the exception types before they are
// fetched into velmora_errors(), the classes are bound next, and the postlude, which builds on
// them, comes last. An exception that escapes from here makes the import fail with ImportError.
// Each class is bound before the methods that return it, because pybind11 writes a method's
// signature when it is bound and would show a type it does not know yet under its C++ name.
PYBIND11_MODULE(velmora, m) {
    ui_set_backend(headless_backend());
    // Popups are not to be printed, because their texts reach the Python caller another way:
    // popup_texts collects the recorded ones, for the `messages` of an exception or for a
    // `warnings` list.
    headless_print_popups(PRINT_NONE);
    // No panel is shown, so opening the results panel computes no truncation curve (its MODES
    // TO KEEP and chart), as in velmora-report: Result.plot and Study make their own.
    res_keep_on_open(false);
    find_chart_plugin_folders();

    m.doc() = module_doc;
    m.attr("__version__") = VELMORA_VERSION;

    // Must run before the lookups below: the names they fetch are defined by this Python code, and
    // a missing one raises AttributeError, which ends the import.
    run_prelude(m);
    // A reference to the one shared set, so the assignments below fill what the rest of the module
    // raises from. Until then its members are null objects, so nothing that may raise one of these
    // types can be called earlier.
    py_errors& e = velmora_errors();
    // Assigning the attribute to a py::object looks it up now and keeps a strong reference. A
    // script that later rebinds velmora.Error therefore does not change which type the C++ side
    // raises; the same goes for the other members.
    e.error = m.attr("Error");
    e.sid_error = m.attr("SidError");
    e.case_error = m.attr("CaseError");
    e.solve_error = m.attr("SolveError");
    // This and the next are callables that build an exception, not types to raise with
    // raise_with_messages. This one serves failures that have an errno: its result is both a
    // SidError and an OSError, so a script may catch either. The next one serves failures that
    // have only the reader's messages.
    e.sid_os_error = m.attr("_sid_os_error");
    e.sid_error_of = m.attr("_sid_error");

    // No constructor is bound, so a Result comes from C++ calls such as Body.solve or
    // StudyCase.result. The shared_ptr holder lets C++ code and Python own the same object;
    // dynamic_attr gives each instance a __dict__, so Python code can attach attributes to it. The
    // properties run their getter at each read. The underscored methods are not for scripts: they
    // give the module's Python part the mode labels, the file name and what pickling needs.
    // to_json takes `limit` as an object with default None because json_target must tell a limit
    // that was given from one that was not.
    py::class_<py_result, std::shared_ptr<py_result>>(m, "Result", py::dynamic_attr(),
                                                      R"(One solution of a load case on a body.

Made by Body.solve(); it keeps copies of the load case and the solution it was computed from,
so it stays valid whatever the body solves afterwards.)")
        .def_property_readonly("q", &py_result::q,
                               "The weighing coefficients: one per mode, mode 1 first (float64, "
                               "read-only).")
        .def_property_readonly("frame", &py_result::frame,
                               "The reference-frame coordinates X, Y, Z, ALPHA, BETA, GAMMA of "
                               "the solution (float64, 6, read-only).")
        .def_property_readonly("displacement", &py_result::displacement,
                               "The elastic deflection of every node in the body frame (nodes x "
                               "6: TX, TY, TZ, RX, RY, RZ), the sum over the modes of mode shape "
                               "times q, as the results document gives it.")
        .def_property_readonly("percent", &py_result::percent,
                               "Each mode's participation in percent, 100 * |q| / sum of all "
                               "|q| (float64, read-only), as the results document gives it.")
        .def_property_readonly("rank", &py_result::rank,
                               "Each mode's dense rank by |q|, largest first (equal |q| share a "
                               "rank); None for a q of 0. A list, mode 1 first.")
        .def_property_readonly("case", &py_result::case_dict,
                               "The load case the solution was computed with, as a dict in the "
                               "load-case file format (as SAVE CASE writes it).")
        .def("to_json", &py_result::to_json, py::arg("path") = py::none(),
             py::arg("limit") = py::none(),
             "The JSON results document, exactly as velmora-report --json writes it for the "
             "same model, case and limit (-l, percent, 0 to 100): a str, or with a path (str, "
             "bytes or os.PathLike) written to that file while it is made, returning None. A "
             "number in place of the path is the limit, as in to_json(limit).")
        .def("to_csv", &py_result::to_csv,
             "The CSV mode table, exactly as velmora-report --csv writes it.")
        .def("write_report", &py_result::write_report, py::arg("path"), py::arg("limit") = 0.0,
             "Writes the MPF report to `path` (str, bytes or os.PathLike), byte for byte what "
             "the results panel's save and velmora-report -l LIMIT write for the same model, "
             "case, limit (percent, 0 to 100) and path. An existing file is replaced only once "
             "the whole report is written; raises OSError when it cannot be.")
        .def("node_percent", &py_result::node_percent, py::arg("k"),
             "Participation of every mode at node k (0-based, file order) in percent: a new 6 x "
             "modes array, one row per degree of freedom TX..RZ, 100 * |q_i * shape_i| / sum; "
             "a row is 0 where the node does not move in that degree of freedom.")
        .def_property_readonly("reactions", &py_result::reactions,
                               "The support reactions: one (node name, dof, value) per held "
                               "degree of freedom, by ascending node and TX..RZ (the Lagrange "
                               "multipliers in their order).")
        .def_property_readonly(
            "warnings", [](const py_result& r) { return to_py_list(r.warnings); },
            "Texts of the warnings the computation showed (very small pivots).")
        .def("_labels", [](const py_result& r) { return to_py_list(r.body->mode_labels); })
        .def("_state", &py_result::state)
        .def("_source", [](const py_result& r) { return model_source(*r.body); })
        .def("_file", [](const py_result& r) { return to_py_str(r.body->file); })
        .def("__repr__", [](const py_result& r) {
            // Asks for the two counts instead of building the arrays, so printing a result stays
            // cheap. A reaction is counted per held degree of freedom, not per node: one node held
            // in all six gives "6 reactions".
            return "<velmora.Result of " + r.body->file + ": " + std::to_string(r.modes()) +
                   " modes, " + std::to_string(r.reaction_count()) + " reactions>";
        });

    // A light handle: the shared study and an index i into its parallel vectors (names, messages,
    // results). It holds a share of the study, so a case stays usable after the script drops the
    // Study. The getters shown here use i without a range check, so a handle may only be made with
    // an index below names.size(), as `cases` does. `keep` follows the tolerance: with errors of
    // 3, 1.4 and 0.6 percent for k = 1, 2, 3 and a tolerance of 1 percent it is 3, and 0 would
    // mean that no k is good enough.
    py::class_<py_study_case>(m, "StudyCase", R"(One load case of a Study.)")
        .def_property_readonly("name", &py_study_case::name, "The case's name in the file.")
        .def_property_readonly("status", &py_study_case::status,
                               "'solved', 'not solved' (a singular system, or a solution that is "
                               "not finite) or 'trivial' (all "
                               "weighing coefficients zero).")
        .def_property_readonly("result", &py_study_case::result,
                               "The case's full solution as a Result (None unless solved).")
        .def_property_readonly("truncation", &py_study_case::truncation,
                               "The truncation curve: for k = 1 .. modes a dict {'k', 'modes': "
                               "S_k (the k modes of largest |q|), 'error': e_k, the relative "
                               "error of the elastic deflection with only S_k kept (None when "
                               "that system cannot be solved or the full deflection is 0)}.")
        .def_property_readonly("errors", &py_study_case::errors,
                               "e_k for k = 1 .. modes as a float64 array, NaN where the curve "
                               "holds None (read-only).")
        .def_property_readonly(
            "messages", [](const py_study_case& c) { return to_py_list(c.study->messages[c.i]); },
            "The warnings and errors of this case, each prefixed by its name (and ', k=<k>' for "
            "a truncated system), as velmora-report shows them.")
        .def_property_readonly(
            "small_pivots",
            [](const py_study_case& c) { return static_cast<int>(c.r().small_steps.size()); },
            "How many very small pivots (below 1e-10) the case's full system met: each is a "
            "warning of ill-conditioning in velmora-report, prefixed by the case name.")
        .def_property_readonly("keep", &py_study_case::keep,
                               "k*: the smallest k whose e_k meets the study's tolerance, 0 "
                               "when none does.")
        .def_property_readonly("keep_modes", &py_study_case::keep_modes,
                               "S_{k*}: the modes this case keeps, ascending.")
        .def("__repr__", [](const py_study_case& c) {
            // A keep of 0 here means that no k met the tolerance, not that a case needs no modes.
            // Case names are limited to letters, digits, '_', '-' and '.', so the name is put in
            // without quotes.
            return "<velmora.StudyCase " + c.study->names[c.i] + ": " + c.status() + ", keep " +
                   std::to_string(c.keep()) + ">";
        });

    // The shared_ptr holder is required, not a matter of taste: `cases` and `__getitem__` receive
    // the study as a shared_ptr and copy it into every StudyCase, which pybind11 can only supply
    // when the class is held that way. The `__getitem__` bound here takes a case name, so an
    // integer index is refused with TypeError; use `cases` for access by position.
    py::class_<py_study, std::shared_ptr<py_study>>(m, "Study", py::dynamic_attr(), R"(A study of several load cases.

Made by Body.study(): every case solved (one elimination for all cases with the same held
degrees of freedom, each solution the same to the bit as solving it alone), its truncation
curve, the modes it keeps for the tolerance, and the union of those, the selection.)")
        .def_property_readonly(
            "tolerance", [](const py_study& s) { return s.tolerance; },
            "The tolerance in percent that k* meets.")
        .def_property_readonly(
            "names", [](const py_study& s) { return to_py_list(s.names); },
            "The case names, in the file's order.")
        .def_property_readonly(
            "cases",
            [](const std::shared_ptr<py_study>& s) {
                // The list and its StudyCase objects are made anew by each call of this getter.
                // Changing the list does not touch the study, and two reads give different objects
                // that refer to the same case.
                py::list l;
                // Runs over names, which has an entry for every case, including those that are
                // trivial or could not be solved. Positions in `cases` and in `names` therefore
                // agree.
                for (size_t i = 0; i < s->names.size(); i++)
                    l.append(py_study_case{s, i});
                return l;
            },
            "The cases as StudyCase objects, in the file's order.")
        .def(
            "__getitem__",
            [](const std::shared_ptr<py_study>& s, const std::string& name) {
                // The name is turned into its index once, here; the getters of the StudyCase then
                // work by index and search no more. Names are unique within a study, so the index
                // is unambiguous.
                return py_study_case{s, s->index_of(name)};
            },
            py::arg("name"), "The case of that name.")
        .def(
            "to_json",
            [](const py_study& s, const py::object& path, const py::object& limit_arg) {
                std::string file, json, csv;
                double limit = 0.0;
                // Sorts out the two ways of calling before any document is built. to_json(2.5)
                // gives false with limit 2.5, to_json("a.json", 2.5) gives true with file "a.json"
                // and limit 2.5, and to_json() gives false with limit 0.
                const bool to_file = json_target(path, limit_arg, &file, &limit);
                // One call makes both documents; the CSV text is dropped here, as the JSON text is
                // in to_csv. The whole JSON text is in memory before anything is written, unlike
                // Result.to_json, which writes its file while the text is made.
                s.documents(limit, &json, &csv);
                // Both returns are wrapped in py::object because a lambda without a declared
                // return type needs the same type at every return; a py::str in one branch and a
                // py::none in the other would not compile.
                if (!to_file)
                    return py::object(to_py_str(json));
                // The inner lambda runs with the GIL released, so it may touch only C++ data: it
                // captures the std::string and no Python object. Capturing by reference is enough,
                // because write_text_file uses it only during the call and json lives until this
                // function returns.
                write_text_file(file, [&json](const std::function<void(const std::string&)>& put) {
                    put(json);
                });
                return py::object(py::none());
            },
            py::arg("path") = py::none(), py::arg("limit") = py::none(),
            "The study document, exactly as velmora-report --json writes it for the same model, "
            "case file, tolerance and limit (-l, percent, 0 to 100): a str, or with a path "
            "written to that file, returning None. A number in place of the path is the limit.")
        .def(
            "to_csv",
            [](const py_study& s) {
                std::string json, csv;
                // The limit is fixed at 0 because to_csv offers none, while documents() needs one
                // for the JSON text that it makes in the same call and that is discarded here.
                s.documents(0.0, &json, &csv);
                return to_py_str(csv);
            },
            "The study table (case, mode, q, percent, rank, cumulative_percent, error_k), "
            "exactly as velmora-report --csv writes it for a study.")
        .def("__len__", [](const py_study& s) { return s.names.size(); })
        .def("_file", [](const py_study& s) { return to_py_str(s.body->file); })
        .def("_state", &py_study::state)
        .def("_source", [](const py_study& s) { return model_source(*s.body); })
        .def_property_readonly(
            "selection", [](const py_study& s) { return to_py_ints(s.selection); },
            "The modes to keep: the union of every case's keep_modes, ascending.")
        .def_property_readonly(
            "per_case",
            [](const py_study& s) {
                // Keyed by name, which works because names are unique: a repeated one would
                // overwrite the earlier entry and leave the dict shorter than len(study). Python
                // dicts keep insertion order, so the keys come in the file's order.
                py::dict d;
                // names bounds the loop but results is indexed too, so the study must hold one
                // result per name, also for a case without a solution.
                for (size_t i = 0; i < s.names.size(); i++)
                    d[to_py_str(s.names[i])] = to_py_ints(s.results[i].keep_modes);
                return d;
            },
            "Each case's keep_modes by case name.")
        .def("__repr__", [](const py_study& s) {
            // The mode count is the size of the union, not a sum over the cases: if one case keeps
            // modes 1 and 2 and another keeps 2 and 5, the selection is 1, 2, 5 and the text says
            // "2 cases, keep 3 modes".
            return "<velmora.Study of " + s.body->file + ": " + std::to_string(s.names.size()) +
                   " cases, keep " + std::to_string(s.selection.size()) + " modes>";
        });

    // Plain facts (names, counts, mass) are read from info() on a const body, while the tables go
    // through array(), which needs a non-const one. The string passed to array() selects the
    // table, and the compiler cannot check it, so a new table needs the same key here and in
    // array(). This class keeps pybind11's default holder, so C++ code cannot share ownership of a
    // Body; results and studies reach the model's facts through their own `body` member.
    // _restore_result, _restore_study and _write_chart serve the module's Python part.
    py::class_<py_body>(m, "Body", py::dynamic_attr(), R"(A flexible body read from an SID file (see velmora.read).

The tables hold the file's nodes only (the reference-frame origin, which the program adds as a
last node with zeros everywhere, is left out). Each body keeps its own model and panels, so
several can be open at once.)")
        .def_property_readonly(
            "file", [](const py_body& b) { return to_py_str(b.info().file); },
            "The model file's name, as the program shows it.")
        .def_property_readonly(
            "nodes", [](const py_body& b) { return b.info().nodes; },
            "The number of nodes (the file header's count).")
        .def_property_readonly(
            "modes", [](const py_body& b) { return b.info().modes; }, "The number of modes.")
        .def_property_readonly(
            "names", [](const py_body& b) { return to_py_list(b.info().names); },
            "The node names as the file gives them (at most 20 characters), in file order.")
        .def_property_readonly(
            "mode_labels", [](const py_body& b) { return to_py_list(b.info().mode_labels); },
            "The mode descriptions of the file (the mode list's text), mode 1 first.")
        .def_property_readonly(
            "mass", [](const py_body& b) { return b.info().mass; }, "The body's mass.")
        .def_property_readonly(
            "positions", [](py_body& b) { return b.array("positions"); },
            "Node positions in the body's reference frame (nodes x 3: x, y, z).")
        .def_property_readonly(
            "phi", [](py_body& b) { return b.array("phi"); },
            "Translational mode shapes (nodes x 3 x modes): phi[k, d, m] is the displacement in "
            "direction d of node k in mode m+1.")
        .def_property_readonly(
            "psi", [](py_body& b) { return b.array("psi"); },
            "Rotational mode shapes (nodes x 3 x modes), indexed as phi.")
        .def_property_readonly(
            "mdcm", [](py_body& b) { return b.array("mdcm"); }, "First mass moment mdCM (3).")
        .def_property_readonly(
            "J", [](py_body& b) { return b.array("J"); }, "Inertia tensor (3 x 3, symmetric).")
        .def_property_readonly(
            "Ct", [](py_body& b) { return b.array("Ct"); },
            "Translational coupling matrix (modes x 3).")
        .def_property_readonly(
            "Cr", [](py_body& b) { return b.array("Cr"); },
            "Rotational coupling matrix (modes x 3).")
        .def_property_readonly(
            "Oe", [](py_body& b) { return b.array("Oe"); }, "Centrifugal matrix (modes x 6).")
        .def_property_readonly(
            "Ke", [](py_body& b) { return b.array("Ke"); },
            "Modal stiffness matrix (modes x modes).")
        .def_property_readonly(
            "warnings", [](const py_body& b) { return to_py_list(b.warnings); },
            "Messages the reader showed while it went on reading (for example "
            "'Actual line has no equals symbol'); empty for a clean file.")
        .def("check", &py_body::check,
             "The model check as a dict: the \"velmora-check\" document that velmora-report "
             "--check --json writes (format, model, the checks with their status and findings, "
             "the frequency table, effective masses, MAC pairs).")
        .def_property_readonly("frequencies", &py_body::frequencies,
                               "The natural frequencies in Hz as the model check computes them "
                               "(from the eigenvalues of Ke, ascending; NaN for a negative "
                               "eigenvalue), float64, read-only.")
        .def("_source", [](const py_body& b) { return model_source(b.info()); })
        .def("_restore_result", &py_body::restore_result)
        .def("_restore_study", &py_body::restore_study)
        .def("_write_chart", &py_body::write_chart)
        .def("solve", &py_body::solve, py::arg("case"),
             R"(Solves a load case on the body and returns a Result.

`case` is a dict in the load-case file format ({"motion": {...}, "nodes": [...]}, as
SAVE CASE writes it) or the path of such a file. The case replaces whatever the body held
before. Raises CaseError when the case does not fit the body, SolveError when the system
cannot be solved or the solution is trivial (all weighing coefficients zero).)")
        .def("study", &py_body::study, py::arg("cases"), py::arg("tolerance") = 1.0,
             R"(Runs a study of several named load cases and returns a Study.

`cases` is a list of case dicts, each with a "name" (1 to 40 letters, digits, '_', '-', '.';
unique) beside "motion" and "nodes", or a dict {"cases": [...]}, or the path of such a file
(examples/lattice_boom_study.json). `tolerance` is the truncation error in percent that the
modes kept for each case may leave. Every case is checked before anything is computed;
CaseError names the case and the entry. Cases that cannot be solved or are trivial are
recorded in the Study, not raised.)")
        .def("write_reduced", &py_body::write_reduced, py::arg("path"),
             py::arg("modes") = "selection", py::arg("cases") = py::none(),
             py::arg("static_corrections") = false, py::arg("tolerance") = 1.0,
             R"(Writes the reduced body of this model as a new SID file at `path`.

`modes` is "selection" (the study's selection of `cases` at `tolerance`, in percent), a str of
mode numbers and ranges ("1,2,5", "1-4,7") or an iterable of mode numbers. With
`static_corrections` each case of `cases` adds the part of its static deflection that the kept
modes miss, so that the written body gives every case's static response of the full body.
`cases` are those of Body.study. Returns (the modes kept, the corrections' frequencies in Hz).
Raises ValueError when the body cannot be reduced (the block is named) and OSError when the file
cannot be written; the model's own file is never replaced.)")
        .def("__repr__", [](const py_body& b) {
            // The node count is the file's own, without the reference-frame origin that the
            // program adds as a last node: a file with 40 nodes shows 40 here, though the
            // program's model has 41.
            return "<velmora.Body " + b.info().file + ": " + std::to_string(b.info().nodes) +
                   " nodes, " + std::to_string(b.info().modes) + " modes>";
        });

    // The way to get a Body, since the class binds no constructor. It is a function of the module
    // and not a method, so py_body::read must stay static. Its errors come from the types fetched
    // into velmora_errors() above.
    m.def("read", &py_body::read, py::arg("path"),
          R"(Reads a flexible body from an SID file (.SID_FEM) and returns a Body.

`path` is a str, bytes or os.PathLike. Raises SidError with the reader's messages when the
file cannot be read completely.)");

    // Stays last: its Python code uses the classes by name and extends them, so they must all
    // exist in the module's namespace by now. Bind any new class or function that it relies on
    // above this line.
    run_postlude(m);
}
