// Pickling: a Body travels as its file's path and bytes (re-read where it arrives), a Result and
// a Study as their numbers (solutions, curves, load cases as the model state holds them, bit
// for bit) beside their body, so that nothing is computed again where they arrive. The load
// cases travel as their raw entries rather than as text, so that no number is reformatted.
#include "py_study.h"
#include "study/study.h"

#include <cstring>
#include <pybind11/stl.h>

namespace {

// Appends the object's bytes as they lie in memory, so T must be trivially copyable, and the
// reading side must have the same type layout and byte order.
template <typename T> void put(std::string* out, const T& v) {
    out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads one T at `*at` and moves the position past it, so successive calls walk the string in the
// order `put` wrote it.
template <typename T> T take(const std::string& in, size_t* at) {
    // The check comes before the copy, so a short string raises ValueError instead of reading past
    // its end.
    if (*at + sizeof(T) > in.size())
        throw py::value_error("velmora: a pickled state is cut short");
    T v;
    // Copied rather than read through a cast pointer, because the position in the string need not
    // be aligned for T.
    std::memcpy(&v, in.data() + *at, sizeof v);
    *at += sizeof v;
    return v;
}

// No entry count is written: the motion values have a fixed number, and the node entries fill the
// rest of the string.
py::bytes case_bytes(const load_case& lc) {
    std::string out;
    for (double m : lc.motion)
        put(&out, m);
    for (const case_node_entry& e : lc.nodes)
        put(&out, e);
    return py::bytes(out);
}

// Reads in the order of `case_bytes`: motion first, then entries until the bytes run out. A last
// entry that is incomplete raises in `take`.
load_case case_from(const std::string& in, int file_nodes) {
    load_case lc;
    size_t at = 0;
    for (double& m : lc.motion)
        m = take<double>(in, &at);
    while (at < in.size()) {
        lc.nodes.push_back(take<case_node_entry>(in, &at));
        // Node numbers start at 0, so a body with 10 file nodes accepts 0 to 9. They must be in
        // range because `write_report` uses them directly as row indexes.
        if (lc.nodes.back().node < 0 || lc.nodes.back().node >= file_nodes)
            throw py::value_error("velmora: a pickled load case names a node the body lacks");
    }
    return lc;
}

py::bytes doubles(const row_d& v) {
    return py::bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(double));
}

row_d doubles_from(const std::string& in) {
    // The byte length alone gives the count: 80 bytes make 10 doubles. Whether that many fit the
    // body is for the callers to check.
    row_d v(in.size() / sizeof(double));
    std::memcpy(v.data(), in.data(), v.size() * sizeof(double));
    return v;
}

// Texts as bytes, so that whatever bytes they hold travel unchanged.
py::list bytes_list(const std::vector<std::string>& texts) {
    py::list l;
    for (const std::string& t : texts)
        l.append(py::bytes(t));
    return l;
}

std::vector<int> ints(const py::handle& list) {
    return list.cast<std::vector<int>>();
}

} // namespace

// `restore_result` reads these by position, so the order here and the indexes there must change
// together.
py::tuple py_result::state() const {
    return py::make_tuple(doubles(v_sol_), case_bytes(case_), bytes_list(warnings));
}

std::shared_ptr<py_result> py_body::restore_result(const py::tuple& state) {
    auto r = std::make_shared<py_result>();
    r->body = info_;
    row_d v_sol = doubles_from(state[0].cast<std::string>());
    // `reaction_count` subtracts 6 and the mode count from this unsigned size, so a shorter vector
    // would wrap to a huge number. With 20 modes at least 26 values are needed, and 30 leave 4
    // reactions.
    if (v_sol.size() < static_cast<size_t>(6 + info_->modes))
        throw py::value_error("velmora: a pickled solution does not fit the body");
    r->set_solution(std::move(v_sol), case_from(state[1].cast<std::string>(), info_->nodes));
    r->warnings = state[2].cast<std::vector<std::string>>();
    // Counts, positions and mode shapes are not pickled; the result shares those of the body it is
    // restored on.
    r->base = tables_;
    return r;
}

