#!/usr/bin/env bash
# Runs the C caller on the staged conversion library in a copy of the staged
# machine root, so that nothing it does lands in the staged tree. Arguments:
# the caller, the stage folder, and one of the caller's checks to run alone.
set -u
caller=$1
stage=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/root"
cp -r "$stage/root/windows" "$tmp/root/"
ASAN_OPTIONS=detect_leaks=1 TMPDIR="$tmp" TARVO_ROOT="$tmp/root" "$caller" "$stage/suite/qexcnvapi.so" "${@:3}"
