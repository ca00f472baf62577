# The notebook-style example, run from a shell as a new user would: from another folder, with
# matplotlib (a chart file) and without it (a table).
import os
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR

SCRIPT = SOURCE_DIR / "examples" / "lattice_boom_study.py"


def run(cwd, env_extra=None, *args):
    env = dict(os.environ, **(env_extra or {}))
    return subprocess.run([sys.executable, str(SCRIPT), *args], cwd=cwd, env=env, check=True,
                          capture_output=True, text=True).stdout


def test_with_matplotlib(tmp_path):
    pytest.importorskip("matplotlib")
    out = run(tmp_path)
    assert "KEEP: 1 2 5" in out and "spin       k* = 1, modes [1]" in out
    chart = tmp_path / "lattice_boom_participation.png"
    assert chart.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_without_matplotlib(tmp_path):
    blocker = tmp_path / "blocker"
    blocker.mkdir()
    (blocker / "matplotlib.py").write_text("raise ImportError('no matplotlib here')\n")
    path = os.pathsep.join([str(blocker), os.environ.get("PYTHONPATH", "")])
    out = run(tmp_path, {"PYTHONPATH": path})
    assert "matplotlib is not installed" in out and "KEEP: 1 2 5" in out
    assert "gravity  tip_force       spin" in out
    assert not (tmp_path / "lattice_boom_participation.png").exists()
