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
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
tmp=$(mktemp -d)
xvfb=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/root/windows"
export TARVO_ROOT="$tmp/root"

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp/shot.png" "$server" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_for() {
  for _ in $(seq 300); do grep -q "$1" "$tmp/out" && return 0; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fail "no '$1': $(cat "$tmp/out" "$tmp/err")"
}
wait_for '^ready'
window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
[ -n "$window" ] || fail "no window on the display"
xdotool windowfocus --sync "$window"

centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

# A click into the swatch, two letters typed there, F5 (the control's own
# key: one bump).
click $(centre swatch)
xdotool type --delay 50 "Hi"
xdotool key F5
sleep 0.3
# The pages beside the container; the caption box has the focus with its
# text selected, so typing replaces it.
click $(centre props)
wait_for '^frame'
xdotool type --delay 50 "Renamed"
sleep 0.3
kill -USR1 "$pid"
wait_for '^screenshot .* written'
[ -n "$shots" ] && cp "$tmp/shot.png" "$shots"
click $(centre frameok)
sleep 0.3
click $(centre ok)
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the container did not end with OK (status $status): $(cat "$tmp/out" "$tmp/err")"
grep -qx 'before=HostedHi' "$tmp/out" || fail "typed into the control: $(grep before= "$tmp/out")"
grep -qx 'count=1' "$tmp/out" || fail "the accelerator: $(grep count= "$tmp/out")"
grep -qx 'caption=Renamed' "$tmp/out" || fail "the page's caption: $(grep caption= "$tmp/out")"
echo "the control was hosted, typed into and renamed through its page in the window"
