#!/usr/bin/env bash
# A form with the three language controls in Hindi, hosted by the platform's
# container in the real window on a virtual display (Xvfb), worked through
# the X server as a user works it: the check box clicked through its three
# states, an item of the sorted list clicked, the button clicked; the
# captions and items drawn in the display font are found in a screenshot.
# Skipped (status 77) without Xvfb or xdotool. The screenshot is kept where
# the third argument says.
set -u
demo=$1
server=$2
probe=$3
stage=$4
keep=${5:-}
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
# A machine root of the test's own, a copy of the staged one (the
# installation ini pair names the staged suite).
mkdir -p "$tmp/root"
cp -r "$stage/root/windows" "$tmp/root/"
export TARVO_ROOT="$tmp/root"

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp/shot.png" "$server" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_for() {
  for _ in $(seq 300); do [ "$(grep -c "$1" "$tmp/out")" -ge "${2:-1}" ] && return 0; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fail "no '$1': $(cat "$tmp/out" "$tmp/err")"
}
wait_for '^ready'
window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
[ -n "$window" ] || fail "no window on the display"
xdotool windowfocus --sync "$window"

rect() { awk -v n="$1" '$1 == "rect" && $2 == n { print $3, $4, $5, $6 }' "$tmp/out"; }
read -r cx cy cw ch < <(rect check)
read -r bx by bw bh < <(rect button)
read -r lx ly lw lh < <(rect list)
itemheight=$(awk '$1 == "itemheight" { print $2 }' "$tmp/out")
# state: the controls' state line, printed on SIGUSR2, in $now.
states=0
state() {
  states=$((states + 1))
  kill -USR2 "$pid"
  wait_for '^state' "$states"
  now=$(grep '^check=' "$tmp/out" | tail -n 1)
}
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  # Apart in time, so that two clicks never make a double click.
  sleep 0.7
}

# The check box: three clicks go through its three states, and each OnClick
# sees the state from before its click.
for i in 0 1 2; do click $((cx + 6 + 4 * i)) $((cy + ch / 2)); done
state
[ "$now" = "check=0 seen=012 clicks=0 selected=-1" ] || fail "after three clicks on the check box: $now"
click $((cx + 6)) $((cy + ch / 2))
# The list sorts by the ISCII text: kamal, ghar, namak, man; the second item
# clicked.
click $((lx + 10)) $((ly + 2 + itemheight + itemheight / 2))
click $((bx + bw / 2)) $((by + bh / 2))
state
[ "$now" = "check=1 seen=0120 clicks=1 selected=1" ] || fail "after the list and the button: $now"

kill -USR1 "$pid"
wait_for '^screenshot .* written'
[ -n "$keep" ] && cp "$tmp/shot.png" "$keep"
# Glyphs drawn: dark pixels right of the check box's square, across the
# button's face and in the list's first rows.
dark() { python3 "$probe" "$tmp/shot.png" dark "$@"; }
[ "$(dark $((cx + 20)) "$cy" $((cw - 20)) "$ch")" -gt 20 ] || fail "no caption beside the check box"
[ "$(dark $((bx + 4)) $((by + 4)) $((bw - 8)) $((bh - 8)))" -gt 20 ] || fail "no caption on the button"
[ "$(dark $((lx + 4)) $((ly + 2)) $((lw - 30)) $((4 * itemheight)))" -gt 60 ] || fail "no items in the list"

kill -TERM "$pid"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the form ended with status $status: $(cat "$tmp/err")"
grep -q '^end$' "$tmp/out" || fail "no end: $(cat "$tmp/out")"
echo "the three controls were worked in the window"
