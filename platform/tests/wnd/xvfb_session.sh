# What the platform's real-window tests share (sourced): a virtual display
# (Xvfb) for the demo program, the demo's output in $tmp/out, and the
# helpers that read the rectangles it prints and click them with xdotool.
# Exits with 77 (skipped) without Xvfb or xdotool.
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

# wait_for PATTERN: until the demo prints a line that matches.
wait_for() {
  for _ in $(seq 300); do grep -q "$1" "$tmp/out" && return 0; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fail "no '$1': $(cat "$tmp/out" "$tmp/err")"
}
# The demo's window on the display, focused.
focus_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
  [ -n "$window" ] || fail "no window on the display"
  xdotool windowfocus --sync "$window"
}
# centre NAME: the middle of a rectangle the demo printed ("rect NAME x y w h").
centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
rect() { awk -v n="$1" -v f="$2" '$1 == "rect" && $2 == n { print $f }' "$tmp/out"; }
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
}
# Asks the demo for a screenshot (SIGUSR1) and keeps a copy at $1 when given.
# Waits for one more "written" line than before the request, so that a later
# shot is never answered by an earlier one's line.
screenshot() {
  local before
  before=$(grep -c '^screenshot .* written' "$tmp/out")
  kill -USR1 "$pid"
  for _ in $(seq 300); do
    [ "$(grep -c '^screenshot .* written' "$tmp/out")" -gt "$before" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(grep -c '^screenshot .* written' "$tmp/out")" -gt "$before" ] || fail "no new screenshot: $(cat "$tmp/out" "$tmp/err")"
  [ -n "${1:-}" ] && cp "$tmp/shot.png" "$1"
  return 0
}
