# Two bodies open in one process: each keeps its own model, load case and panels, so that what is
# done on one never shows in the other.
import json
import subprocess
import sys

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE

SMALL_CASE = {"nodes": [{"node": "root", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                        {"node": "tip", "FY": 3.0, "FZ": -1.5}]}


def alone(sid, case):
    """q of one solve in a fresh interpreter that holds nothing else."""
    code = ("import sys, json, velmora; r = velmora.read(sys.argv[1]).solve(json.loads(sys.argv[2]));"
            "print(r.q.tobytes().hex())")
    out = subprocess.run([sys.executable, "-c", code, str(sid), json.dumps(case)], check=True,
                         capture_output=True, text=True).stdout
    return bytes.fromhex(out.strip())


def test_interleaved_bodies_keep_their_own_state(small_sid):
    boom_case = json.loads(EXAMPLE_CASE.read_text())
    boom = velmora.read(EXAMPLE)
    first = boom.solve(boom_case)
    small = velmora.read(small_sid)
    assert (small.nodes, small.modes, small.names) == (3, 2, ["root", "mid", "tip"])
    assert boom.nodes == 205 and boom.names[0] == "1" and boom.positions.shape == (205, 3)
    s1 = small.solve(SMALL_CASE)
    again = boom.solve(boom_case)
    s2 = small.solve(SMALL_CASE)
    assert again.q.tobytes() == first.q.tobytes()
    assert s1.q.tobytes() == s2.q.tobytes() == alone(small_sid, SMALL_CASE)
    assert first.q.tobytes() == alone(EXAMPLE, boom_case)
    # A result keeps the solution it was made with, whatever its body solves later.
    assert first.reactions == again.reactions and len(s1.reactions) == 6


def test_a_load_case_stays_with_its_body():
    a, b = velmora.read(EXAMPLE), velmora.read(EXAMPLE)
    a.solve(EXAMPLE_CASE)
    # b never held anything: without holds its system is singular, whatever a holds.
    with pytest.raises(velmora.SolveError):
        b.solve({"nodes": [{"node": "5101", "FY": 1.0}]})
    tip = {"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                     {"node": "5101", "FZ": -100.0}]}
    rb = b.solve(tip)
    ra = a.solve(tip)
    assert ra.q.tobytes() == rb.q.tobytes()
    assert np.all(ra.q != a.solve(EXAMPLE_CASE).q)
