# Errors raise the module's exceptions with the program's own messages, and leave the body usable.
import errno
import os

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, sid_text


def write(tmp_path, text, name="bad.SID_FEM"):
    path = tmp_path / name
    path.write_bytes(text.encode())
    return path


@pytest.mark.parametrize("text, messages", [
    (None, ["Cannot open selected file"]),
    ("", ["Reached EOF in header"]),
    ("12, 3\n", ["No nodes or modes in file header"]),
    ("  2 1\n refmod\n mass = 1\n", ["Reached EOF in header"]),
    ("  1 1\n" + "x" * 999 + "\n", ["Line buffer too small (1000 characters only)"]),
])
def test_reader_errors(tmp_path, text, messages):
    path = tmp_path / "missing.SID_FEM" if text is None else write(tmp_path, text)
    with pytest.raises(velmora.SidError) as e:
        velmora.read(path)
    assert e.value.messages == messages and str(e.value) == "\n".join(messages)
    assert isinstance(e.value, velmora.Error)


def test_reader_messages_that_reading_goes_past(tmp_path):
    text = sid_text(["a"], [[1, 2, 3]], [[[1.0], [0.0], [0.0]]], [[1.0]])
    body = velmora.read(write(tmp_path, text.replace("mass = 2.0", "mass 2.0")))
    assert body.warnings == ["Actual line has no equals symbol"] and body.mass == 0.0
    assert body.positions.tolist() == [[1.0, 2.0, 3.0]]


def test_case_errors_name_the_entry(tmp_path):
    body = velmora.read(EXAMPLE)
    with pytest.raises(velmora.CaseError, match=r'nodes\[0\]: no node is named "nope"'):
        body.solve({"nodes": [{"node": "nope", "FX": 1.0}]})
    with pytest.raises(velmora.CaseError) as e:
        body.solve(tmp_path / "none.json")
    assert str(e.value).startswith(str(tmp_path / "none.json") + ": ")
    with pytest.raises(TypeError):
        body.solve({"nodes": [{"node": "1", "FX": object()}]})


