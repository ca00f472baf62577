# Shell functions of the fresh-process benchmarks, sourced by them: `seconds CMD...` runs the
# command once (its output and status dropped) and prints its wall time; `median` prints the
# median of the numbers on its input, one a line, of $rounds rounds.
median() { sort -g | sed -n "$(((rounds + 1) / 2))p"; }
seconds() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}
