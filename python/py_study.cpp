// Body.study: the cases are checked as a whole, applied one by one through the load-case routine
// and taken into one study, which solves them (one elimination per set of holds) with their
// truncation curves, exactly as velmora-report runs a file of several cases.
#include "py_study.h"

#include "export/export.h"
#include "loadcase/loadcase.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cmath>
#include <limits>

// Searches in the order of the cases and returns the first match. The index fits applied, results,
// messages and solutions as well, since study() fills them all in that same order.
size_t py_study::index_of(const std::string& name) const {
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == name)
            return i;
    throw py::key_error("no case is named \"" + name + "\"");
}

// Everything is gathered in a new study object that is returned only when each step succeeded, so
// a refused case or a lack of memory leaves the caller with an exception and no partial study. All
// cases are parsed before the first is applied, then each is applied and added, and one study_run
// solves them together.
std::shared_ptr<py_study> py_body::study(const py::object& cases, double tolerance) {
    // Finiteness is tested separately because a NaN makes both range comparisons false and would
    // otherwise pass.
    if (!std::isfinite(tolerance) || tolerance < 0.0 || tolerance > 100.0)
        throw py::value_error("tolerance must be a number from 0 to 100 (percent)");
    const std::string text = case_json(cases, true); // Python code runs here, outside the session
    auto st = std::make_shared<py_study>();
    st->body = info_;
    st->tolerance = tolerance;
    std::vector<std::string> errors;
    // Failures inside the block are recorded here and turned into Python exceptions only after
    // core_call and the body's scope have ended.
    enum { DONE, CASE_REFUSED, NO_SPACE } outcome = DONE;
    {
        // The order of these two matters: the scope is destroyed first, so the body's session is
        // left while core_call is still in force.
        core_call in_core;
        scope in_body(*this);
        headless_clear_popups();
        std::vector<named_case> list;
        std::string error;
        study_state s;
        if (!parse_load_cases(text, &list, &error)) {
            outcome = CASE_REFUSED;
            errors.push_back(error);
        } else if (list.empty() || list[0].name.empty()) {
            outcome = CASE_REFUSED;
            errors.push_back("a study needs named cases, {\"cases\": [{\"name\": ...}, ...]}; "
                             "Body.solve solves a single case");
        } else if (!study_build_tmarker() || !study_begin(&s)) {
            outcome = NO_SPACE;
        } else {
            for (const named_case& c : list) {
                // study_add_case receives no load case, only the name, so it must follow the
                // apply_load_case of its own case. current_load_case is likewise read back before
                // the next round applies another one.
                apply_load_case(c.lc);
                st->applied.push_back(current_load_case());
                st->names.push_back(c.name);
                if (!study_add_case(&s, c.name)) {
                    // The names and applied cases stored so far go away with the study object,
                    // because NO_SPACE raises below.
                    outcome = NO_SPACE;
                    break;
                }
            }
            if (outcome == DONE) {
                // Runs once after all cases are added. Its results are matched to names and
                // applied purely by index.
                study_run(s, tolerance, &st->results);
                for (size_t i = 0; i < st->results.size(); i++) {
                    // Emptied for each case, so that the texts collected after study_tell belong
                    // to this case alone.
                    headless_clear_popups();
                    study_tell(st->names[i], st->results[i]);
                    // An empty title asks popup_texts for the pop-ups of every title except
                    // "VELMORA".
                    st->messages.push_back(popup_texts(""));
                }
                st->selection = study_selection(st->results);
                // The results share ownership of these tables, so a Result kept by Python still
                // has them after the Body object is gone.
                const std::shared_ptr<model_state>& base = tables_;
                for (size_t i = 0; i < st->results.size(); i++) {
                    std::shared_ptr<py_result> r;
                    // Only a solved case gets a Result. A trivial or unsolved one stores a null
                    // pointer, which keeps solutions aligned with results by index.
                    if (st->results[i].status == CASE_SOLVED) {
                        r = std::make_shared<py_result>();
                        r->body = info_;
                        r->base = base;
                        r->set_solution(st->results[i].v_sol, st->applied[i]);
                    }
                    st->solutions.push_back(r);
                }
            }
        }
        // Reached on each outcome, including the refused ones, and still inside the body's scope.
        free_sol();
        headless_clear_popups();
    }
    if (outcome == CASE_REFUSED)
        raise_with_messages(velmora_errors().case_error, errors);
    if (outcome == NO_SPACE)
        raise_with_messages(velmora_errors().solve_error, {"Cannot allocate space for arrays"});
    return st;
}