def test_solve_errors_carry_the_popups():
    body = velmora.read(EXAMPLE)
    with pytest.raises(velmora.SolveError) as e:
        body.solve({"nodes": [{"node": "5101", "FY": 1.0}]})
    assert e.value.messages == [
        "Matrix singular, cannot solve linear equations system.\n"
        "Please modify the constraints or change their number.",
        "Computation of weighing coefficients not successful"]
    with pytest.raises(velmora.SolveError) as e:
        body.solve({"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}]})
    assert e.value.messages == ["Trivial solution vector, all elements are zero"]
    # The body is still usable after both.
    res = body.solve({"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                                {"node": "5101", "FZ": -100.0}]})
    assert res.q[1] != 0.0


def test_small_pivots_are_warnings_not_errors(tmp_path):
    # A mode of almost no stiffness makes a pivot below 1e-10: the solution stands, with the
    # compute command's warning.
    phi = [[[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]],
           [[0.0, 0.0], [0.5, 0.0], [0.0, 0.25]],
           [[0.0, 0.0], [1.0, 0.0], [0.0, 0.75]]]
    body = velmora.read(write(tmp_path, sid_text(["root", "mid", "tip"],
                                                 [[0, 0, 0], [1, 0, 0], [2, 0, 0]], phi,
                                                 [[1e-12, 0.0], [0.0, 9.0]])))
    case = {"nodes": [{"node": "root", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                      {"node": "tip", "FY": 1.0}]}
    res = body.solve(case)
    assert res.warnings == ["Pivot element is very small, matrix is ill-conditioned.\n"
                            "Computed results may not be very accurate. Try to change\n"
                            "the constraints or their number or the loads."]
    assert res.q[0] > 1e11
    study = body.study([dict(case, name="soft")])
    assert study["soft"].small_pivots == 1
    assert study["soft"].messages[0] == "soft: " + res.warnings[0]
    assert study["soft"].result.q.tobytes() == res.q.tobytes()


def test_a_case_file_that_is_not_a_regular_file_is_refused_at_once(tmp_path):
    # A FIFO blocked the reading forever.
    body = velmora.read(EXAMPLE)
    fifo = tmp_path / "case.json"
    os.mkfifo(fifo)
    with pytest.raises(velmora.CaseError, match=r"cannot be opened \(not a regular file\)"):
        body.solve(fifo)


def test_a_model_that_cannot_be_opened_is_an_os_error(tmp_path):
    missing = tmp_path / "missing.SID_FEM"
    with pytest.raises(FileNotFoundError) as e:
        velmora.read(missing)
    assert isinstance(e.value, velmora.SidError) and isinstance(e.value, velmora.Error)
    assert e.value.filename == missing and e.value.errno == errno.ENOENT
    assert e.value.messages == ["Cannot open selected file"]
    with pytest.raises(IsADirectoryError) as e:
        velmora.read(tmp_path)
    assert isinstance(e.value, velmora.SidError) and e.value.filename == tmp_path
    # A file that opens but does not read is a SidError and an OSError with the file's name.
    bad = write(tmp_path, "")
    with pytest.raises(OSError) as e:
        velmora.read(str(bad))
    assert type(e.value) is velmora.SidError and e.value.filename == str(bad)
    assert e.value.errno is None and str(e.value) == "Reached EOF in header"


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads a file without read permission")
def test_an_unreadable_model_is_a_permission_error(small_sid):
    small_sid.chmod(0)
    with pytest.raises(PermissionError) as e:
        velmora.read(small_sid)
    assert isinstance(e.value, velmora.SidError) and e.value.errno == errno.EACCES


def test_a_nul_byte_in_a_path_is_a_value_error_as_for_open(tmp_path):
    with pytest.raises(ValueError, match="embedded null byte"):
        open("a\0b")
    body = velmora.read(EXAMPLE)
    for call in (lambda: velmora.read("lattice\0boom.SID_FEM"), lambda: velmora.read(b"a\0b"),
                 lambda: body.solve(str(tmp_path) + "/case\0.json"),
                 lambda: body.study("cases\0.json")):
        with pytest.raises(ValueError, match="embedded null byte"):
            call()


HOLD = {"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}


@pytest.mark.parametrize("bad, where", [
    (float("nan"), 'nodes[1]: "FZ" must be a finite number, not nan'),
    (float("inf"), 'nodes[1]: "FZ" must be a finite number, not inf'),
    (np.float64("-inf"), 'nodes[1]: "FZ" must be a finite number, not -inf'),
])
def test_a_number_that_is_not_finite_is_named_before_anything_is_applied(bad, where):
    body = velmora.read(EXAMPLE)
    good = body.solve({"nodes": [HOLD, {"node": "5101", "FZ": -1.0}]})
    with pytest.raises(velmora.CaseError) as e:
        body.solve({"nodes": [HOLD, {"node": "5101", "FZ": bad}]})
    assert e.value.messages == [where] and str(e.value) == where
    with pytest.raises(velmora.CaseError) as e:
        body.study([{"name": "ok", "nodes": [HOLD]},
                    {"name": "gust", "motion": {"ddZ": bad}, "nodes": [HOLD]}])
    assert str(e.value) == ('case "gust" (cases[1]): motion: "ddZ" must be a finite number, '
                            "not " + repr(float(bad)))
    assert body.solve({"nodes": [HOLD, {"node": "5101", "FZ": -1.0}]}).q.tobytes() == \
        good.q.tobytes()


def test_any_sequence_serves_where_a_list_is_expected():
    body = velmora.read(EXAMPLE)
    case = {"motion": {"ddZ": -9.81}, "nodes": [HOLD, {"node": "5101", "FZ": -1.0}]}
    as_list = body.solve(case)
    as_others = body.solve({"motion": {"ddZ": np.float64(-9.81)},
                            "nodes": (dict(HOLD, hold=np.array(HOLD["hold"])),
                                      {"node": "5101", "FZ": np.int64(-1)})})
    assert as_others.q.tobytes() == as_list.q.tobytes()
    named = [dict(case, name="a"), dict(case, name="b")]
    by_list = body.study(named).to_json()
    assert body.study(tuple(named)).to_json() == by_list
    assert body.study(c for c in named).to_json() == by_list
    assert body.study({"cases": tuple(named)}).to_json() == by_list


def test_arrays_stay_read_only():
    body = velmora.read(EXAMPLE)
    res = body.solve({"nodes": [HOLD, {"node": "5101", "FZ": -1.0}]})
    for name in ("positions", "phi", "psi", "mdcm", "J", "Ct", "Cr", "Oe", "Ke"):
        a = getattr(body, name)
        before = a.tobytes()
        for view in (a, a[...], a.view(), np.asarray(a)):
            with pytest.raises(ValueError):
                view.setflags(write=True)
            with pytest.raises(ValueError):
                view.flat[0] = 1.0
        assert getattr(body, name).tobytes() == before
        copy = np.array(a)
        copy.flat[0] += 1.0  # a copy is the caller's
        assert getattr(body, name).tobytes() == before
    for a in (res.q, res.frame, res.percent, res.displacement):
        with pytest.raises(ValueError):
            a.setflags(write=True)
