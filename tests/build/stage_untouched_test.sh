#!/bin/bash
# The build's steps that run a tool on the staged engine and stage nothing
# leave the stage as it was: every such step of build.ninja is run again as the
# build runs it (its outputs written to a temporary folder instead), and the
# stage's files, links and folders, their times and contents, are compared
# before and after.
# Usage: stage_untouched_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$build/stage
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Each custom step: its outputs on one line, its command on the next.
awk '/^build .*: CUSTOM_COMMAND/ {
       line = $0; sub(/^build /, "", line); sub(/:[ ]*CUSTOM_COMMAND.*/, "", line); sub(/ \|.*/, "", line)
       outputs = line; next }
     outputs != "" && /^  COMMAND = / { sub(/^  COMMAND = /, ""); print outputs; print; outputs = "" }' \
  "$build/build.ninja" > "$out/steps"

snapshot() {
  (cd "$stage" && find . -printf '%p %y %s %T@ %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum)
}
snapshot > "$out/before"

steps=0
while IFS= read -r outputs && IFS= read -r command; do
  case $command in *"$stage/suite"*) ;; *) continue ;; esac
  # A step that stages files (its outputs, or any path of the stage outside the
  # suite it reads, lie in the stage): those files are its to write.
  staged=0
  for o in $outputs; do case $build/$o in "$stage"/*) staged=1 ;; esac; done
  for p in $command; do case $p in "$stage"/suite | "$stage"/suite/*) ;; "$stage"/*) staged=1 ;; esac; done
  [ $staged = 0 ] || continue
  n=0
  for o in $outputs; do
    n=$((n + 1))
    mkdir -p "$out/$steps.$n"
    command=${command//"$build/$o"/"$out/$steps.$n/$(basename "$o")"}
  done
  echo "running: $outputs"
  sh -c "$command" > "$out/log" 2>&1 || { cat "$out/log"; echo "step failed: $outputs"; exit 1; }
  steps=$((steps + 1))
done < "$out/steps"
[ $steps -gt 0 ] || { echo "no step runs a tool on the staged engine"; exit 1; }

snapshot > "$out/after"
if ! diff "$out/before" "$out/after"; then
  echo "the stage changed"
  exit 1
fi
echo "$steps steps, the stage unchanged"
