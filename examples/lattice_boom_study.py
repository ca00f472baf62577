#!/usr/bin/env python3
"""Which modes must the example boom keep? A notebook-style tour of the Python module.

Run it from the project folder after a build (each "# %%" block is a notebook cell):

    PYTHONPATH=build/python python3 examples/lattice_boom_study.py [CHART.png]

It reads the example boom, solves its load case, runs the study of its three cases (gravity,
a tip force, a spin) and draws the participation of the modes in each case with matplotlib
into CHART.png (default: lattice_boom_participation.png in the current folder). Without
matplotlib it prints the same numbers as a table.
"""
# %% Read the body
import pathlib
import sys

import velmora

here = pathlib.Path(__file__).resolve().parent
body = velmora.read(here / "lattice_boom.SID_FEM")
print(body)
print(f"mass {body.mass:.3f} kg, {body.nodes} nodes, {body.modes} modes; tip nodes",
      [n for n in body.names if n.startswith("51")])

# %% One load case: the modes ranked by participation
res = body.solve(here / "lattice_boom_case.json")
print("\nThe example case, modes by rank:")
ranked = sorted(range(body.modes), key=lambda i: (res.rank[i] is None, res.rank[i] or 0, i))
for i in ranked:
    print(f"  rank {res.rank[i]!s:>4}  mode {i + 1:2d}  q = {res.q[i]: .6e}  "
          f"{res.percent[i]:5.1f} %  {body.mode_labels[i].strip()}")

# %% The study: the modes that every case needs for 1 % truncation error
study = body.study(here / "lattice_boom_study.json", tolerance=1.0)
print(f"\nStudy of {len(study)} cases, tolerance {study.tolerance} %:")
for case in study.cases:
    print(f"  {case.name:10s} k* = {case.keep}, modes {case.keep_modes}, "
          f"error {100 * case.errors[case.keep - 1]:.3g} %")
print("KEEP:", " ".join(str(m) for m in study.selection))

# %% Participation of the modes in each case
# (a case that could not be solved, or whose solution is trivial, has no result)
percent = {case.name: case.result.percent for case in study.cases if case.result is not None}
chart = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "lattice_boom_participation.png")
try:
    import matplotlib

    matplotlib.use("Agg")  # draws into a file; works without a screen
    import matplotlib.pyplot as plt
except ImportError:
    print("\nmatplotlib is not installed; the participation in percent:")
    print("  mode  " + "".join(f"{name:>11s}" for name in percent))
    for i in range(body.modes):
        print(f"  {i + 1:4d}  " + "".join(f"{p[i]:11.2f}" for p in percent.values()))
else:
    fig, (bars, curve) = plt.subplots(1, 2, figsize=(11, 4.2))
    width = 0.8 / len(study)
    modes = range(1, body.modes + 1)
    for j, case in enumerate(study.cases):
        if case.name not in percent:
            continue
        bars.bar([m + (j - (len(study) - 1) / 2) * width for m in modes], percent[case.name],
                 width, label=case.name)
        # A log scale shows no error of exactly 0 (all modes kept, or none left to miss).
        points = [(p["k"], 100 * p["error"]) for p in case.truncation if p["error"]]
        curve.semilogy(*zip(*points), "o-", label=case.name)
    bars.set(xlabel="mode", ylabel="participation [%]", xticks=list(modes),
             title="Participation of the modes")
    curve.axhline(study.tolerance, color="grey", linestyle="--", label="tolerance")
    curve.set(xlabel="modes kept, k", ylabel="truncation error e_k [%]",
              title=f"Keep modes {study.selection}")
    for ax in (bars, curve):
        ax.legend()
        ax.grid(alpha=0.3)
    fig.suptitle(f"{body.file}: {body.nodes} nodes, {body.modes} modes")
    fig.tight_layout()
    fig.savefig(chart, dpi=100)
    print(f"\nChart written to {chart}")
