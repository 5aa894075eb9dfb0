#!/usr/bin/env bash
# What `make bench` prints once the benchmarks are built: each of ours beside its yardstick, with the ratio.
# All-core figures mean little while other work shares the machine, so the load comes first.
set -euo pipefail
dir=${1:-build-bench}
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
run() {
  echo
  echo "== $1"
  shift
  "$@"
}
run "Triangulation: the sweep beside CGAL" "$dir/bench/triangulation/bench_triangulation"
run "Isolines beside contourpy" "$dir/bench/geometry/geometry_bench"
run "Project save and open beside writing and reading the same bytes" "$dir/bench/document/bench_document"
run "Engines: the one-point and vector loops on one thread, the vector loop on every core and as independent copies;
   the interchange beside the open site's vector loop (open/interchange at most 2)" \
  "$dir/bench/engines/bench_engines"
run "Posted messages beside a bare mutex-guarded queue" "$dir/bench/user/user_bench"
run "A 3D frame of the interchange sample at 1280 x 800 under Mesa's software renderer (target 50 ms)" \
  "$dir/bench/graphics/graphics_bench" --benchmark_filter='PlainFrame|RebuildPass'
run "A 3D frame of a road lit by 1000 poles at 1280 x 800 under Mesa's software renderer (target 50 ms)" \
  "$dir/bench/poles/poles_bench"
run "The program on a private X desktop: start and the sample to their first frames (0.5 s, 1 s), the 3D view turned
   by the mouse (20 frames a second)" \
  env TESMIRA_X_DISPLAYS="${TESMIRA_X_DISPLAYS:-200-260}" "$dir/bench/program/program_bench"
