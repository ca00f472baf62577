#!/usr/bin/env python3
"""bench_to_json_memory: the peak resident memory of a fresh Python process that reads a body of
8,000 nodes x 100 modes (written by bench_read_sid), solves a case (node 0 held, ten nodes
loaded) and writes its JSON results with Result.to_json(path), beside velmora-report --no-mpf
--json on the same files, the same for Result.to_json() kept as a str, and a study of 3 named
cases (that case, and two with one node loaded each) written with Study.to_json(path) beside
velmora-report --no-mpf --json on the study's file. Each run is a fresh process, 3 rounds,
medians; prints figures and passes or fails nothing.

    PYTHONPATH=build/python python3 bench/python/bench_to_json_memory.py [build dir]
"""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
work = pathlib.Path(tempfile.mkdtemp(prefix="bench_to_json_"))
sid = work / "body.SID_FEM"
subprocess.run([str(build / "bench/sid/bench_read_sid"), "8000", "100", str(sid)], check=True,
               capture_output=True)
hold = {"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}
loads = [{"index": 800 * i + 5, "FZ": 100.0 + i, "FX": -20.0 * i} for i in range(10)]
(work / "case.json").write_text(json.dumps({"nodes": [hold] + loads}))
study_cases = [{"name": "all", "nodes": [hold] + loads}] + [
    {"name": f"one{i}", "nodes": [hold, loads[i]]} for i in (3, 7)]
(work / "study.json").write_text(json.dumps({"cases": study_cases}))

CHILD = """
import sys, velmora
body = velmora.read(sys.argv[1])
if sys.argv[4] == "study":
    body.study(sys.argv[2], 1.0).to_json(sys.argv[3])
else:
    res = body.solve(sys.argv[2])
    del body
    if sys.argv[4] == "file":
        res.to_json(sys.argv[3])
    else:
        text = res.to_json()
"""
env = dict(os.environ, PYTHONPATH=str(build / "python"))


def peak(cmd):
    """The peak resident memory of a fresh process running cmd, in MiB (its own rusage)."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"{cmd[0]} failed with {p.returncode}")
    return usage.ru_maxrss / 1024.0


def python_peak(how, cases="case.json", out="py.json"):
    return peak([sys.executable, "-c", CHILD, str(sid), str(work / cases), str(work / out), how])


def batch_peak(cases="case.json", out="batch.json"):
    return peak([str(build / "velmora-report"), "-c", str(work / cases), "--no-mpf",
                 "--json", str(work / out), str(sid)])


rows = []
for _ in range(3):
    rows.append((batch_peak(), python_peak("file"), python_peak("str"),
                 batch_peak("study.json", "batch_study.json"),
                 python_peak("study", "study.json", "py_study.json")))
same = (work / "py.json").read_bytes() == (work / "batch.json").read_bytes()
same_study = (work / "py_study.json").read_bytes() == (work / "batch_study.json").read_bytes()
b, f, s, bs, fs = (statistics.median(r[i] for r in rows) for i in range(5))
print(f"8,000 nodes x 100 modes, {sid.stat().st_size / 1e6:.0f} MB SID file, "
      f"{(work / 'batch.json').stat().st_size / 1e6:.0f} MB JSON (same bytes: {same})")
print(f"  velmora-report --no-mpf --json           peak {b:7.1f} MiB")
print(f"  Python Result.to_json(path)              peak {f:7.1f} MiB = {f / b:.2f} x")
print(f"  Python Result.to_json() kept as a str    peak {s:7.1f} MiB = {s / b:.2f} x")
print(f"study of 3 cases (same bytes: {same_study})")
print(f"  velmora-report --no-mpf --json           peak {bs:7.1f} MiB")
print(f"  Python Study.to_json(path)               peak {fs:7.1f} MiB = {fs / bs:.2f} x")
for p in work.iterdir():
    p.unlink()
os.rmdir(work)
