// Body: read through the load command, solve through the load case and compute commands, each
// in the body's own session. The node names and mode labels are taken from the lists once, at
// reading, since they never change while the body is open.
#include "py_body.h"

#include "check/check.h"
#include "loadcase/loadcase.h"
#include "main/app.h"
#include "results/results.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_dimmed(int panel, int control) {
    int dimmed = 1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &dimmed);
    return dimmed != 0;
}

} // namespace

std::shared_ptr<model_state> take_body_tables() {
    auto base = std::make_shared<model_state>();
    base->nodes_a = model.nodes_a;
    base->modes_a = model.modes_a;
    base->body_mass = model.body_mass;
    // The transformation's frame rows follow from the positions, its mode rows are the body's
    // mode shapes: the largest tables, moved and lent back for the body's own calls.
    base->pos_nodes.swap(model.pos_nodes);
    base->phi_nodes.swap(model.phi_nodes);
    base->psi_nodes.swap(model.psi_nodes);
    // The documents' strain-energy shares and the motion's alignment read these (small).
    base->m_ke = model.m_ke;
    base->m_ct = model.m_ct;
    base->m_cr = model.m_cr;
    base->m_oe = model.m_oe;
    base->sol_flag = 1;
    return base;
}

void py_body::scope::lend() {
    if (!tables_)
        return;
    model.pos_nodes.swap(tables_->pos_nodes);
    model.phi_nodes.swap(tables_->phi_nodes);
    model.psi_nodes.swap(tables_->psi_nodes);
}

std::unique_ptr<py_body> py_body::read(const py::object& path) {
    const std::string file = path_bytes(path);
    // A file that cannot be opened raises the OSError of its cause (beside SidError), as
    // open() would; O_NONBLOCK, so that a FIFO without a writer does not hold the call.
    int open_errno = 0;
    long long size = -1, mtime_ns = -1;
    {
        py::gil_scoped_release nogil;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd < 0)
            open_errno = errno;
        else if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            open_errno = EISDIR;
        else if (fd >= 0 && fstat(fd, &st) == 0) {
            size = st.st_size;
            mtime_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (open_errno != 0) {
        const py_errors& e = velmora_errors();
        py::object exc = e.sid_os_error(open_errno, std::strerror(open_errno), path,
                                        to_py_list({"Cannot open selected file"}));
        PyErr_SetObject(exc.get_type().ptr(), exc.ptr());
        throw py::error_already_set();
    }
    auto body = std::make_unique<py_body>();
    std::vector<std::string> errors;
    bool ok = false;
    {
        core_call in_core;
        session_scope scope(&body->s_);
        headless_clear_popups();
        if (!init_panels())
            throw std::runtime_error("velmora: the panels cannot be built");
        headless_answer_files({file});
        user_commit(model.main_pnl, MAIN_LOAD);
        ok = model.memory_flag == 1 && !is_dimmed(model.main_pnl, MAIN_COMPUTE);
        errors = popup_texts("");
        if (ok) {
            body_info& b = *body->info_;
            GetCtrlVal(model.main_pnl, MAIN_SID_FILE, &b.file);
            b.nodes = model.nodes_a - 1;
            b.modes = model.modes_a;
            b.mass = model.body_mass;
            b.names = node_names();
            b.mode_labels = mode_list_labels();
            for (int k = 0; k < b.nodes; k++)
                b.node_labels.push_back(main_node_label(k));
            b.sid_path = model.sid_path;
            b.file_size = size;
            b.file_mtime_ns = mtime_ns;
            body->tables_ = take_body_tables();
        }
        headless_clear_popups();
    }
    if (!ok) {
        if (errors.empty())
            errors.push_back("Cannot open selected file");
        py::object exc = velmora_errors().sid_error_of(path, to_py_list(errors));
        PyErr_SetObject(exc.get_type().ptr(), exc.ptr());
        throw py::error_already_set();
    }
    body->warnings = errors;
    return body;
}

std::shared_ptr<py_result> py_body::solve(const py::object& load) {
    const std::string text = case_json(load, false); // Python code runs here, outside the session
    auto result = std::make_shared<py_result>();
    result->body = info_;
    std::vector<std::string> errors;
    enum { SOLVED, CASE_REFUSED, NOT_SOLVED } outcome = NOT_SOLVED;
    {
        core_call in_core;
        scope in_body(*this);
        headless_clear_popups();
        std::vector<named_case> cases;
        std::string error;
        if (!parse_load_cases(text, &cases, &error)) {
            outcome = CASE_REFUSED;
            errors.push_back(error);
        } else if (cases.size() != 1 || !cases[0].name.empty()) {
            outcome = CASE_REFUSED;
            errors.push_back("the file holds " + std::to_string(cases.size()) +
                             " named cases; Body.study runs them, Body.solve solves a single case");
        } else {
            apply_load_case(cases[0].lc);
            user_commit(model.main_pnl, MAIN_COMPUTE);
            // As in the batch command: a solution exists when the results command became
            // usable, and it is not trivial when the results panel opened on it.
            if (!is_dimmed(model.main_pnl, MAIN_SHOW_RES)) {
                user_commit(model.main_pnl, MAIN_SHOW_RES);
                if (headless_panel(model.res_pnl)->visible) {
                    outcome = SOLVED;
                    user_commit(model.res_pnl, RES_CLOSE);
                }
            }
            if (outcome == SOLVED) {
                // The solution moves to the result; the body is left without one, as after
                // a release, which nothing of the module reads.
                result->base = tables_;
                result->set_solution(std::move(model.v_sol), std::move(model.sol_case));
                free_sol();
                result->warnings = popup_texts("VELMORA: WARNING");
            } else {
                errors = popup_texts("");
            }
        }
        headless_clear_popups();
    }
    if (outcome == CASE_REFUSED)
        raise_with_messages(velmora_errors().case_error, errors);
    if (outcome == NOT_SOLVED)
        raise_with_messages(velmora_errors().solve_error, errors);
    return result;
}

void py_body::run_check() {
    if (!check_json_.empty())
        return;
    core_call in_core;
    scope in_body(*this);
    model_check c;
    if (!run_model_check(&c))
        throw std::logic_error("velmora: the body holds no model");
    check_json_ = check_json(c);
    for (const check_frequency& f : c.frequencies)
        frequencies_.push_back(f.hz);
}

py::object py_body::check() {
    run_check();
    return py::module_::import("json").attr("loads")(to_py_str(check_json_));
}

py::array py_body::frequencies() {
    run_check();
    py::array_t<double> a = new_array({static_cast<py::ssize_t>(frequencies_.size())});
    std::copy(frequencies_.begin(), frequencies_.end(), a.mutable_data());
    return freeze(a);
}
