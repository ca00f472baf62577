# What the batch command gives, from Python: the model check's document and frequencies, and the
# MPF report of a solution or of a study's case and the chart file of a solution, byte for byte.
import json
import os
import shutil
import subprocess
import sys

import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE, REPORT, SOURCE_DIR

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"
needs_report = pytest.mark.skipif(not REPORT, reason="VELMORA_REPORT (the batch command) not given")


@pytest.fixture(scope="module")
def body():
    return velmora.read(EXAMPLE)


@needs_report
def test_check_is_the_batch_commands_document(body, tmp_path):
    out = tmp_path / "check.json"
    subprocess.run([REPORT, "--check", "--json", str(out), str(EXAMPLE)], check=True,
                   capture_output=True)
    assert body.check() == json.loads(out.read_text())
    assert body.check()["format"] == "velmora-check"
    hz = [f["hz"] for f in body.check()["frequencies"]]
    assert body.frequencies.tolist() == hz and len(hz) == body.modes
    assert body.frequencies.flags.writeable is False


@needs_report
@pytest.mark.parametrize("limit", [0.0, 0.3, 2.5, 50.0])
def test_write_report_is_the_batch_commands_mpf(body, tmp_path, monkeypatch, limit):
    (tmp_path / "batch").mkdir()
    (tmp_path / "py").mkdir()
    subprocess.run([REPORT, "-c", str(EXAMPLE_CASE), "-l", str(limit), "-o", "boom.MPF",
                    str(EXAMPLE)], check=True, capture_output=True, cwd=tmp_path / "batch")
    res = body.solve(EXAMPLE_CASE)
    monkeypatch.chdir(tmp_path / "py")
    res.write_report("boom.MPF", limit=limit)
    assert (tmp_path / "py" / "boom.MPF").read_bytes() == \
        (tmp_path / "batch" / "boom.MPF").read_bytes()
    res.write_report(tmp_path / "py" / "again.MPF", limit)  # a PathLike, the path as given
    assert (tmp_path / "py" / "again.MPF").read_text().startswith(
        "DATAFILE: " + str(tmp_path / "py" / "again.MPF") + "\n")


@needs_report
def test_a_study_cases_report_is_the_batch_commands(body, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    subprocess.run([REPORT, "-c", str(STUDY), "-o", "b.{case}.MPF", str(EXAMPLE)], check=True,
                   capture_output=True)
    study = body.study(STUDY)
    body.solve(EXAMPLE_CASE)  # the body moves on; the study's results keep their own
    for name in study.names:
        batch = (tmp_path / f"b.{name}.MPF").read_bytes()
        (tmp_path / f"b.{name}.MPF").unlink()
        study[name].result.write_report(f"b.{name}.MPF")
        assert (tmp_path / f"b.{name}.MPF").read_bytes() == batch


def test_write_report_refuses_what_it_cannot_write(body, tmp_path):
    res = body.solve(EXAMPLE_CASE)
    with pytest.raises(OSError, match="Cannot write data file"):
        res.write_report(tmp_path / "no" / "such" / "dir.MPF")
    with pytest.raises(OSError):
        res.write_report(EXAMPLE)  # the model's own file is never replaced
    assert velmora.read(EXAMPLE).nodes == body.nodes
    with pytest.raises(ValueError):
        res.write_report(tmp_path / "r.MPF", limit=101.0)
    with pytest.raises(ValueError):
        res.write_report(str(tmp_path) + "/r\0.MPF")
    assert not os.listdir(tmp_path)


def test_plot_onto_matplotlib_axes(body):
    matplotlib = pytest.importorskip("matplotlib", reason="matplotlib is not installed")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import csv
    import io
    res = body.solve(EXAMPLE_CASE)
    fig, ax = plt.subplots()
    assert res.plot(ax) is ax
    assert [b.get_height() for b in ax.patches] == res.percent.tolist()
    rows = [r for r in csv.DictReader(io.StringIO(res.to_csv())) if r["rank"]]
    assert ax.lines[0].get_ydata().tolist() == [float(r["cumulative_percent"]) for r in rows]
    assert ax.get_title() == "lattice_boom.SID_FEM: participation of the modes"
    plt.close(fig)


@needs_report
@pytest.mark.parametrize("chart, options, kwargs", [
    ("boom.svg", [], {}),
    ("boom.png", [], {}),
    ("boom.svg", ["--plot-by-rank", "--plot-size", "640x480", "--tolerance", "5"],
     {"by_rank": True, "size": (640, 480), "tolerance": 5.0}),
])
def test_plot_to_a_file_is_the_batch_commands_chart(body, tmp_path, chart, options, kwargs):
    subprocess.run([REPORT, "-c", str(EXAMPLE_CASE), "-o", str(tmp_path / "b.MPF"), "--plot",
                    str(tmp_path / ("b." + chart))] + options + [str(EXAMPLE)], check=True,
                   capture_output=True)
    res = body.solve(EXAMPLE_CASE)
    assert res.plot(tmp_path / chart, **kwargs) is None
    assert (tmp_path / chart).read_bytes() == (tmp_path / ("b." + chart)).read_bytes()


def test_plot_to_a_file_refuses_what_it_cannot_write(body, tmp_path):
    res = body.solve(EXAMPLE_CASE)
    with pytest.raises(ValueError, match=r"\.svg, \.png or \.pdf"):
        res.plot(tmp_path / "chart.txt")
    with pytest.raises(OSError):
        res.plot(tmp_path / "no" / "such" / "chart.svg")
    assert not os.listdir(tmp_path)


def test_plot_to_a_file_names_where_it_looked_for_the_plug_in(tmp_path):
    # The module alone in a folder of its own: no chart plug-in beside it nor installed for it.
    build = os.environ.get("VELMORA_BUILD_DIR", "")
    module = [f for f in os.listdir(os.path.join(build, "python")) if f.startswith("velmora.")] \
        if build else []
    if not module:
        pytest.skip("VELMORA_BUILD_DIR (the build folder) not given")
    alone = tmp_path / "a" / "b"
    alone.mkdir(parents=True)
    shutil.copy(os.path.join(build, "python", module[0]), alone)
    script = ("import velmora\n"
              "r = velmora.read(%r).solve(%r)\n"
              "try:\n    r.plot(%r)\n"
              "except RuntimeError as e:\n    print(e)\n" %
              (str(EXAMPLE), str(EXAMPLE_CASE), str(tmp_path / "chart.svg")))
    out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True,
                         text=True, env=dict(os.environ, PYTHONPATH=str(alone))).stdout
    assert "no chart plug-in found beside" in out
    # the build folder, the installed folder and pip's folder beside the module
    assert str(alone) + "/.." in out and out.count(str(alone) + "/") == 3
    assert not (tmp_path / "chart.svg").exists()