// `results`, `applied` and `messages` run parallel to `names`, one element per case.
py::tuple py_study::state() const {
    py::list cases;
    for (size_t i = 0; i < names.size(); i++) {
        const case_result& r = results[i];
        py::list curve;
        for (const truncation_point& p : r.curve)
            curve.append(py::make_tuple(p.k, to_py_ints(p.modes), p.solved, p.has_error, p.error,
                                        p.small_pivots));
        // The position in this tuple is the format: `restore_study` reads the same fields as t[0]
        // to t[13].
        cases.append(py::make_tuple(py::bytes(names[i]), case_bytes(applied[i]), r.status,
                                    doubles(r.v_sol), to_py_ints(r.small_steps), r.failed_step,
                                    to_py_ints(r.order), curve, r.keep, to_py_ints(r.keep_modes),
                                    bytes_list(messages[i]), r.not_finite,
                                    py::make_tuple(r.alignment.loads.given, r.alignment.loads.r,
                                                   r.alignment.motion.given, r.alignment.motion.r),
                                    bytes_list(r.diagnosis)));
    }
    return py::make_tuple(tolerance, cases, to_py_ints(selection));
}

std::shared_ptr<py_study> py_body::restore_study(const py::tuple& state) {
    auto st = std::make_shared<py_study>();
    st->body = info_;
    st->tolerance = state[0].cast<double>();
    for (const py::handle c : state[1].cast<py::list>()) {
        const py::tuple t = c.cast<py::tuple>();
        st->names.push_back(t[0].cast<std::string>());
        st->applied.push_back(case_from(t[1].cast<std::string>(), info_->nodes));
        case_result r;
        r.status = t[2].cast<int>();
        r.v_sol = doubles_from(t[3].cast<std::string>());
        r.small_steps = ints(t[4]);
        r.failed_step = t[5].cast<int>();
        r.order = ints(t[6]);
        for (const py::handle p : t[7].cast<py::list>()) {
            const py::tuple q = p.cast<py::tuple>();
            truncation_point tp;
            tp.k = q[0].cast<int>();
            tp.modes = ints(q[1]);
            tp.solved = q[2].cast<int>();
            tp.has_error = q[3].cast<int>();
            tp.error = q[4].cast<double>();
            tp.small_pivots = q[5].cast<int>();
            r.curve.push_back(std::move(tp));
        }
        r.keep = t[8].cast<int>();
        r.keep_modes = ints(t[9]);
        st->results.push_back(std::move(r));
        st->messages.push_back(t[10].cast<std::vector<std::string>>());
        // `r` has been moved from by now, so the remaining fields are set on the stored element.
        st->results.back().not_finite = t[11].cast<int>();
        const py::tuple a = t[12].cast<py::tuple>();
        st->results.back().alignment.loads = {a[0].cast<int>(), a[1].cast<double>()};
        st->results.back().alignment.motion = {a[2].cast<int>(), a[3].cast<double>()};
        st->results.back().diagnosis = t[13].cast<std::vector<std::string>>();
    }
    st->selection = ints(state[2]);
    const std::shared_ptr<model_state>& base = tables_;
    for (size_t i = 0; i < st->results.size(); i++) {
        // Stays null for a case that was not solved, but is still appended, so that `solutions`
        // keeps the same indexes as `results`.
        std::shared_ptr<py_result> r;
        if (st->results[i].status == CASE_SOLVED) {
            if (st->results[i].v_sol.size() < static_cast<size_t>(6 + info_->modes))
                throw py::value_error("velmora: a pickled solution does not fit the body");
            r = std::make_shared<py_result>();
            r->body = info_;
            r->base = base;
            // Copies, not moves: the study's own results and applied cases keep their values,
            // which `state` needs to pickle it again.
            r->set_solution(st->results[i].v_sol, st->applied[i]);
        }
        st->solutions.push_back(r);
    }
    return st;
}
