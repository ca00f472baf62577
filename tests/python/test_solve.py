# Body.solve on the example case: the same solution as velmora-report gives for the same files,
# whether the case comes as a path or as a dict.
import json
import subprocess

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE, REPORT


@pytest.fixture(scope="module")
def solved():
    body = velmora.read(EXAMPLE)
    return body, body.solve(EXAMPLE_CASE)


def batch(tmp_path, *args):
    """The JSON document and CSV table that velmora-report writes for the example case."""
    js, csv = tmp_path / "boom.json", tmp_path / "boom.csv"
    subprocess.run([REPORT, "-c", str(EXAMPLE_CASE), "--json", str(js), "--csv", str(csv),
                    "--no-mpf", *args, str(EXAMPLE)], check=True, capture_output=True)
    return js.read_text(), csv.read_text()


def bits(values):
    return np.array(values, dtype=np.float64).tobytes()


@pytest.mark.parametrize("limit", [0.0, 1.0, 37.5])
def test_documents_are_the_batch_commands(solved, tmp_path, limit):
    res = solved[1]
    js, csv = batch(tmp_path, "-l", repr(limit))
    assert res.to_json(limit) == js
    assert res.to_csv() == csv
    doc = json.loads(js)
    assert res.q.tobytes() == bits([m["q"] for m in doc["modes"]])
    assert res.percent.tobytes() == bits([m["percent"] for m in doc["modes"]])
    assert res.rank == [m["rank"] for m in doc["modes"]]
    assert res.frame.tobytes() == bits([doc["frame"][k] for k in
                                        ("X", "Y", "Z", "ALPHA", "BETA", "GAMMA")])
    assert res.reactions == [(r["node"], r["dof"], r["value"]) for r in doc["reactions"]]
    assert res.displacement.tobytes() == bits([n["displacement"] for n in doc["nodes"]])
    for k in (0, 100, 204):
        assert res.node_percent(k).tobytes() == bits(doc["nodes"][k]["percent"])
    assert res.case == doc["case"]


@pytest.mark.parametrize("limit", [0.0, 37.5])
def test_the_document_written_to_a_file_is_the_batch_commands(solved, tmp_path, limit):
    res = solved[1]
    js, _ = batch(tmp_path, "-l", repr(limit))
    out = tmp_path / "out.json"
    assert res.to_json(out, limit=limit) is None
    assert out.read_text() == js
    (tmp_path / "again.json").write_text("old text")
    assert res.to_json(str(tmp_path / "again.json"), limit) is None
    assert (tmp_path / "again.json").read_text() == js
    assert res.to_json(limit=limit) == js and res.to_json(None, limit) == js
    with pytest.raises(OSError, match="no/such/folder"):
        res.to_json(tmp_path / "no" / "such" / "folder" / "x.json")
    with pytest.raises(TypeError):
        res.to_json(1.0, limit=2.0)


def test_limit_is_checked(solved):
    for bad in (-1.0, 100.5, float("nan")):
        with pytest.raises(ValueError):
            solved[1].to_json(bad)
        with pytest.raises(ValueError):
            solved[1].to_json("unwritten.json", limit=bad)


def test_dict_and_path_give_the_same_bits(solved):
    body, res = solved
    again = body.solve(json.loads(EXAMPLE_CASE.read_text()))
    assert again.q.tobytes() == res.q.tobytes()
    assert again.frame.tobytes() == res.frame.tobytes()
    assert again.reactions == res.reactions


def test_reactions_name_the_held_node(solved):
    res = solved[1]
    assert [(n, d) for n, d, _ in res.reactions] == [
        ("1", d) for d in ("TX", "TY", "TZ", "RX", "RY", "RZ")]
    assert res.warnings == [] and res.frame.shape == (6,) and not res.q.flags.writeable


def test_numpy_numbers_in_a_case_dict(solved):
    body, res = solved
    case = json.loads(EXAMPLE_CASE.read_text())
    case["motion"]["ddZ"] = np.float64(case["motion"]["ddZ"])
    case["nodes"][1]["FY"] = np.int64(250)
    assert body.solve(case).q.tobytes() == res.q.tobytes()


