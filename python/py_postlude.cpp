// The module's Python part that needs its classes, run once at import after they are bound: the
// container protocol of a Study, the structured mode table of a Result, the pandas tables and the
// notebook views (_repr_html_), all made from what the classes themselves give.
#include "py_support.h"

#include <pybind11/eval.h>

namespace {

// Python source run as one script at import. Its order matters: the functions are first assigned
// to Body, Result and Study, and only then does the loop over _SIGNATURES fetch each name with
// getattr, wrap it in a forwarding call and set the wrapper back. A name listed there but not yet
// attached raises AttributeError at import. Pickling runs through __reduce__: _model_of supplies
// the model file's path and bytes, and _body_from rebuilds a Body from them before the state is
// restored. The literal is raw, so a "\n" in it reaches Python as an escape, and the text must not
// contain its own closing delimiter.
const char postlude[] = R"PY(
import io as _io

_MODE_FIELDS = [("mode", "<i4"), ("q", "<f8"), ("percent", "<f8"), ("rank", "<i4")]


def _frozen(a):
    # A read-only array over an immutable buffer: no view of it can be made writeable.
    return _np.frombuffer(a.tobytes(), dtype=a.dtype).reshape(a.shape)


def _result_modes(self):
    """The mode table as a structured array, mode 1 first: fields 'mode' (1-based), 'q',
    'percent' and 'rank' (0 where q is 0 and the mode has no rank); read-only."""
    q, percent, rank = self.q, self.percent, self.rank
    a = _np.zeros(len(q), dtype=_MODE_FIELDS)
    a["mode"] = _np.arange(1, len(q) + 1)
    a["q"] = q
    a["percent"] = percent
    a["rank"] = [0 if r is None else r for r in rank]
    return _frozen(a)


def _pandas(who):
    try:
        import pandas
    except ImportError:
        raise ImportError(who + ".to_dataframe() needs pandas, which cannot be imported here "
                          "(Debian: apt install python3-pandas); " + who + ".to_csv() gives the "
                          "same table as text") from None
    return pandas


def _dataframe(pandas, text):
    # The CSV's columns and rows; numbers read back to the bit (round_trip), an empty rank or
    # error cell as NaN.
    return pandas.read_csv(_io.StringIO(text), float_precision="round_trip",
                           keep_default_na=False, na_values=[""])


def _result_to_dataframe(self):
    """The mode table of to_csv() as a pandas DataFrame: the same columns (mode, label, q, abs_q,
    percent, rank, cumulative_percent) and rows (by rank), numbers to the bit; an empty cell is
    NaN. Needs pandas."""
    return _dataframe(_pandas("Result"), self.to_csv())


def _study_to_dataframe(self):
    """The study table of to_csv() as a pandas DataFrame: the same columns (case, mode, q,
    percent, rank, cumulative_percent, error_k) and rows, numbers to the bit; an empty cell is
    NaN. Needs pandas."""
    return _dataframe(_pandas("Study"), self.to_csv())


def _study_iter(self):
    """The case names, in the file's order."""
    return iter(self.names)


def _study_contains(self, name):
    return name in self.names


def _study_keys(self):
    """The case names, in the file's order (as iter(study))."""
    return list(self.names)


def _study_values(self):
    """The cases as StudyCase objects, in the file's order (as study.cases)."""
    return self.cases


def _study_items(self):
    """(name, StudyCase) pairs, in the file's order."""
    return list(zip(self.names, self.cases))


def _e(text):
    import html

