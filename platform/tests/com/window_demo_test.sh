#!/usr/bin/env bash
# Swatch hosted by a container of our own in the real window on a virtual
# display (Xvfb), worked through the X server as a user works it: a click
# activates the control, keys reach it (its accelerator first), and its
# property page, shown beside the container, renames it. Skipped (status 77)
# without Xvfb or xdotool.
set -u
demo=$1
server=$2
shots=${3:-}
. "$(dirname "$0")/../wnd/xvfb_session.sh"
mkdir -p "$tmp/root/windows"
export TARVO_ROOT="$tmp/root"

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp/shot.png" "$server" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_for '^ready' || exit 1
focus_window

# A click into the swatch, two letters typed there, F5 (the control's own
# key: one bump).
click $(centre swatch)
xdotool type --delay 50 "Hi"
xdotool key F5
# The pages beside the container; the caption box has the focus with its
# text selected, so typing replaces it.
click $(centre props)
wait_for '^frame'
xdotool type --delay 50 "Renamed"
screenshot "$shots"
click $(centre frameok)
click $(centre ok)
reap "the container ending on OK"
[ "$status" -eq 0 ] || fail "the container did not end with OK (status $status): $(cat "$tmp/out" "$tmp/err")"
grep -qx 'before=HostedHi' "$tmp/out" || fail "typed into the control: $(grep before= "$tmp/out")"
grep -qx 'count=1' "$tmp/out" || fail "the accelerator: $(grep count= "$tmp/out")"
grep -qx 'caption=Renamed' "$tmp/out" || fail "the page's caption: $(grep caption= "$tmp/out")"
[ "$failures" -eq 0 ] && echo "the control was hosted, typed into and renamed through its page in the window"
