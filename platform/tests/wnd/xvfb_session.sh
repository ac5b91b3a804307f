# What every real-window test shares (sourced): a virtual display (Xvfb), the
# program under test's output in $tmp/out (its errors in $tmp/err), waits on
# that output, screenshots, and xdotool's clicks.
#
# Set before sourcing, all optional: tmp (a scratch folder, made when unset),
# screen (the display, default 640x480x24), shots (where shot keeps its
# pictures, default $SHOTS or $tmp). Sets pid (the program, for the script
# to fill) and failures. Exits with 77 (skipped) without Xvfb or xdotool. A
# script ends with status 1 whenever a failure was counted, whatever it
# exits with.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
tmp=${tmp:-$(mktemp -d)}
screen=${screen:-640x480x24}
shots=${shots-${SHOTS:-$tmp}}
xvfb=
pid=
failures=0
cleanup() {
  local status=$?
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
  [ "$failures" -gt 0 ] && status=1
  exit "$status"
}
trap cleanup EXIT
# Counts a failure and goes on.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy

# wait_for PATTERN [COUNT]: until the output holds COUNT lines (default 1)
# that match; a failure (status 1) when the program ends or a minute passes.
wait_for() {
  local n=${2:-1}
  for _ in $(seq 600); do
    [ "$(grep -c -- "$1" "$tmp/out")" -ge "$n" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "waited in vain for \"$1\" ($n); output: $(tr '\n' '|' <"$tmp/out") $(cat "$tmp/err")"
  return 1
}
# focus_window [NAME]: the program's window (title NAME, default Vorpel)
# focused; the script ends when there is none.
focus_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "${1:-Vorpel}" | head -n 1)
  [ -n "$window" ] || { fail "no window on the display"; exit 1; }
  xdotool windowfocus --sync "$window"
}
# Asks the program for a screenshot (SIGUSR1, written to $tmp/shot.png) and
# keeps a copy at $1 when given. Waits for one more "written" line than
# before the request, so that a later shot is never answered by an earlier
# one's line.
screenshot() {
  local n
  n=$(grep -c '^screenshot .* written' "$tmp/out")
  kill -USR1 "$pid"
  wait_for '^screenshot .* written' $((n + 1)) || return 1
  [ -n "${1:-}" ] && cp "$tmp/shot.png" "$1"
  return 0
}
# shot NAME: a screenshot kept as $shots/NAME.png.
shot() { screenshot "$shots/$1.png"; }
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
}
# centre NAME: the middle of a rectangle the program printed ("rect NAME x y w h").
centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
rect() { awk -v n="$1" -v f="$2" '$1 == "rect" && $2 == n { print $f }' "$tmp/out"; }
