# Shared fixtures of the Python module's tests: where the sources, the example and the batch
# command are (CTest passes them in the environment), and small SID files written on the spot.
import os
import pathlib

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VELMORA_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLE = SOURCE_DIR / "examples" / "lattice_boom.SID_FEM"
SAMPLES = pathlib.Path(os.environ.get("VELMORA_SAMPLES_DIR", SOURCE_DIR.parent / "shared" / "samples"))
EXAMPLE_CASE = SOURCE_DIR / "examples" / "lattice_boom_case.json"
REPORT = os.environ.get("VELMORA_REPORT", "")


def sid_text(names, positions, phi, ke, mass=2.0, header=None):
    """An SID file of len(names) nodes and len(ke) modes; phi[k][d][m], psi = 0, Ct = Cr = Oe = 0,
    mdCM = J = 0 except J11 = 1."""
    modes = len(ke)
    out = [header or f"  {len(names)}   {modes}    :hand-made test body", " part", "  refmod",
           f"   mass = {mass!r}", f"   nelastq = {modes}"]
    out += [f"   ielastq({m + 1}) = mode {m + 1}" for m in range(modes)]
    out += ["  end refmod", "  frame"]
    for k, name in enumerate(names):
        out.append(f"   new node = {name}")
        out.append("    origin")
        out += [f"     m0({d + 1},1) = {positions[k][d]!r}" for d in range(3)]
        out.append("    end origin")
        out.append("    phi")
        out += [f"     m0({d + 1},{m + 1}) = {phi[k][d][m]!r}" for d in range(3) for m in range(modes)]
        out.append("    end phi")
        out += ["    psi", "    end psi", "   end node"]
    out += ["  end frame", "  mdCM", "  end mdCM", "  J", "   m0(1,1) = 1.0", "  end J"]
    for block in ("Ct", "Cr", "Oe"):
        out += [f"  {block}", f"  end {block}"]
    out.append("  Ke")
    out += [f"   m0({i + 1},{j + 1}) = {ke[i][j]!r}" for i in range(modes) for j in range(modes)]
    out.append("  end Ke")
    return "\n".join(out) + "\n"


@pytest.fixture
def small_sid(tmp_path):
    """A 3-node, 2-mode body: a bar along x whose modes bend it in y and z."""
    path = tmp_path / "small.SID_FEM"
    phi = [[[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]],
           [[0.0, 0.0], [0.5, 0.0], [0.0, 0.25]],
           [[0.0, 0.0], [1.0, 0.0], [0.0, 0.75]]]
    path.write_text(sid_text(["root", "mid", "tip"], [[0, 0, 0], [1, 0, 0], [2, 0, 0]], phi,
                             [[4.0, 0.0], [0.0, 9.0]]))
    return path


def big_sid_text(nodes, modes):
    """A body of many modes on few nodes (diagonal Ke), so that a solve takes a while: node k at
    x = k with phi entries made from k, d and m."""
    out = [f"  {nodes}   {modes}    :big test body", " part", "  refmod", "   mass = 2.0",
           f"   nelastq = {modes}"]
    out += [f"   ielastq({m + 1}) = mode {m + 1}" for m in range(modes)]
    out += ["  end refmod", "  frame"]
    for k in range(nodes):
        out += [f"   new node = n{k}", "    origin", f"     m0(1,1) = {float(k)!r}",
                "    end origin", "    phi"]
        out += [f"     m0({d + 1},{m + 1}) = {((k * 7 + m * 3 + d) % 11 - 5) * 0.01 * k!r}"
                for d in range(3) for m in range(modes)]
        out += ["    end phi", "    psi", "    end psi", "   end node"]
    out += ["  end frame", "  mdCM", "  end mdCM", "  J", "   m0(1,1) = 1.0", "  end J"]
    for block in ("Ct", "Cr", "Oe"):
        out += [f"  {block}", f"  end {block}"]
    out += ["  Ke"] + [f"   m0({i + 1},{i + 1}) = {float(i + 1)!r}" for i in range(modes)]
    return "\n".join(out + ["  end Ke"]) + "\n"