    return html.escape(str(text))


def _g(x, digits=6):
    return "&ndash;" if x is None or x != x else _e(format(x, ".%dg" % digits))


def _table(head, rows, left):
    # Numbers to the right, the columns of text (numbers in `left`) to the left.
    out = ["<table><thead><tr>"] + ["<th>%s</th>" % _e(h) for h in head] + ["</tr></thead><tbody>"]
    for r in rows:
        out += ["<tr>"] + ['<td style="text-align:%s">%s</td>'
                           % ("left" if i in left else "right", c) for i, c in enumerate(r)]
        out += ["</tr>"]
    return "".join(out + ["</tbody></table>"])


def _body_html(self):
    hz = [h for h in self.frequencies[:6]]
    more = " &hellip;" if self.modes > 6 else ""
    return ("<div><b>velmora.Body</b> %s: %d nodes, %d modes, mass %s<br>"
            "First frequencies [Hz]: %s%s</div>"
            % (_e(self.file), self.nodes, self.modes, _g(self.mass),
               ", ".join(_g(h, 5) for h in hz), more))


def _result_html(self, top=10):
    m = self.modes
    order = sorted(range(len(m)), key=lambda i: (m["rank"][i] == 0, m["rank"][i], i))
    labels = self._labels()
    rows = [(int(m["rank"][i]) or "&ndash;", int(m["mode"][i]), _e(labels[i].strip()),
             _g(float(m["q"][i])), "%.2f" % m["percent"][i]) for i in order[:top]]
    more = "" if len(m) <= top else "<br>%d more modes" % (len(m) - top)
    return ("<div><b>velmora.Result</b> of %s: %d modes, %d reactions<br>%s%s</div>"
            % (_e(self._file()), len(m), len(self.reactions),
               _table(["rank", "mode", "label", "q", "percent"], rows, {2}), more))


def _study_html(self):
    rows = []
    for c in self.cases:
        err = c.errors[c.keep - 1] * 100 if c.keep else None
        rows.append((_e(c.name), _e(c.status), c.keep, _g(err, 3),
                     _e(" ".join(map(str, c.keep_modes)))))
    return ("<div><b>velmora.Study</b> of %s: %d cases, tolerance %s %%<br>%s"
            "Modes to keep: %s</div>"
            % (_e(self._file()), len(self), _g(self.tolerance),
               _table(["case", "status", "k*", "error [%]", "kept modes"], rows, {0, 1, 4}),
               _e(" ".join(map(str, self.selection)))))


# pickle, shutil and tempfile are imported where they are needed: a process that only reads,
# solves and writes documents does without them (tempfile alone takes some megabytes).


def _model_of(obj):
    # The model file's path and bytes: those a restored object arrived with, else the file's
    # own, read again now, as long as it is the file that was read.
    import pickle as _pickle

    kept = getattr(obj, "_pickled_model", None)
    if kept is not None:
        return kept
    path, size, mtime_ns = obj._source()
    try:
        st = _os.stat(path)
        if (st.st_size, st.st_mtime_ns) != (size, mtime_ns):
            raise _pickle.PicklingError("the model file %r changed since it was read"
                                        % _os.fsdecode(path))
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise _pickle.PicklingError("the model file %r cannot be read again: %s"
                                    % (_os.fsdecode(path), e)) from None
    if len(data) != size:
        raise _pickle.PicklingError("the model file %r changed since it was read"
                                    % _os.fsdecode(path))
    return path, data


def _body_from(path, data):
    """A Body from its file's path and bytes: the file itself when it holds those bytes, else
    a copy of them under the same name in a temporary folder (removed once read)."""
    try:
        if _os.path.getsize(path) == len(data):
            with open(path, "rb") as f:
                if f.read() == data:
                    return read(path)
    except OSError:
        pass
    import shutil as _shutil
    import tempfile as _tempfile

