// Shared pieces of the Python module (see py_support.h).
#include "py_support.h"

#include "files/files.h"
#include "loadcase/loadcase.h"
#include "ui/headless/headless.h"

#include <cstring>
#include <new>
#include <pthread.h>

namespace {

// A child forked while another thread held the lock would wait for it forever: it starts with
// a free one. (VELMORA's state in such a child is that thread's half-done call: fork between
// calls.)
void fresh_lock_in_child() {
    // Builds the new mutex in the same storage, so references already obtained from core_mutex()
    // stay valid. The old one is neither unlocked nor destroyed first, because the thread that
    // held it does not exist in the child.
    new (&core_mutex()) std::recursive_mutex();
}

} // namespace

// The mutex is recursive, so a thread that already holds it can enter again through a nested call.
// The static initializer runs once even when several threads arrive together, so the fork handler
// is registered once too.
std::recursive_mutex& core_mutex() {
    static std::recursive_mutex* m = [] {
        auto* made = new std::recursive_mutex(); // outlives the interpreter's clean-up
        pthread_atfork(nullptr, nullptr, &fresh_lock_in_child);
        return made;
    }();
    return *m;
}

// Must be called with Python's global lock held, and returns with both that lock and the core
// mutex held. The uncontended case takes the mutex directly and never gives up the global lock.
core_access::core_access() {
    if (core_mutex().try_lock())
        return;
    // Waiting for the mutex while keeping the global lock could deadlock, since the thread that
    // owns the mutex may need the global lock to finish. Taking it back while holding the mutex is
    // harmless here: another thread arriving in this constructor fails try_lock and releases the
    // global lock.
    PyThreadState* state = PyEval_SaveThread();
    core_mutex().lock();
    PyEval_RestoreThread(state);
}

py_errors& velmora_errors() {
    static py_errors* e = new py_errors(); // outlives the interpreter's clean-up on purpose
    return *e;
}

// Raises an exception of the given type whose text is the messages joined by newlines and whose
// messages attribute holds them one by one. It does not return, so callers need no code after it.
// The global lock must be held.
void raise_with_messages(const py::object& type, const std::vector<std::string>& texts) {
    std::string joined;
    py::list messages;
    for (const std::string& t : texts) {
        if (!joined.empty())
            joined += "\n";
        joined += t;
        messages.append(to_py_str(t));
    }
    py::object exc = type(to_py_str(joined));
    // Set on the instance, where it hides the empty list that the class Error defines for all its
    // instances; Error.__str__ then joins these texts.
    exc.attr("messages") = messages;
    // Python takes its own references to the type and the exception, so the local objects may be
    // released during the throw.
    PyErr_SetObject(type.ptr(), exc.ptr());
    throw py::error_already_set();
}

// Bytes that are not valid UTF-8 become the replacement character instead of raising, so a lone
// 0xE9 from a Latin-1 text still gives a usable string. The size is passed explicitly, so a null
// byte inside the text does not cut it short.
py::str to_py_str(const std::string& text) {
    PyObject* s =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (!s)
        throw py::error_already_set();
    // The decoder returns a new reference, which the py::str takes over. Borrowing it would leak
    // one string per call.
    return py::reinterpret_steal<py::str>(s);
}

py::list to_py_list(const std::vector<std::string>& texts) {
    py::list l;
    for (const std::string& t : texts)
        l.append(to_py_str(t));
    return l;
}

py::list to_py_ints(const std::vector<int>& values) {
    py::list l;
    for (int v : values)
        l.append(v);
    return l;
}

std::string case_file_text(const py::object& path) {
    const std::string p = path_bytes(path);
    std::string text, error;
    if (!read_text_file(p, &text, &error))
        raise_with_messages(velmora_errors().case_error, {p + ": " + error});
    return text;
}

