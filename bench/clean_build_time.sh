#!/usr/bin/env bash
# Times a fresh clone's first build with no compiler cache, pinned to a few
# CPUs, as a newcomer and as CI meet it:
#
#   bench/clean_build_time.sh run [REVISION]   ./run.sh to the tutor's sign-in
#       screen (the trace's "form frmTutor"), under a virtual display, on 6 CPUs
#       (the last 6 this script may run on); goal 3 minutes
#   bench/clean_build_time.sh ci [REVISION]    .ci/run (the test build and every
#       test) on CPUs 0 and 1; goal 20 minutes
#
# REVISION (default HEAD) is cloned from this repository into a temporary
# folder: uncommitted changes are not measured. VORPEL_BENCH_CPUS names other
# CPUs (a taskset list). The packages must be installed (.ci/install-deps), so
# that the figure is the build's and the tests'. The machine's load (the
# one-minute load average, sampled every 10 s) is reported beside the time,
# as the figure means little without it. Prints a goal table that ./bench.sh
# writes into docs/benchmarks.md (the run mode); the ci mode keeps the clone's
# build log and CTest's per-entry times in $VORPEL_BENCH_KEEP when it is set.
set -euo pipefail
mode=${1:-}
case $mode in
  run) count=6 goal=180 ;;
  ci) count=2 goal=1200 ;;
  *) echo "usage: $0 run|ci [REVISION]" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse --verify "${2:-HEAD}^{commit}")

# The CPUs: given, or CPUs 0 and 1 for CI, or the last 6 this script may use.
allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
cpus=$(awk -v allowed="$allowed" -v count="$count" -v mode="$mode" 'BEGIN {
  n = split(allowed, parts, ",")
  for (i = 1; i <= n; ++i) { m = split(parts[i], r, "-"); for (c = r[1] + 0; c <= (m > 1 ? r[2] : r[1]) + 0; ++c) list[k++] = c }
  first = mode == "ci" ? 0 : (k > count ? k - count : 0)
  for (i = first; i < first + count && i < k; ++i) out = out (out == "" ? "" : ",") list[i]
  print out }')
cpus=${VORPEL_BENCH_CPUS:-$cpus}
ncpus=$(taskset -c "$cpus" nproc)

tmp=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill -TERM -- "-$pid" 2>/dev/null || true
  [ -z "${sampler:-}" ] || kill "$sampler" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
git clone -q --no-checkout "$here" "$tmp/vorpel"
git -C "$tmp/vorpel" checkout -q "$commit"

# The load while it runs, every 10 s.
(while :; do cut -d' ' -f1 /proc/loadavg >> "$tmp/load"; sleep 10; done) &
sampler=$!

start=$(date +%s.%N)
if [ "$mode" = run ]; then
  # A process group of its own, so that the tutor and its display end with it.
  (cd "$tmp/vorpel" && CCACHE_DISABLE=1 exec setsid taskset -c "$cpus" xvfb-run -a ./run.sh --trace) \
    > "$tmp/out" 2> "$tmp/err" &
  pid=$!
  until grep -q '^form frmTutor' "$tmp/out"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "./run.sh ended before the sign-in screen:" >&2
      tail -n 40 "$tmp/err" >&2
      exit 1
    fi
    sleep 0.2
  done
  end=$(date +%s.%N)
  # run.sh became the tutor (exec): its children's processor time is that of
  # everything run.sh waited for, the whole build.
  cpu=$(awk -v t="$(getconf CLK_TCK)" '{ printf "%.1f", ($16 + $17) / t }' \
    "/proc/$(pgrep -g "$pid" -x vorpel | head -n 1)/stat" 2>/dev/null || echo 0)
  kill -TERM -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  build_dir=$tmp/vorpel/build-release
  what="fresh clone's ./run.sh to the sign-in screen"
else
  rc=0
  (cd "$tmp/vorpel" && CCACHE_DISABLE=1 taskset -c "$cpus" /usr/bin/time -o "$tmp/time" -f '%U %S' .ci/run) \
    > "$tmp/out" 2>&1 || rc=$?
  end=$(date +%s.%N)
  cpu=$(tail -n 1 "$tmp/time" | awk '{ printf "%.1f", $1 + $2 }')
  build_dir=$tmp/vorpel/build
  what="fresh clone's .ci/run, build and every test"
  if [ -n "${VORPEL_BENCH_KEEP:-}" ]; then
    mkdir -p "$VORPEL_BENCH_KEEP"
    cp "$tmp/out" "$VORPEL_BENCH_KEEP/ci_run.log"
    cp "$build_dir/.ninja_log" "$VORPEL_BENCH_KEEP/ninja_log" 2>/dev/null || true
    cp "$build_dir/Testing/Temporary/CTestCostData.txt" "$VORPEL_BENCH_KEEP/" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$tmp/out" >&2
    echo ".ci/run failed ($rc)" >&2
  fi
fi
kill "$sampler" 2>/dev/null || true
sampler=

# The build's own span: from its first step's start to its last step's end.
build=$(awk -F'\t' '!/^#/ { if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2 }
  END { printf "%.1f", (last - first) / 1000 }' "$build_dir/.ninja_log" 2>/dev/null || echo 0)
tests=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec.*/\1/p' "$tmp/out" | tail -n 1)
load=$(sort -n "$tmp/load" | awk '{ v[NR] = $1; s += $1 } END { printf "%.1f to %.1f (mean %.1f)", v[1], v[NR], s / NR }')
total=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
met=$(awk -v t="$total" -v g="$goal" -v rc="${rc:-0}" 'BEGIN { print (t <= g && rc == 0) ? "yes" : "NO" }')

echo "Revision $(git -C "$here" rev-parse --short "$commit"), CPUs $cpus of $(nproc --all), no compiler cache"
echo
echo "Goals"
printf '%-52s %10s  %-10s %s\n' "row ($ncpus CPUs, machine load ${load})" "time" "goal" "met"
printf '%-52s %8.1f s  %-10s %s\n' "$what" "$total" "<= $goal s" "$met"
printf '%-52s %8.1f s  %-10s %s\n' "  of it, the build's steps (ninja)" "$build" "-" "-"
printf '%-52s %8.1f s  %-10s %s\n' "  processor time of it all (user and system)" "$cpu" "-" "-"
[ -z "$tests" ] || printf '%-52s %8.1f s  %-10s %s\n' "  of it, the tests (ctest)" "$tests" "-" "-"
exit "${rc:-0}"