// Fills the JSON and CSV texts from the stored results without solving again. The study itself
// stays unchanged: what the document routines read from the model state is set up in a temporary
// session.
void py_study::documents(double limit, std::string* json, std::string* csv) const {
    if (!std::isfinite(limit) || limit < 0.0 || limit > 100.0)
        throw py::value_error("limit must be a number from 0 to 100");
    core_call in_core;
    // The document routines read the solutions from the model state: a scratch session with
    // the body's counts and mass holds them for the time of the call.
    session scratch;
    scratch.model.nodes_a = body->nodes + 1;
    scratch.model.modes_a = body->modes;
    scratch.model.body_mass = body->mass;
    // One solved case is enough, as the matrix belongs to the body and not to the load case, so
    // the loop stops at the first. If no case was solved, m_ke stays as the new session has it.
    for (const std::shared_ptr<py_result>& s : solutions)
        if (s && s->base) { // Ke, for the modes' shares of the strain energy
            scratch.model.m_ke = s->base->m_ke;
            break;
        }
    results_info info;
    info.sid_file = body->file;
    info.limit = limit;
    // A bare pointer into the body, valid throughout the call because the study holds the body by
    // shared_ptr.
    info.node_names_in_place = &body->names; // read where the body keeps them, not copied
    info.mode_labels = body->mode_labels;
    // Made current only after the scratch model is filled, and declared after scratch, so it is
    // undone before that session is destroyed.
    session_scope scope(&scratch);
    study_documents(info, tolerance, names, applied, results, json, csv);
}

py::str py_study_case::name() const {
    return to_py_str(study->names[i]);
}

const char* py_study_case::status() const {
    switch (r().status) {
        case CASE_SOLVED:
            return "solved";
        case CASE_TRIVIAL:
            return "trivial";
        default:
            return "not solved";
    }
}

// The null pointer stored for a trivial or unsolved case appears in Python as None.
py::object py_study_case::result() const {
    const std::shared_ptr<py_result>& r = study->solutions[i];
    return r ? py::cast(r) : py::none();
}

py::list py_study_case::truncation() const {
    py::list out;
    for (const truncation_point& p : r().curve) {
        py::dict d;
        d["k"] = p.k;
        d["modes"] = to_py_ints(p.modes);
        // Both branches are wrapped as py::object because the conditional operator needs one
        // common type. A point without an error gives None here, while errors() gives NaN.
        d["error"] = p.has_error ? py::object(py::float_(p.error)) : py::object(py::none());
        out.append(d);
    }
    return out;
}

// The same errors as in truncation(), as a read-only array with one element per point of the
// curve. Elements count from 0, so the notebook view reads errors[keep - 1]: for keep = 3 that is
// element 2.
py::array py_study_case::errors() const {
    const std::vector<truncation_point>& c = r().curve;
    py::array_t<double> a = new_array({static_cast<py::ssize_t>(c.size())});
    // An array of doubles cannot hold None, so NaN marks a point without an error.
    for (size_t k = 0; k < c.size(); k++)
        a.mutable_data()[k] =
            c[k].has_error ? c[k].error : std::numeric_limits<double>::quiet_NaN();
    return freeze(a);
}

int py_study_case::keep() const {
    return r().keep;
}

py::list py_study_case::keep_modes() const {
    return to_py_ints(r().keep_modes);
}
