#!/usr/bin/env python3
"""bench_velmora: the Python module on a body of 8,000 nodes and 100 modes (optional arguments:
nodes, modes), written to /tmp: the time of velmora.read, of the first access to the mode
shapes, of one solve, of its JSON document, and of a study of 20 cases, beside velmora-report
on the same files. Prints figures; passes or fails nothing.

    PYTHONPATH=build/python python3 bench/python/bench_velmora.py [NODES MODES]
"""
import json
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time

import velmora

nodes = int(sys.argv[1]) if len(sys.argv) > 1 else 8000
modes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
root = pathlib.Path(__file__).resolve().parents[2]
report = root / "build" / "velmora-report"
work = pathlib.Path(tempfile.mkdtemp(prefix="bench_velmora_"))
sid = work / "big.SID_FEM"

rnd = random.Random(1)
with sid.open("w") as f:
    f.write(f"  {nodes}  {modes}  :benchmark body\n part\n  refmod\n   mass = 1.0D+03\n")
    f.write(f"   nelastq = {modes}\n")
    f.writelines(f"   ielastq({m + 1}) = mode {m + 1}\n" for m in range(modes))
    f.write("  end refmod\n  frame\n")
    for k in range(nodes):
        f.write(f"   new node = {k + 1}\n    origin\n")
        f.write(f"     m0(1,1) = {0.01 * k!r}\n     m0(2,1) = {0.1 * (k % 7)!r}\n")
        f.write("    end origin\n    phi\n")
        f.writelines(f"     m0({d + 1},{m + 1}) = {rnd.uniform(-1, 1)!r}\n"
                     for d in range(3) for m in range(modes))
        f.write("    end phi\n    psi\n    end psi\n   end node\n")
    f.write("  end frame\n  mdCM\n   m0(1,1) = 40.0\n  end mdCM\n  J\n   m0(1,1) = 10.0\n")
    f.write("   m0(2,1) = 400.0\n   m0(3,1) = 400.0\n  end J\n")
    for block, cols in (("Ct", 3), ("Cr", 3), ("Oe", 6)):  # every mode couples to the motion
        f.write(f"  {block}\n")
        f.writelines(f"   m0({m + 1},{j + 1}) = {rnd.uniform(-5, 5)!r}\n"
                     for m in range(modes) for j in range(cols))
        f.write(f"  end {block}\n")
    f.write("  Ke\n")
    f.writelines(f"   m0({m + 1},{m + 1}) = {(2.0 * (m + 1)) ** 2!r}\n" for m in range(modes))
    f.write("  end Ke\n")

hold = {"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}
case = {"motion": {"ddZ": -9.81}, "nodes": [hold, {"node": str(nodes), "FY": 100.0}]}
(work / "case.json").write_text(json.dumps(case))
cases = [{"name": "gravity", "motion": {"ddZ": -9.81}, "nodes": [hold]}]
cases += [{"name": f"acc{i}", "motion": {k: 0.5 * i}, "nodes": [hold]}
          for i, k in enumerate(("ddALPHA", "ddBETA", "ddGAMMA"), 1)]
cases += [{"name": f"spin{i}", "motion": {k: 1.5}, "nodes": [hold]}
          for i, k in enumerate(("dALPHA", "dBETA", "dGAMMA"), 1)]
cases += [{"name": f"load{i}", "nodes": [hold, {"node": str(1 + i * (nodes // 14)), "FY": 1e3}]}
          for i in range(1, 14)]
(work / "study.json").write_text(json.dumps({"cases": cases}))


def timed(what, f):
    t = time.perf_counter()
    r = f()
    print(f"{what:48s} {time.perf_counter() - t:8.3f} s")
    return r


print(f"{nodes} nodes x {modes} modes, {sid.stat().st_size / 1e6:.0f} MB SID file in {work}")
body = timed("velmora.read", lambda: velmora.read(sid))
timed("first body.phi (copy into numpy)", lambda: body.phi)
timed("second body.phi (the same copy)", lambda: body.phi)
res = timed("body.solve (one case)", lambda: body.solve(case))
timed("result.displacement", lambda: res.displacement)
text = timed("result.to_json()", lambda: res.to_json())
print(f"{'':48s} {len(text) / 1e6:8.1f} MB")
timed("body.study (20 cases with their curves)", lambda: body.study(cases))
timed("velmora-report: read, solve, --json (whole run)",
      lambda: subprocess.run([str(report), "-c", str(work / "case.json"), "--json",
                              str(work / "r.json"), "--no-mpf", str(sid)], check=True,
                             capture_output=True))
timed("velmora-report: read, study of 20 cases, --json",
      lambda: subprocess.run([str(report), "-c", str(work / "study.json"), "--json",
                              str(work / "s.json"), "--no-mpf", str(sid)], check=True,
                             capture_output=True))
for p in work.iterdir():
    p.unlink()
os.rmdir(work)
