# velmora.read: the arrays of the example body against an independent reading of its file, the
# shapes, the read-only copies, and the version.
import re

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, SAMPLES, SOURCE_DIR

BLOCKS = {"origin", "phi", "psi", "mdCM", "J", "Ct", "Cr", "Oe", "Ke"}


def parse_sid(path):
    """The m0 entries of every block, by block and node, read with a plain state machine."""
    lines = path.read_text().splitlines()
    header = re.findall(r"\d+", lines[0])
    nodes, modes = int(header[0]), int(header[1])
    names, labels, node_blocks, body = [], [], [], {}
    block, mass = None, None
    for line in lines[1:]:
        s = line.strip()
        if s.startswith("mass") and mass is None:
            mass = float(s.split("=", 1)[1].replace("D", "E"))
        elif s.startswith("ielastq("):
            labels.append(s.split("=", 1)[1])
        elif s.startswith("new node"):
            names.append(s.split("=", 1)[1].strip())
            node_blocks.append({})
        elif s in BLOCKS:
            block = s
            entries = {}
            (node_blocks[-1] if s in ("origin", "phi", "psi") else body)[s] = entries
        elif s == f"end {block}":
            block = None
        elif block and s.startswith("m0("):
            i, j = (int(x) for x in re.match(r"m0\(\s*(\d+),\s*(\d+)\)", s).groups())
            entries[(i, j)] = float(s.split("=", 1)[1].replace("D", "E"))
    return nodes, modes, mass, names, labels, node_blocks, body


def assert_arrays_equal_the_file(body, path):
    nodes, modes, mass, names, labels, node_blocks, blocks = parse_sid(path)
    assert (body.nodes, body.modes, body.mass, body.names) == (nodes, modes, mass, names)
    pos = np.zeros((nodes, 3))
    phi = np.zeros((nodes, 3, modes))
    psi = np.zeros((nodes, 3, modes))
    for k, b in enumerate(node_blocks):
        for (i, _), v in b["origin"].items():
            pos[k, i - 1] = v
        for (i, j), v in b["phi"].items():
            phi[k, i - 1, j - 1] = v
        for (i, j), v in b["psi"].items():
            psi[k, i - 1, j - 1] = v
    assert np.array_equal(body.positions, pos)
    assert np.array_equal(body.phi, phi) and np.array_equal(body.psi, psi)
    assert np.count_nonzero(phi) > 0  # the comparison is not one of zeros
    sym = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]
    J = np.zeros((3, 3))
    for (i, _), v in blocks["J"].items():
        r, c = sym[i - 1]
        J[r, c] = J[c, r] = v
    assert np.array_equal(body.J, J)
    assert np.array_equal(body.mdcm, [blocks["mdCM"].get((i, 1), 0.0) for i in (1, 2, 3)])
    for name, cols in (("Ct", 3), ("Cr", 3), ("Oe", 6), ("Ke", modes)):
        want = np.zeros((modes, cols))
        for (i, j), v in blocks[name].items():
            want[i - 1, j - 1] = v
        assert np.array_equal(getattr(body, name), want), name
    assert body.warnings == []
    return labels


@pytest.fixture(scope="module")
def example():
    return velmora.read(EXAMPLE)


def test_example_arrays_equal_the_file(example):
    labels = assert_arrays_equal_the_file(example, EXAMPLE)
    assert example.file == "lattice_boom.SID_FEM" and example.nodes == 205
    # The mode list shows the text after "=" as the file has it.
    assert example.mode_labels == labels


@pytest.mark.skipif(not SAMPLES.is_dir(), reason="no sample files beside the project")
@pytest.mark.parametrize("name", ["Beam_3m", "balken1m", "beam", "cartopPragV32"])
def test_sample_arrays_equal_the_file(name):
    path = SAMPLES / f"{name}.SID_FEM"
    if not path.exists():
        pytest.skip(f"{path} is absent")
    assert_arrays_equal_the_file(velmora.read(path), path)


def test_arrays_are_read_only_copies(example):
    body = example
    for name in ("positions", "phi", "psi", "mdcm", "J", "Ct", "Cr", "Oe", "Ke"):
        a = getattr(body, name)
        assert a.dtype == np.float64 and not a.flags.writeable, name
        with pytest.raises(ValueError):
            a[(0,) * a.ndim] = 1.0
        assert getattr(body, name) is a  # made once
    writable = np.array(body.phi)
    writable[0, 0, 0] = 5.0
    assert body.phi[0, 0, 0] == 0.0


def test_version_is_the_projects():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    assert velmora.__version__ == re.search(r"project\(velmora VERSION ([\d.]+)", text).group(1)
    assert velmora.read.__doc__ and velmora.Body.solve.__doc__ and velmora.Result.q.__doc__
