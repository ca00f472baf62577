# Body.write_reduced on the example: the same kept modes, corrections and file as
# velmora-report --write-body writes for the same study, a subset of given modes, and the
# refusals.
import re
import subprocess

import pytest

import velmora
from conftest import EXAMPLE, REPORT, SOURCE_DIR

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"


@pytest.fixture(scope="module")
def body():
    return velmora.read(EXAMPLE)


def test_the_same_body_as_the_batch_command(body, tmp_path):
    modes, hz = body.write_reduced(tmp_path / "py.SID_FEM", cases=STUDY, static_corrections=True)
    out = subprocess.run([REPORT, "--write-body", str(tmp_path / "cli.SID_FEM"),
                          "--static-corrections", "-c", str(STUDY), str(EXAMPLE)],
                         check=True, capture_output=True, text=True).stdout
    assert modes == [1, 2, 5]
    assert ["%.4f" % f for f in hz] == re.findall(r"Static correction \d: (\S+) Hz", out)
    assert (tmp_path / "py.SID_FEM").read_bytes() == (tmp_path / "cli.SID_FEM").read_bytes()
    reduced = velmora.read(tmp_path / "py.SID_FEM")
    assert reduced.modes == 6 and reduced.warnings == []


def test_given_modes(body, tmp_path):
    for modes in ("1-2,5", [5, 1, 2], (1, 2, 5)):
        kept, hz = body.write_reduced(tmp_path / "s.SID_FEM", modes=modes)
        assert kept == [1, 2, 5] and hz == []
        assert velmora.read(tmp_path / "s.SID_FEM").modes == 3


def test_refusals(body, tmp_path):
    with pytest.raises(ValueError, match=r"mode 11 does not exist \(the body has 10 modes\)"):
        body.write_reduced(tmp_path / "x.SID_FEM", modes=[1, 11])
    with pytest.raises(ValueError, match="needs the cases of a study"):
        body.write_reduced(tmp_path / "x.SID_FEM")
    with pytest.raises(ValueError, match="needs the cases of a study"):
        body.write_reduced(tmp_path / "x.SID_FEM", modes="1", static_corrections=True)
    with pytest.raises(TypeError):
        body.write_reduced(tmp_path / "x.SID_FEM", modes=[1.5])
    with pytest.raises(ValueError, match="would overwrite the model file"):
        body.write_reduced(EXAMPLE, modes="1")
    with pytest.raises(OSError):
        body.write_reduced(tmp_path / "no" / "such" / "x.SID_FEM", modes="1")
    assert not (tmp_path / "x.SID_FEM").exists()
