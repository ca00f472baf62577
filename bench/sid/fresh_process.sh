#!/usr/bin/env bash
# Fresh-process load of a large SID file beside `wc -l` on the same file: read_sid once in a
# new process (bench_read_sid --once), and velmora-report with a trivial load case (one node
# held in full, no load: it ends with the trivial-solution status), each the median of 5 runs,
# on one thread (VELMORA_THREADS=1) and on all. Prints seconds and the ratio to `wc -l`.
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
median() { sort -g | sed -n 3p; }
seconds() { # runs "$@" once, prints its wall time
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}
wc_s=$(for i in 1 2 3 4 5; do seconds wc -l "$file"; done | median)
read1=$(for i in 1 2 3 4 5; do VELMORA_THREADS=1 seconds "$build/bench/sid/bench_read_sid" 0 0 "$file" --reuse --once; done | median)
readn=$(for i in 1 2 3 4 5; do seconds "$build/bench/sid/bench_read_sid" 0 0 "$file" --reuse --once; done | median)
one=$(for i in 1 2 3 4 5; do VELMORA_THREADS=1 seconds "$build/velmora-report" -c "$case" -o "$out" "$file"; done | median)
all=$(for i in 1 2 3 4 5; do seconds "$build/velmora-report" -c "$case" -o "$out" "$file"; done | median)
printf 'file %s: %s bytes, %s cores\n' "$file" "$(stat -c %s "$file")" "$(nproc)"
printf '  wc -l                                   %.3f s\n' "$wc_s"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
printf '  read_sid in a new process, 1 thread     %.3f s  = %s x wc -l\n' "$read1" "$(ratio "$read1" "$wc_s")"
printf '  read_sid in a new process, all threads  %.3f s  = %s x wc -l\n' "$readn" "$(ratio "$readn" "$wc_s")"
printf '  velmora-report (trivial case), 1 thread %.3f s  = %s x wc -l\n' "$one" "$(ratio "$one" "$wc_s")"
printf '  velmora-report (trivial case), all      %.3f s  = %s x wc -l\n' "$all" "$(ratio "$all" "$wc_s")"
rm -f "$case" "$out"
[ "$own" = 1 ] && rm -f "$file"
exit 0