// os.fsencode accepts str, bytes and PathLike objects and raises TypeError for anything else. It
// uses the file system's encoding, so names that are not valid text in it survive the round trip
// through Python.
std::string path_bytes(const py::object& path) {
    py::object os = py::module_::import("os");
    py::bytes b = os.attr("fsencode")(path);
    std::string p(b);
    // C file functions stop at the first null byte, so "a\0b" would silently open "a".
    if (p.find('\0') != std::string::npos)
        throw py::value_error("embedded null byte");
    return p;
}

// Both ways of giving a load case end as one JSON text: Python data is checked and dumped by
// _case_text, and its None means a path, whose file is read as it is. Python code runs here,
// including methods of the caller's own mappings and iterables.
std::string case_json(const py::object& load, bool several) {
    py::object text = py::module_::import("velmora").attr("_case_text")(load, several);
    if (text.is_none())
        return case_file_text(load);
    return text.cast<std::string>();
}

// Sorts out the two meanings of the first argument and returns true only when there is a file to
// write. to_json(5.0) gives limit 5 and no file, to_json("a.json", 5) gives the file and limit 5,
// and to_json() gives limit 0 and no file. The limit's range is not checked here.
bool json_target(const py::object& path, const py::object& limit, std::string* file,
                 double* limit_value) {
    const bool number = PyFloat_Check(path.ptr()) || PyLong_Check(path.ptr());
    if (number && !limit.is_none())
        throw py::type_error("to_json() takes the limit once: give a path or leave it out");
    *limit_value = number ? path.cast<double>() : limit.is_none() ? 0.0 : limit.cast<double>();
    if (number || path.is_none())
        return false;
    *file = path_bytes(path);
    return true;
}

// The caller's producer is handed a function that takes pieces of text, so a document need not be
// built as one string. It runs inside core_call, and a failed write is raised as OSError only
// after that block ends.
void write_text_file(const std::string& path,
                     const std::function<void(const std::function<void(const std::string&)>&)>&
                         produce) {
    std::string why;
    bool written;
    {
        core_call in_core;
        written = write_report_file(path, produce, &why);
    }
    if (!written) {
        const std::string text = path + ": " + why;
        PyErr_SetString(PyExc_OSError, text.c_str());
        throw py::error_already_set();
    }
}

// The elements are not initialized, so the caller has to fill every one before the array is handed
// on.
py::array_t<double> new_array(const std::vector<py::ssize_t>& shape) {
    return py::array_t<double>(shape);
}

// Copies nbytes from the start of the data, so the array must lie in one contiguous block, as
// those from new_array do. The result keeps the element type, shape and strides of the original.
py::array freeze(py::array a) {
    // The numbers move into an immutable bytes object that the array views: numpy refuses to
    // make such an array (or any view of it) writeable again.
    py::bytes data(reinterpret_cast<const char*>(a.data()), static_cast<size_t>(a.nbytes()));
    std::vector<py::ssize_t> shape(a.shape(), a.shape() + a.ndim());
    std::vector<py::ssize_t> strides(a.strides(), a.strides() + a.ndim());
    // Naming the bytes object as the base makes the array a view that keeps it alive. Without a
    // base, pybind11 would copy the numbers into ordinary memory that can be made writeable.
    py::array frozen(a.dtype(), shape, strides, PyBytes_AS_STRING(data.ptr()), data);
    // pybind11 marks a view over a base that is not an array as writeable, so the flag has to be
    // cleared by hand.
    frozen.attr("flags").attr("writeable") = false;
    return frozen;
}

// A title that is not empty selects the pop-ups with exactly that title, while an empty one
// selects those not titled "VELMORA". The texts keep the order in which headless_popups() lists
// them, and the list itself is not cleared.
std::vector<std::string> popup_texts(const char* title) {
    std::vector<std::string> out;
    for (const popup_rec& p : headless_popups())
        if (*title ? p.title == title : p.title != "VELMORA")
            out.push_back(p.text);
    return out;
}