    folder = _tempfile.mkdtemp(prefix="velmora-")
    try:
        copy = _os.path.join(_os.fsencode(folder), _os.path.basename(path))
        with open(copy, "wb") as f:
            f.write(data)
        body = read(copy)
    finally:
        _shutil.rmtree(folder, ignore_errors=True)
    body._pickled_model = (path, data)
    return body


def _result_from(path, data, state):
    body = _body_from(path, data)
    r = body._restore_result(state)
    r._pickled_model = (path, data)
    return r


def _study_from(path, data, state):
    body = _body_from(path, data)
    s = body._restore_study(state)
    s._pickled_model = (path, data)
    return s


def _body_reduce(self):
    return _body_from, _model_of(self)


def _result_reduce(self):
    return _result_from, _model_of(self) + (self._state(),)


def _study_reduce(self):
    return _study_from, _model_of(self) + (self._state(),)


# typing for the annotations' own objects (Any, Iterator); inspect is not imported here: each
# wrapper names a function of the signature as the one it wraps (__wrapped__), which
# inspect.signature() and help() follow, so that inspect is imported only by those who use it.
import typing as _typing

_PATH = "str | bytes | os.PathLike[str]"
_SIGNATURES = {
    (None, "read"): "(path: %s) -> Body" % _PATH,
    ("Body", "check"): "(self) -> dict[str, Any]",
    ("Body", "solve"): "(self, case: Mapping[str, Any] | %s) -> Result" % _PATH,
    ("Body", "study"): ("(self, cases: Mapping[str, Any] | Iterable[Mapping[str, Any]] | %s, "
                        "tolerance: float = 1.0) -> Study" % _PATH),
    ("Body", "write_reduced"): ("(self, path: %s, modes: str | Iterable[int] = 'selection', "
                                "cases: Mapping[str, Any] | Iterable[Mapping[str, Any]] | %s | None"
                                " = None, static_corrections: bool = False, tolerance: float = 1.0)"
                                " -> tuple[list[int], list[float]]" % (_PATH, _PATH)),
    ("Body", "_repr_html_"): "(self) -> str",
    ("Result", "to_json"): ("(self, path: %s | float | None = None, limit: float | None = None)"
                            " -> str | None" % _PATH),
    ("Result", "to_csv"): "(self) -> str",
    ("Result", "write_report"): "(self, path: %s, limit: float = 0.0) -> None" % _PATH,
    ("Result", "node_percent"): "(self, k: int) -> numpy.ndarray",
    ("Result", "to_dataframe"): "(self) -> 'pandas.DataFrame'",
    ("Result", "_repr_html_"): "(self) -> str",
    ("Result", "plot"): "(self, target: Any, tolerance: float = 1.0, by_rank: bool = False, "
                        "size: tuple[int, int] = (1200, 800)) -> Any",
    ("Study", "__getitem__"): "(self, name: str) -> StudyCase",
    ("Study", "__len__"): "(self) -> int",
    ("Study", "__iter__"): "(self) -> Iterator[str]",
    ("Study", "__contains__"): "(self, name: object) -> bool",
    ("Study", "keys"): "(self) -> list[str]",
    ("Study", "values"): "(self) -> list[StudyCase]",
    ("Study", "items"): "(self) -> list[tuple[str, StudyCase]]",
    ("Study", "to_json"): ("(self, path: %s | float | None = None, limit: float | None = None)"
                           " -> str | None" % _PATH),
    ("Study", "to_csv"): "(self) -> str",
    ("Study", "to_dataframe"): "(self) -> 'pandas.DataFrame'",
    ("Study", "_repr_html_"): "(self) -> str",
}


def _doc_without_signature(f, name):
    # pybind11 starts a docstring with its own signature line ("name(self: velmora.Body, ...)").
    doc = f.__doc__ or ""
    if doc.startswith(name + "("):
        doc = doc.split("\n\n", 1)[1] if "\n\n" in doc else ""
    return doc.strip("\n")


class _NumpyNames:
    # The names of numpy that the signatures show, without importing numpy for them: shown as
    # numpy's own are ("numpy.ndarray").
    ndarray = type("ndarray", (), {"__module__": "numpy", "__qualname__": "ndarray"})


def _signed(owner, name, text):
    # A Python function around `name` that inspect.signature() and help() show with the real
    # parameter names and types.
    f = getattr(owner, name) if owner is not None else globals()[name]
    names = dict(globals(), os=_os, numpy=_NumpyNames, Any=_typing.Any, Mapping=_Mapping,
                 Iterable=_Iterable, Iterator=_typing.Iterator)
    space = {}
    exec("def _f" + text + ": pass", names, space)
    shape = space["_f"]  # never called: it only carries the parameters, defaults and types

