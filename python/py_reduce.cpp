// Body.write_reduced: the reduced body of the model's file written as a new SID file, by the
// routine that velmora-report --write-body and SAVE BODY use: the modes to keep given or the
// selection of a study of `cases`, with one static correction per case when asked.
#include "body/body.h"
#include "files/files.h"
#include "py_body.h"
#include "py_study.h"
#include "reduce/reduce.h"

#include <cmath>

// Works in three stages: the arguments become a list of modes to keep, the study of the cases
// supplies the selection and the correction vectors, and the model file is then read anew and
// reduced. Returns the kept mode numbers, counted from 1, and the frequencies in Hz that follow
// from the plan. The study is finished before core_call is entered below, and failures inside that
// block are only noted there and raised after it.
py::tuple py_body::write_reduced(const py::object& path,
                                 const py::object& modes,
                                 const py::object& cases,
                                 bool corrections,
                                 double tolerance) {
    // Converted first, so that an unusable path raises before the cases are solved.
    const std::string out = path_bytes(path);
    std::string text;
    if (py::isinstance<py::str>(modes)) {
        text = modes.cast<std::string>();
    } else {
        // An iterable is turned into the same text a caller could have passed, [1, 2, 7] into
        // "1,2,7", so both forms go through parse_keep and its checks against the mode count.
        for (const py::handle item : py::iter(modes)) {
            // Python's bool is a subclass of int, so without the second test True would count as
            // mode 1.
            if (!py::isinstance<py::int_>(item) || py::isinstance<py::bool_>(item))
                throw py::type_error("modes must be \"selection\", a str such as \"1-4,7\" or an "
                                     "iterable of mode numbers");
            text += (text.empty() ? "" : ",") + std::to_string(item.cast<long long>());
        }
    }
    std::vector<int> keep;
    bool selection = false;
    std::string error;
    if (!parse_keep(text, info_->modes, &keep, &selection, &error))
        throw py::value_error(error);
    // Checked before any solving. The selection is named first when both options lack their cases.
    if ((selection || corrections) && cases.is_none())
        throw py::value_error(selection ? "modes=\"selection\" needs the cases of a study"
                                        : "static_corrections needs the cases of a study");
    std::vector<std::vector<double>> q;
    // Cases that are given are studied even when neither the selection nor corrections need them,
    // so an invalid case or tolerance raises in that situation too.
    if (!cases.is_none()) {
        const std::shared_ptr<py_study> st = study(cases, tolerance);
        if (selection)
            keep = st->selection;
        // One vector per case, of length info_->modes, taken from v_sol after its first 6 entries:
        // with 3 modes these are elements 6, 7 and 8. Trivial cases are included, since only
        // CASE_NOT_SOLVED is left out.
        if (corrections)
            for (const case_result& r : st->results)
                if (r.status != CASE_NOT_SOLVED)
                    q.emplace_back(r.v_sol.begin() + 6, r.v_sol.begin() + 6 + info_->modes);
    }
    // The writer takes modes counted from 0, so 1, 4, 7 become 0, 3, 6. keep itself stays counted
    // from 1 for the returned tuple.
    std::vector<int> keep0;
    for (int m : keep)
        keep0.push_back(m - 1);
    reduce_plan plan;
    // Starts as refused, so the two early branches below need to set only the error text.
    int written = REDUCE_REFUSED;
    {
        core_call in_core;
        body_document doc;
        // Compared before anything is read or written, because the output would otherwise replace
        // the very file the body comes from.
        if (same_file(out, info_->sid_path))
            error = "the body would overwrite the model file";
        else if (!read_body(info_->sid_path, &doc, &error))
            error = info_->sid_path + ": " + error;
        else
            written = write_reduced_body(doc, out, keep0, q, &plan, &error);
    }
    if (written == REDUCE_REFUSED)
        throw py::value_error(error);
    // The OSError is made from a single text, so its errno stays None, unlike one raised by
    // Python's own open().
    if (written == REDUCE_NOT_WRITTEN) {
        const std::string message = out + ": " + error;
        PyErr_SetString(PyExc_OSError, message.c_str());
        throw py::error_already_set();
    }
    py::list hz;
    // The frequency is sqrt(l) / 2 pi, so l = 3947.84 gives about 10 Hz. A value that is zero,
    // negative or not a number gives 0 instead of a NaN from the square root.
    for (double l : plan.ritz)
        hz.append(std::sqrt(l > 0.0 ? l : 0.0) / (2.0 * M_PI));
    return py::make_tuple(to_py_ints(keep), hz);
}
