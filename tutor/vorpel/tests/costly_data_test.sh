#!/usr/bin/env bash
# The staged tutor started headless with one costly file at a time in a
# shipped file's place - pictures whose decoding would take minutes or ask
# for gigabytes (as Gra/Pi/Main.jpg, whatever their format: scans, scans
# behind bytes a walk might stop at, text chunks), sounds that
# would play for minutes or hours (as Start.wav, played on each key of the
# key practice) - within a memory limit and a generous deadline: it starts,
# and the file is told by name.
#   costly_data_test.sh STAGE SCRIPTS COSTLY_FILES
set -u
stage=$(cd "$1" && pwd)
scripts=$2
costly=$3
tmp=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The tree: the program folder's files as hard links to the stage (a costly
# file is always a new file: a hard link is never written through).
. "$(dirname "$0")/tree.sh"
fresh_tree "$tmp/t" "$stage"
t=$tmp/t
rm "$t/vorpel/Gra"
cp -al "$stage/vorpel/Gra" "$t/vorpel/Gra"
for f in "$stage/vorpel/"*.wav; do ln "$f" "$t/vorpel/$(basename "$f")"; done

memory_limits "$t/vorpel/vorpel"

# file kind words: the file made of that kind, and words its notice holds.
cases=(
  "vorpel/Gra/Pi/Main.jpg|scans|2010 scans"
  "vorpel/Gra/Pi/Main.jpg|scans-stray|2010 scans"
  "vorpel/Gra/Pi/Main.jpg|texts|998 text chunks"
  "vorpel/Gra/Pi/Main.jpg|frames|50000 frames"
  "vorpel/Gra/Pi/Main.jpg|header|values no picture"
  "vorpel/Gra/Pi/Main.jpg|other-format|values no picture"
  "vorpel/Start.wav|one-hertz|rate of 1 samples a second"
  "vorpel/Start.wav|long|play for 60 seconds"
  "vorpel/Start.wav|block-align|play for 240 seconds"
)
printf '%-24s %-13s %-8s %s\n' FILE KIND SECONDS OUTCOME
for c in "${cases[@]}"; do
  IFS='|' read -r file kind words <<<"$c"
  rm -f "$t/$file"
  "$costly" "$kind" "$t/$file" || { fail "$kind: not written"; continue; }
  rm -rf "$t/vorpel/User/Hindi/"* "$t/vorpel/User/English/"*
  start=$(date +%s.%N)
  (ulimit -v "$ulimit_kb"; TARVO_ROOT="$t/root" "${limit[@]}" \
    timeout 120 "$t/vorpel/vorpel" --script "$scripts/costly_start.txt" >"$tmp/out" 2>"$tmp/err" </dev/null)
  status=$?
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  notice=$(grep -F "notice The file $t/$file cannot be used" "$tmp/out" | head -1)
  if [ "$status" -eq 124 ]; then
    outcome="HANG"
    fail "$file $kind: no end within 120 s"
  elif grep -qE "AddressSanitizer|runtime error:|LeakSanitizer" "$tmp/err" || [ "$status" -ge 128 ]; then
    outcome="CRASH ($status)"
    fail "$file $kind: $(head -c 400 "$tmp/err")"
  elif [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
    # 1: the script ended while a screen waited (the notice took keys).
    outcome="status $status"
    fail "$file $kind: status $status: $(head -c 300 "$tmp/err")"
  elif [ -z "$notice" ]; then
    outcome="not told"
    fail "$file $kind: no notice names the file: $(grep -F notice "$tmp/out" | head -3)"
  elif ! grep -qF "$words" <<<"$notice"; then
    outcome="told otherwise"
    fail "$file $kind: the notice does not say \"$words\": $notice"
  elif [ "$(grep -cF "notice The file $t/$file" "$tmp/out")" -ne 1 ]; then
    outcome="told $(grep -cF "notice The file $t/$file" "$tmp/out") times"
    fail "$file $kind: told more than once"
  else
    outcome="started (status $status), told by name"
  fi
  printf '%-24s %-13s %-8.1f %s\n' "$file" "$kind" "$seconds" "$outcome"
  rm -f "$t/$file"
  ln "$stage/$file" "$t/$file"
done
echo "runs: ${#cases[@]}, failures: $failures"
[ "$failures" -eq 0 ]
