#!/usr/bin/env bash
# The outputs beside the read, each in a fresh velmora-report process on a body of 8,000 nodes x
# 100 modes that bench_read_sid writes: the read (a trivial case: node 0 held, no load), the JSON
# results of a case that holds node 0 and loads ten nodes (--no-mpf --json), and a study of 20
# cases writing 20 MPF reports; last the same JSON written to /dev/null, which shows what
# making the document takes apart from putting 112 MB on the disk (the files are flushed to the
# disk before they replace the old ones). Each round runs them one after the other; each ratio is
# taken within its round (a change of the machine's load between rounds does not enter a
# ratio). Prints the median seconds and the median ratio to the read.
# Usage: bench/results/fresh_outputs.sh [build dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
dir=$(mktemp -d /tmp/velmora-outputs-XXXXXX)
trap 'rm -rf "$dir"' EXIT
"$build/bench/sid/bench_read_sid" 8000 100 "$dir/body.SID_FEM" >/dev/null
hold='{"index": 0, "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}'
loads=""
for i in 0 1 2 3 4 5 6 7 8 9; do
  loads="$loads, {\"index\": $((800 * i + 5)), \"FZ\": $((100 + i)).0, \"FX\": -$((20 * i)).0}"
done
echo "{\"nodes\": [$hold]}" >"$dir/trivial.json"
echo "{\"nodes\": [$hold$loads]}" >"$dir/case.json"
{
  echo '{"cases": ['
  for c in $(seq 0 19); do
    [ "$c" -gt 0 ] && echo ','
    if [ "$c" -lt 10 ]; then
      echo "{\"name\": \"c$c\", \"nodes\": [$hold, {\"index\": $((700 * c + 3)), \"FY\": $((50 + c)).0}]}"
    else
      echo "{\"name\": \"c$c\", \"motion\": {\"ddZ\": -$((c + 1)).0}, \"nodes\": [$hold$loads]}"
    fi
  done
  echo ']}'
} >"$dir/study.json"
. "$(dirname "$0")/../rounds.sh"
v="$build/velmora-report"
rows="$dir/rows"
: >"$rows"
for i in $(seq 1 "$rounds"); do
  r=$(seconds "$v" -c "$dir/trivial.json" -o "$dir/t.MPF" "$dir/body.SID_FEM")
  j=$(seconds "$v" -c "$dir/case.json" --no-mpf --json "$dir/o.json" "$dir/body.SID_FEM")
  s=$(seconds "$v" -c "$dir/study.json" -o "$dir/s.{case}.MPF" "$dir/body.SID_FEM")
  d=$(seconds "$v" -c "$dir/case.json" --no-mpf --json /dev/null "$dir/body.SID_FEM")
  echo "$r $j $s $d" >>"$rows"
done
col() { awk -v c="$1" '{ print $c }' "$rows" | median; }
ratio() { awk -v c="$1" '{ print $c / $1 }' "$rows" | median; }
printf 'body of 8,000 nodes x 100 modes: %s bytes, %s cores, %s rounds\n' \
  "$(stat -c %s "$dir/body.SID_FEM")" "$(nproc)" "$rounds"
printf '  %-44s%.3f s\n' "the read (trivial case)" "$(col 1)"
line() { printf '  %-44s%.3f s  = %.1f x the read\n' "$1" "$(col "$2")" "$(ratio "$2")"; }
line "--no-mpf --json, ten loaded nodes" 2
line "study of 20 cases, 20 MPF reports" 3
line "the same JSON to /dev/null (no file system)" 4
