#!/usr/bin/env bash
# Builds VELMORA in Release and runs every benchmark, printing its figures. Benchmarks are not
# tests: they report time and memory and pass or fail nothing. Big inputs go to /tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh >/dev/null
b=build/bench
run() { echo; echo "== $*"; "$@"; }
run $b/sid/bench_read_sid
run $b/body/bench_read_body
run bench/sid/fresh_process.sh build
run $b/main/bench_load_view
run $b/solver/bench_solver
run $b/study/bench_study
run $b/study/bench_study 8000 100 dense
run $b/curve/bench_curve
run $b/curve/bench_curve study
run $b/results/bench_report
run bench/results/fresh_outputs.sh build
run $b/export/bench_export
run $b/memory/bench_memory
run $b/check/bench_check
run $b/reduce/bench_reduce
run $b/view/bench_run_mode
if [ -d build/python ]; then
  PYTHONPATH=build/python run python3 bench/python/bench_velmora.py
fi
if [ -x $b/view/bench_run_mode_qt ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} run $b/view/bench_run_mode_qt
fi
if [ -x $b/view/bench_node_filter_qt ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} run $b/view/bench_node_filter_qt
fi
if [ -x build/tests/qt/bench_qt_graph ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} run build/tests/qt/bench_qt_graph
fi
