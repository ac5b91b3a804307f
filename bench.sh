#!/usr/bin/env bash
# Installs the benchmarks' references (ICU, m17n with its Hindi input methods),
# builds the optimized build in build-release/ with the benchmarks, and runs
# them: each path's figure beside its reference's, each program ending with a
# table of its goals; last, it times a fresh clone's first ./run.sh
# (bench/clean_build_time.sh run); then writes docs/benchmarks.md from those
# tables (bench/write_doc.py), so the document shows what this head measures.
# Arguments go to engine_bench (for example --benchmark_filter=UTF-8); a run
# with arguments leaves the document as it is, as it measured only part.
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
.ci/install-deps libicu-dev libm17n-dev m17n-db
./build.sh release -DVORPEL_BENCH=ON
out=build-release/bench/output
mkdir -p "$out"
# Each program runs on one CPU: moved between CPUs by the scheduler, a pass
# finds its caches cold and its figure drops by a third. The CPU is the one
# that has spent the least time on interrupts (a machine's devices interrupt
# one or two CPUs, and a program there is stopped for each), among the CPUs
# this script may run on (`taskset -c 2-7 ./bench.sh` keeps it off 0 and 1).
pin=()
allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status 2>/dev/null || true)
cpu=$(awk -v allowed="$allowed" '
  BEGIN { n = split(allowed, parts, ","); for (i = 1; i <= n; ++i) { m = split(parts[i], r, "-"); for (c = r[1] + 0; c <= (m > 1 ? r[2] : r[1]) + 0; ++c) ok[c] = 1 } }
  /^cpu[0-9]/ { id = substr($1, 4) + 0; if (n && !(id in ok)) next; t = $7 + $8; if (best == "" || t < least) { least = t; best = id } }
  END { print best }' /proc/stat 2>/dev/null || true)
command -v taskset >/dev/null && [ -n "$cpu" ] && pin=(taskset -c "$cpu")
"${pin[@]}" build-release/bench/engine_bench "$@" | tee "$out/engine_bench.txt"
"${pin[@]}" build-release/bench/tutor_bench | tee "$out/tutor_bench.txt"
"${pin[@]}" build-release/bench/halvik_bench | tee "$out/halvik_bench.txt"
"${pin[@]}" build-release/bench/setup_bench | tee "$out/setup_bench.txt"
[ $# -eq 0 ] || exit 0
# Last, on 6 CPUs of its own: a fresh clone of the head built by ./run.sh with
# no compiler cache, to the sign-in screen. A failure leaves its table out of
# the document, which names it among the goals not met. The CI figure (2 CPUs,
# the test build and every test) is `bench/clean_build_time.sh ci`, run apart:
# it takes half an hour.
bench/clean_build_time.sh run 2>&1 | tee "$out/clean_build_time.txt" || true
bench/write_doc.py "$out" docs/benchmarks.md
