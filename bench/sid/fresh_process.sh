#!/usr/bin/env bash
# Fresh-process load of a large SID file beside `wc -l` on the same file: read_sid once in a
# new process (bench_read_sid --once), and velmora-report with a trivial load case (one node
# held in full, no load: it ends with the trivial-solution status), on one thread
# (VELMORA_THREADS=1) and on all. The five are run one after the other, 7 times over; each
# time's ratio to the `wc -l` of the same round is taken, so that a change of the machine's load
# between rounds does not enter a ratio. Prints the median seconds and the median ratio.
# Usage: bench/sid/fresh_process.sh [build dir] [file]; without a file, bench_read_sid writes one
# of 17,834 nodes x 50 modes (about 230 MB) to /tmp and it is removed afterwards.
set -euo pipefail
build=${1:-build}
file=${2:-}
own=0
if [ -z "$file" ]; then
  file=/tmp/velmora-fresh-$$.SID_FEM
  own=1
  "$build/bench/sid/bench_read_sid" 17834 50 "$file" >/dev/null
fi
case=/tmp/velmora-fresh-$$.json
out=/tmp/velmora-fresh-$$.MPF
echo '{"nodes":[{"index":0,"hold":["TX","TY","TZ","RX","RY","RZ"]}]}' >"$case"
rounds=7
. "$(dirname "$0")/../rounds.sh"
rows=/tmp/velmora-fresh-$$.rows
: >"$rows"
for i in $(seq 1 $rounds); do
  w=$(seconds wc -l "$file")
  r1=$(VELMORA_THREADS=1 seconds "$build/bench/sid/bench_read_sid" 0 0 "$file" --reuse --once)
  rn=$(seconds "$build/bench/sid/bench_read_sid" 0 0 "$file" --reuse --once)
  v1=$(VELMORA_THREADS=1 seconds "$build/velmora-report" -c "$case" -o "$out" "$file")
  vn=$(seconds "$build/velmora-report" -c "$case" -o "$out" "$file")
  echo "$w $r1 $rn $v1 $vn" >>"$rows"
done
col() { awk -v c="$1" '{ print $c }' "$rows" | median; }
ratio() { awk -v c="$1" '{ print $c / $1 }' "$rows" | median; }
printf 'file %s: %s bytes, %s cores\n' "$file" "$(stat -c %s "$file")" "$(nproc)"
printf '  wc -l                                   %.3f s\n' "$(col 1)"
line() { printf '  %-40s%.3f s  = %.1f x wc -l\n' "$1" "$(col "$2")" "$(ratio "$2")"; }
line "read_sid in a new process, 1 thread" 2
line "read_sid in a new process, all threads" 3
line "velmora-report (trivial case), 1 thread" 4
line "velmora-report (trivial case), all" 5
rm -f "$rows"
rm -f "$case" "$out"
[ "$own" = 1 ] && rm -f "$file"
exit 0
