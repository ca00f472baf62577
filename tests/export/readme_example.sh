#!/usr/bin/env bash
# Runs the README's Python example as a user would: velmora-report writes the example boom's
# JSON document and CSV table, the three lines under the README's "python-example" marker read
# the JSON and print the modes to keep for 99 % cumulative participation; the same modes must
# follow from the CSV's cumulative column, and the README must say what the example prints.
# Usage: readme_example.sh VELMORA_REPORT SOURCE_DIR WORK_DIR
set -euo pipefail
report=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
mkdir -p out
"$report" -c "$src/examples/lattice_boom_case.json" --no-mpf --json out/boom.json --csv out/boom.csv \
    "$src/examples/lattice_boom.SID_FEM" >/dev/null
awk '/<!-- python-example/ {on = 1; next} on && /^    / {print substr($0, 5); n++; next}
     on && n {exit}' "$src/README.md" >example.py
test "$(wc -l <example.py)" -eq 3 || { echo "the README's example is not three lines"; exit 1; }
got=$(python3 example.py)
want=$(python3 -c '
import csv
rows = list(csv.DictReader(open("out/boom.csv", newline="")))
keep, before = [], 0.0
for r in rows:
    if before < 99:
        keep.append(int(r["mode"]))
    before = float(r["cumulative_percent"])
print(keep)')
echo "example prints: $got (from the CSV: $want)"
test "$got" = "$want"
grep -qF "For the example this prints \`$got\`." "$src/README.md" ||
    { echo "the README does not show what the example prints"; exit 1; }