    def call(*args, **kwargs):
        return f(*args, **kwargs)

    call.__wrapped__ = shape
    call.__name__ = shape.__name__ = name
    call.__qualname__ = shape.__qualname__ = (name if owner is None
                                              else owner.__name__ + "." + name)
    call.__module__ = shape.__module__ = __name__
    call.__doc__ = _doc_without_signature(f, name)
    call.__annotations__ = dict(shape.__annotations__)
    return call


Body.__reduce__ = _body_reduce
Result.__reduce__ = _result_reduce
Study.__reduce__ = _study_reduce
def _result_plot(self, target, tolerance=1.0, by_rank=False, size=(1200, 800)):
    """Draws the participation of the modes. Given matplotlib axes: a bar per mode (its
    percent, in mode order) and the cumulative percent of the k highest ranked modes over k,
    as the results chart shows it; returns the axes. Given a path (str, bytes or PathLike):
    writes the chart file that velmora-report --plot writes for this solution (SVG, PNG or PDF
    by the file's extension, with the truncation curve for the tolerance in percent, the bars
    in rank order when by_rank, size = (width, height) in pixels) and returns None; raises
    RuntimeError when the chart plug-in (with the Qt it needs) cannot be loaded."""
    if isinstance(target, (str, bytes)) or hasattr(target, "__fspath__"):
        width, height = size
        _body_from(*_model_of(self))._write_chart(self, target, tolerance, by_rank, width,
                                                  height)
        return None
    axes = target
    m = self.modes
    ranked = _np.sort(m["percent"][m["rank"] > 0])[::-1]
    positions = _np.arange(1, len(m) + 1)
    axes.bar(positions, m["percent"], label="participation")
    if len(ranked):
        axes.plot(_np.arange(1, len(ranked) + 1), _np.cumsum(ranked), "o-",
                  label="cumulative, k highest ranked")
    axes.set_xticks(positions)
    axes.set_xlabel("mode (k for the cumulative line)")
    axes.set_ylabel("participation [%]")
    axes.set_ylim(0, 105)
    axes.set_title("%s: participation of the modes" % self._file())
    axes.legend()
    return axes


Result.plot = _result_plot
Study.__iter__ = _study_iter
Study.__contains__ = _study_contains
Study.keys = _study_keys
Study.values = _study_values
Study.items = _study_items
Study.to_dataframe = _study_to_dataframe
Study._repr_html_ = _study_html
Result.modes = property(_result_modes, doc=_result_modes.__doc__)
Result.to_dataframe = _result_to_dataframe
Result._repr_html_ = _result_html
Body._repr_html_ = _body_html

for (_owner, _name), _text in _SIGNATURES.items():
    _signed_f = _signed(globals()[_owner] if _owner else None, _name, _text)
    if _owner:
        setattr(globals()[_owner], _name, _signed_f)
    else:
        globals()[_name] = _signed_f
del _owner, _name, _text, _signed_f
)PY";

} // namespace

// Body, Result, Study and read must already be in the module's dictionary, and so must _np, _os,
// _Mapping and _Iterable, which the prelude imports or defines. The text looks the classes up
// while it runs, so an absent one raises NameError and the import fails. _np, by contrast, is
// touched only inside functions, so running this does not import numpy. Mode tables store rank 0
// for an unranked mode, and _result_html sorts those last: ranks 2, 0, 1 for modes 1, 2, 3 are
// shown in the order 3, 1, 2.
void run_postlude(py::module_& m) {
    // The module's dictionary serves as both globals and locals, so each function stays in the
    // module and finds its helpers there when it is called. This also means that the wrapper put
    // over read replaces the bound function under the same name, and _body_from calls that wrapper
    // from then on. With another dictionary, the _SIGNATURES loop, which goes through globals(),
    // would not find the classes.
    py::exec(py::str(postlude), m.attr("__dict__")); // as a str: no dedent (see run_prelude)
}
