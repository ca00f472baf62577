# Body.study on the example's study file: the same cases, k*, kept modes and selection as
# velmora-report prints for it, each case's solution the same to the bit as solving it alone,
# and cases that fail recorded rather than raised.
import json
import re
import subprocess

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, REPORT, SOURCE_DIR

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"
HOLD = {"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}


@pytest.fixture(scope="module")
def body():
    return velmora.read(EXAMPLE)


@pytest.fixture(scope="module")
def study(body):
    return body.study(STUDY)


def test_the_batch_commands_summary(study, tmp_path):
    out = subprocess.run([REPORT, "-c", str(STUDY), "-o", str(tmp_path / "b.{case}.MPF"),
                          str(EXAMPLE)], check=True, capture_output=True, text=True).stdout
    keep = re.search(r"^KEEP: (.*)$", out, re.M).group(1)
    assert study.selection == [int(m) for m in keep.split()] == [1, 2, 5]
    assert study.names == ["gravity", "tip_force", "spin"] and len(study) == 3
    for c in study.cases:
        line = re.search(rf"^{c.name}: k\* = (\d+), modes ([\d ]+), error (\S+) %$", out, re.M)
        assert c.status == "solved" and c.keep == int(line.group(1))
        assert c.keep_modes == [int(m) for m in line.group(2).split()]
        assert "%.3g" % (100 * c.errors[c.keep - 1]) == line.group(3)
        assert study.per_case[c.name] == c.keep_modes
        assert study[c.name].keep == c.keep


def batch_documents(tmp_path, case_file, *args):
    js, csv = tmp_path / "study.json", tmp_path / "study.csv"
    run = subprocess.run([REPORT, "-c", str(case_file), "--json", str(js), "--csv", str(csv),
                          "--no-mpf", *args, str(EXAMPLE)], capture_output=True, text=True)
    return run.returncode, js.read_text(), csv.read_text(), run.stderr


@pytest.mark.parametrize("tolerance, limit", [(1.0, 0.0), (0.25, 2.5)])
def test_documents_are_the_batch_commands(body, tmp_path, tolerance, limit):
    status, js, csv, _ = batch_documents(tmp_path, STUDY, "--tolerance", repr(tolerance),
                                         "-l", repr(limit))
    s = body.study(STUDY, tolerance=tolerance)
    assert status == 0 and s.to_json(limit) == js and s.to_csv() == csv
    assert s.to_json(tmp_path / "written.json", limit=limit) is None
    assert (tmp_path / "written.json").read_text() == js
    doc = json.loads(js)
    assert doc["selection"] == {"modes": s.selection, "per_case": s.per_case}
    for c, d in zip(s.cases, doc["cases"]):
        assert (d["name"], d["status"], d["keep"]) == (c.name, c.status, c.keep)
        assert d["truncation"] == c.truncation
        assert [m["q"] for m in d["modes"]] == c.result.q.tolist()


def test_each_case_as_solved_alone(body, study):
    cases = json.loads(STUDY.read_text())["cases"]
    for case, c in zip(cases, study.cases):
        alone = body.solve({k: v for k, v in case.items() if k != "name"})
        assert c.result.q.tobytes() == alone.q.tobytes()
        assert c.result.to_json() == alone.to_json()


def test_truncation_curves(study):
    for c in study.cases:
        curve = c.truncation
        assert [p["k"] for p in curve] == list(range(1, 11))
        q = np.abs(c.result.q)
        for p in curve:
            # S_k: the k largest |q|, listed in mode order.
            top = sorted(sorted(range(10), key=lambda i: -q[i])[:p["k"]])
            assert p["modes"] == [i + 1 for i in top]
        assert c.errors.tolist() == [p["error"] for p in curve]
        assert curve[-1]["error"] == 0.0  # all modes kept: no error
        # k*: the first k whose error meets the tolerance (a fraction against percent).
        meets = [e <= study.tolerance / 100 for e in c.errors]
        assert c.keep == meets.index(True) + 1


def test_tolerance_and_failed_cases(body, tmp_path):
    cases = [{"name": "loose", "nodes": [{"node": "5101", "FZ": -1.0}]},
             {"name": "held", "nodes": [HOLD, {"node": "5101", "FZ": -1.0}]},
             {"name": "idle", "nodes": [HOLD]}]
    s = body.study(cases, tolerance=0.0)
    assert [c.status for c in s.cases] == ["not solved", "solved", "trivial"]
    assert s["loose"].result is None and s["idle"].result is None and s["idle"].keep == 0
    assert s["held"].keep == 10  # only the full set has no error at all
    assert s.selection == list(range(1, 11)) and s.tolerance == 0.0
    # velmora-report writes the same study document for them, and exits 3 (a case not solved).
    path = tmp_path / "failing.json"
    path.write_text(json.dumps({"cases": cases}))
    status, js, csv, err = batch_documents(tmp_path, path, "--tolerance", "0")
    assert status == 3 and s.to_json() == js and s.to_csv() == csv
    # ... and shows the messages that the study keeps with each case (its notes after them).
    notes = "".join(l for l in err.splitlines(True) if l.startswith("velmora-report: note: "))
    assert notes.startswith("velmora-report: note: loose: 0 held degrees of freedom")
    shown = err[: len(err) - len(notes)]
    shown = shown.replace("VELMORA: WARNING: ", "").replace("VELMORA: ERROR: ", "")
    assert shown == "".join(m + "\n" for c in s.cases for m in c.messages)
    assert s["loose"].messages[-1] == "loose: Computation of weighing coefficients not successful"
    assert s["idle"].messages == ["idle: Trivial solution vector, all elements are zero"]
    assert s["held"].messages == []
    with pytest.raises(ValueError):
        body.study(cases, tolerance=101)


def test_study_errors(body):
    with pytest.raises(velmora.CaseError, match="named cases"):
        body.study({"nodes": [HOLD]})
    with pytest.raises(velmora.CaseError) as e:
        body.study([{"name": "a", "nodes": [HOLD]}, {"name": "a", "nodes": [HOLD]}])
    assert "a" in str(e.value)
    with pytest.raises(velmora.CaseError, match="Body.study"):
        body.solve(STUDY)
    with pytest.raises(KeyError):
        body.study(STUDY)["nope"]


def test_a_case_whose_solution_is_not_finite_is_not_solved(body):
    # Before, the study took it as solved with q = nan while solve() of the same case raised.
    fast = {"motion": {"dALPHA": 1e155}, "nodes": [HOLD, {"node": "5101", "FZ": -1.0}]}
    with pytest.raises(velmora.SolveError) as e:
        body.solve(fast)
    s = body.study([dict(fast, name="fast"), {"name": "held", "nodes": fast["nodes"]}])
    assert [c.status for c in s.cases] == ["not solved", "solved"]
    assert s["fast"].result is None
    assert s["fast"].messages == ["fast: " + m for m in e.value.messages]