def test_displacement_is_the_mode_shapes_times_q(solved):
    body, res = solved
    d = res.displacement
    assert d.shape == (205, 6) and not d.flags.writeable
    shapes = np.concatenate([body.phi, body.psi], axis=1)  # nodes x 6 x modes
    q = [float(v) for v in res.q]
    for k in (0, 57, 204):
        for j in range(6):
            s = 0.0
            for m in range(body.modes):  # mode order, one rounding per operation
                s = s + float(shapes[k, j, m]) * q[m]
            assert d[k, j] == s, (k, j)
    assert np.all(d[0] == 0.0) and np.all(d[204, :3] != 0.0)  # held root, moving tip


def test_node_percent_shares_each_dof_among_the_modes(solved):
    body, res = solved
    shapes = np.concatenate([body.phi, body.psi], axis=1)
    q = [float(v) for v in res.q]
    for k in (0, 57, 204):
        p = res.node_percent(k)
        assert p.shape == (6, body.modes)
        for d in range(6):
            c = [abs(q[i] * float(shapes[k, d, i])) for i in range(body.modes)]
            total = 0.0
            for x in c:
                total += x
            want = [100.0 * x / total if total > 0.0 else 0.0 for x in c]
            assert p[d].tolist() == want, (k, d)
    assert not res.node_percent(0).any() and abs(res.node_percent(204).sum(axis=1) - 100).max() < 1e-9
    with pytest.raises(IndexError):
        res.node_percent(205)


def test_results_share_the_bodys_mode_shapes_and_outlive_it(tmp_path):
    """Results and the body hold the positions and mode shapes once: the body's own calls
    between them (another solve, a study, its arrays and check) leave every result's document
    as it was, and the results stay whole after the body is gone."""
    import gc
    js, _ = batch(tmp_path)
    body = velmora.read(EXAMPLE)
    first = body.solve(EXAMPLE_CASE)
    phi, positions = body.phi.copy(), body.positions.copy()
    body.check()
    second = body.solve(json.loads(EXAMPLE_CASE.read_text()))
    study = body.study({"cases": [dict(json.loads(EXAMPLE_CASE.read_text()), name="a")]}, 5.0)
    assert first.to_json() == js and second.to_json() == js
    assert study["a"].result.to_json() == js
    assert body.phi.tobytes() == phi.tobytes()
    assert body.positions.tobytes() == positions.tobytes()
    third = body.solve(EXAMPLE_CASE)
    del body
    gc.collect()
    for res in (first, second, third, study["a"].result):
        assert res.to_json() == js
        res.to_json(tmp_path / "out.json")
        assert (tmp_path / "out.json").read_text() == js


def test_reading_solving_and_writing_documents_leave_numpy_and_inspect_unimported(tmp_path):
    """numpy is imported when an array is first asked for, never by reading, solving, a study
    or their documents (its import is a good part of such a process's memory); inspect and
    textwrap only by whoever asks for a signature (the module's own import needs neither)."""
    import os
    import sys
    child = f"""
import sys, velmora
body = velmora.read({str(EXAMPLE)!r})
res = body.solve({str(EXAMPLE_CASE)!r})
res.to_json({str(tmp_path / "r.json")!r}); res.to_csv(); res.rank
study = body.study({{"cases": [{{"name": "a", "nodes": [{{"index": 0, "hold": ["TX", "TY", "TZ"]}},
                                                  {{"index": 3, "FZ": 5.0}}]}}]}}, 5.0)
study.to_json({str(tmp_path / "s.json")!r})
assert "numpy" not in sys.modules, "imported by the calls"
assert not {{"inspect", "textwrap"}} & set(sys.modules), "imported by the module or the calls"
assert res.q.dtype.name == "float64" and "numpy" in sys.modules
"""
    subprocess.run([sys.executable, "-c", child], check=True, env=dict(os.environ))
