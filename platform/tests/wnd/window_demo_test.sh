#!/usr/bin/env bash
# The platform's own dialog in the real window on a virtual display (Xvfb),
# worked through the X server as a user works it: xdotool's clicks and keys
# reach the dialog's controls. Skipped (status 77) without Xvfb or xdotool.
set -u
demo=$1
shots=${2:-}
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

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 300); do grep -q '^ready' "$tmp/out" && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
grep -q '^ready' "$tmp/out" || fail "the dialog did not come up: $(cat "$tmp/out" "$tmp/err")"
window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
[ -n "$window" ] || fail "no window on the display"
xdotool windowfocus --sync "$window"

# centre NAME: the middle of a control, from the rectangles the demo printed.
centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
rect() { awk -v n="$1" -v f="$2" '$1 == "rect" && $2 == n { print $f }' "$tmp/out"; }
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

# The name by mouse and keys, with a correction.
click $(centre edit)
xdotool type --delay 50 "Kabiz"
xdotool key BackSpace
xdotool type --delay 50 "r"
# The second river by a click on its row (rows of the font's height, from the top).
list_x=$(($(rect list 3) + 20))
list_y=$(($(rect list 4) + 2))
click "$list_x" $((list_y + 18))
# The combo dropped by a click, its third language clicked in the list below it.
click $(centre combo)
combo_x=$(($(rect combo 3) + 20))
combo_bottom=$(($(rect combo 4) + $(rect combo 6)))
click "$combo_x" $((combo_bottom + 2 * 13 + 6))
# The check box by its mnemonic, then a screenshot of the filled dialog.
xdotool key alt+f
sleep 0.3
kill -USR1 "$pid"
for _ in $(seq 50); do grep -q '^screenshot .* written' "$tmp/out" && break; sleep 0.1; done
grep -q '^screenshot .* written' "$tmp/out" || fail "no screenshot: $(cat "$tmp/out")"
[ -n "$shots" ] && cp "$tmp/shot.png" "$shots"
click $(centre ok)
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the dialog did not end with OK (status $status): $(cat "$tmp/out" "$tmp/err")"
grep -qx 'name=Kabir' "$tmp/out" || fail "the name: $(grep name= "$tmp/out")"
grep -qx 'river=Kaveri' "$tmp/out" || fail "the river: $(grep river= "$tmp/out")"
grep -qx 'language=Marathi' "$tmp/out" || fail "the language: $(grep language= "$tmp/out")"
grep -qx 'checked=1' "$tmp/out" || fail "the check box: $(grep checked= "$tmp/out")"
echo "the dialog was worked in the window"
