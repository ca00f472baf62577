// The module's Python part, run once at import into the module's namespace: the exception
// types (SidError is also an OSError, with the file's name) and the checking of a load case
// given as Python data before it becomes the JSON text that the load-case reader takes.
#include "py_support.h"

#include <pybind11/eval.h>

namespace {

// Python source that defines the errors the C++ side raises and turns load cases given as Python
// data into JSON text. _case_text returns None for a path; otherwise it wraps a plain sequence of
// cases as {"cases": [...]} and sends the values through _plain. That recurses through mappings
// and iterables with the path of keys and indexes so far, from which _where names a bad entry.
// Order matters in _plain: bool is tested before Integral, because True is an Integral and would
// become 1, and strings before iterables, because a string would otherwise recurse into its
// characters.
const char prelude[] = R"PY(
import math as _math
import numbers as _numbers
import os as _os
import sys as _sys
from collections.abc import Iterable as _Iterable, Mapping as _Mapping
from importlib.util import find_spec as _find_spec

if _find_spec("numpy") is None:
    raise ModuleNotFoundError("No module named 'numpy'", name="numpy")


class _Numpy:
    # numpy, imported when first used: reading a body, solving and writing the documents to
    # files never need it, and its import is a good part of the memory such a process takes.
    def __getattr__(self, name):
        import numpy

        return getattr(numpy, name)


_np = _Numpy()


class Error(Exception):
    """Base class of VELMORA's errors. `messages` holds the texts of the messages the program
    showed, in order; str() joins them by newlines."""

    messages: list = []

    def __str__(self):
        return "\n".join(self.messages) if self.messages else super().__str__()


class SidError(Error, OSError):
    """The SID file could not be read; `messages` holds the reader's messages (for example
    'Reached EOF in header') and `filename` the path. A file that cannot be opened raises a
    SidError that is also the OSError of its cause (FileNotFoundError, PermissionError,
    IsADirectoryError, ...), with `errno` and `strerror`."""


class CaseError(Error):
    """The load case is not valid for this body (the message names the entry), or its file
    cannot be read. Nothing of it was applied."""


class SolveError(Error):
    """The load case gives no usable solution: the system is singular or all weighing
    coefficients are zero; `messages` holds the program's messages."""


_sid_os_errors = {}


def _sid_os_error(errno, strerror, filename, messages):
    cause = type(OSError(errno, strerror))
    if cause is OSError:
        kind = SidError
    else:
        kind = _sid_os_errors.get(cause)
        if kind is None:
            kind = type("Sid" + cause.__name__, (SidError, cause),
                        {"__module__": __name__, "__doc__": SidError.__doc__})
            _sid_os_errors[cause] = kind
    e = kind(errno, strerror, filename)
    e.messages = list(messages)
    return e


def _sid_error(filename, messages):
    e = SidError("\n".join(messages))
    e.filename = filename
    e.messages = list(messages)
    return e


def _case_error(text):
    e = CaseError(text)
    e.messages = [text]
    return e


def _where(path, name):
    # Names an entry as the load-case reader's messages do: 'nodes[2]: "FX"', and for a case of
    # a study 'case "spin" (cases[1]): motion: "dGAMMA"'.
    head = ""
    if len(path) >= 2 and path[0] == "cases" and isinstance(path[1], int):
        head = "cases[%d]" % path[1]
        if isinstance(name, str):
            head = 'case "%s" (%s)' % (name, head)
        if len(path) > 2:
            head += ": "
        path = path[2:]
    text = ""
    for i, p in enumerate(path):
        if isinstance(p, int):
            text += "[%d]" % p
        elif i == len(path) - 1:
            text += (": " if text else "") + '"%s"' % p
        else:
            text += ("." if text else "") + p
    return head + text


def _plain(value, path, name=None):
    if value is None or isinstance(value, (str, bool)):
        return value
    if "numpy" not in _sys.modules:
        pass  # no value can be one of numpy's before numpy is imported
    elif isinstance(value, _np.ndarray):
        value = value.tolist()
    elif isinstance(value, _np.generic):
        value = value.item()
    if isinstance(value, bool):
        return value
    if isinstance(value, _numbers.Integral):
        return int(value)
    if isinstance(value, _numbers.Real):
        v = float(value)
        if not _math.isfinite(v):
            raise _case_error(_where(path, name) + " must be a finite number, not %r" % v)
        return v
    if isinstance(value, _Mapping):
        return {k: _plain(v, path + [k], name) for k, v in value.items()}
    if isinstance(value, (bytes, bytearray)):
        raise TypeError("not text or a number of a load case: %r" % (value,))
    if isinstance(value, _Iterable):
        return [_plain(v, path + [i], name) for i, v in enumerate(value)]
    if isinstance(value, str):
        return value
    raise TypeError("not a number of a load case: %r" % (value,))


def _is_path(value):
    return isinstance(value, (str, bytes)) or hasattr(value, "__fspath__")


def _case_text(value, several):
    """The JSON text of a load case (several: a study's cases) given as Python data, checked
    entry by entry; None for a path, which the caller reads."""
    if _is_path(value):
        return None
    if several and not isinstance(value, _Mapping):
        if not isinstance(value, _Iterable):
            raise TypeError("cases must be a path, a dict {'cases': [...]} or a sequence of "
                            "case dicts, not %s" % type(value).__name__)
        value = {"cases": list(value)}
    if not isinstance(value, _Mapping):
        raise TypeError("a load case is a dict in the load-case file format or the path of "
                        "such a file, not %s" % type(value).__name__)
    cases = value.get("cases") if several else None
    if isinstance(cases, _Iterable) and not isinstance(cases, (str, bytes, _Mapping)):
        plain = {k: _plain(v, [k]) for k, v in value.items() if k != "cases"}
        plain["cases"] = [_plain(c, ["cases", i], c.get("name") if isinstance(c, _Mapping)
                                 else None) for i, c in enumerate(cases)]
    else:
        plain = _plain(value, [])
    import json as _json  # here: a case given as a file's path needs no json module

    return _json.dumps(plain, allow_nan=False)
)PY";

} // namespace

// Has to run before the postlude, which uses the names imported here. The numpy test comes early
// in the text: find_spec looks for the package without importing it, so a missing numpy stops the
// import of this module at once instead of failing at the first array. _sid_os_error lets Python
// choose the class: OSError(2, ...) comes out as FileNotFoundError, so the error raised is of a
// type SidFileNotFoundError derived from both SidError and FileNotFoundError. That type is kept in
// _sid_os_errors, so later errors of the same cause share one class.
void run_prelude(py::module_& m) {
    // As a str: the char-array form would first run it through textwrap.dedent (it starts on a
    // new line), importing textwrap and re for nothing, since it is not indented.
    py::exec(py::str(prelude), m.attr("__dict__"));
}
