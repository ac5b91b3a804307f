#!/bin/sh
# Runs a build tool on the staged engine: run_tool.sh STAGE COMMAND [ARGS...].
# The tool gets a machine root of its own, made for this run and removed after
# it, holding only links to the staged fonts (for drawing): whatever the engine
# keeps on its machine root (the shared settings' section, logs, registry, font
# caches) never lands in the stage, which holds only the files the build stages.
stage=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/vorpel-tool.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/windows/Fonts" || exit 1
for font in "$stage"/root/windows/Fonts/*; do
  [ -e "$font" ] && { ln -s "$font" "$root/windows/Fonts/" || exit 1; }
done
TARVO_ROOT=$root ASAN_OPTIONS=detect_leaks=0 "$@"
