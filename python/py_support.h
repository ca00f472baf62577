// Shared pieces of the Python module: the exception types, the raising of one with the texts
// of the popups that a command showed, the conversion of the core's byte strings to Python
// text, and numpy arrays that are read-only copies.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace py = pybind11;

// VELMORA's own state (the global model, the panels, the recorded popups, a result's lent
// solution) exists once: every call that touches it holds this lock. Recursive, so that a call
// holding it may use another that takes it.
std::recursive_mutex& core_mutex();

// For a call that computes: lets other Python threads run (the GIL is released) while it holds
// the lock. Nothing of Python may be touched while it lives.
class core_call {
  public:
    core_call() = default;
    core_call(const core_call&) = delete;
    core_call& operator=(const core_call&) = delete;

  private:
    py::gil_scoped_release nogil_; // released first, taken back last
    std::lock_guard<std::recursive_mutex> lock_{core_mutex()};
};

// For a short call that makes Python objects from VELMORA's state: keeps the GIL, and waits
// for the lock (when another thread holds it) with the GIL released, so that no thread ever
// waits for the lock while it holds the GIL.
class core_access {
  public:
    core_access();
    ~core_access() {
        core_mutex().unlock();
    }
    core_access(const core_access&) = delete;
    core_access& operator=(const core_access&) = delete;
};

struct py_errors {
    py::object error, sid_error, case_error, solve_error;
    py::object sid_os_error; // (errno, strerror, filename, messages) -> SidError + OSError
    py::object sid_error_of; // (filename, messages) -> SidError
};
// The module's exception types, created once by the module's initialisation.
py_errors& velmora_errors();

// Raises `type` with the texts joined by newlines as its message and the list of texts as its
// `messages` attribute. Never returns.
[[noreturn]] void raise_with_messages(const py::object& type,
                                      const std::vector<std::string>& texts);

// Text of the core (UTF-8 as a rule, but a model file may hold any bytes) as a Python str; a
// byte sequence that is not UTF-8 becomes U+FFFD, as in the results documents.
py::str to_py_str(const std::string& text);
// A list of such texts as a Python list of str.
py::list to_py_list(const std::vector<std::string>& texts);
// Mode numbers and the like as a Python list of int.
py::list to_py_ints(const std::vector<int>& values);
// The text of the load-case file at `path`; raises CaseError "<path>: <why>" when it cannot be
// read.
std::string case_file_text(const py::object& path);
// A path argument (str, bytes or os.PathLike) as the bytes that the file system takes; raises
// ValueError for a NUL byte in it, as open() does.
std::string path_bytes(const py::object& path);
// The arguments of to_json(path=None, limit=0.0): whether a file is to be written (its path in
// *file) and the limit in *limit. A number in place of the path is the limit (to_json(limit)).
bool json_target(const py::object& path, const py::object& limit, std::string* file,
                 double* limit_value);
// Writes the text that `produce` hands over piece by piece to the file at `path` as the batch
// command writes its files (an old file replaced only by the complete new one), as a call that
// computes (the GIL released, the lock held: `produce` touches nothing of Python); raises
// OSError "<path>: <why>" when it cannot.
void write_text_file(const std::string& path,
                     const std::function<void(const std::function<void(const std::string&)>&)>&
                         produce);
// The JSON text of a load case given as Python data (several: a study's cases), each number
// checked first (CaseError naming the entry); the file's text when `load` is a path.
std::string case_json(const py::object& load, bool several);
// Runs the module's Python part (exception types, load-case checks) in its namespace.
void run_prelude(py::module_& m);
// Runs the module's Python part that builds on its classes (containers, tables, notebook views).
void run_postlude(py::module_& m);

// A new float64 array of the given shape; the caller fills it, then may call freeze().
py::array_t<double> new_array(const std::vector<py::ssize_t>& shape);
// A read-only copy of an array that no one can make writeable again.
py::array freeze(py::array a);

// The texts of the popups recorded since the last headless_clear_popups(), of one title or, with
// "", of every title other than "VELMORA" (errors and warnings).
std::vector<std::string> popup_texts(const char* title);
