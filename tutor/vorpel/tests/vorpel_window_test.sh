#!/usr/bin/env bash
# Runs the staged vorpel in its real window on a virtual display (Xvfb) and
# works it as a user would, through the X server: xdotool's key presses and
# clicks reach the program as SDL2 events. Skipped (status 77) without Xvfb
# or xdotool.
set -u
stage=$1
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
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/tree.sh"

# A display of the tutor's own screen size: the window fills it and the
# toolkit's pixels are the display's pixels.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy

# wait_for TEXT [COUNT]: waits until the trace holds TEXT on COUNT lines.
wait_for() {
  local n=${2:-1}
  for _ in $(seq 300); do
    [ "$(grep -c -- "$1" "$tmp/out")" -ge "$n" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "waited in vain for \"$1\" ($n); trace: $(tr '\n' '|' <"$tmp/out") $(cat "$tmp/err")"
  return 1
}

# start: the tutor in its window, on a fresh tree.
start() {
  fresh_tree "$tmp/t" "$stage"
  # No leak checking: libraries that SDL2 loads and unloads again leave
  # allocations whose owners cannot be named any more.
  TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace \
    --screenshot "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || return 1
  # The program is waiting for input; its window must be mapped and hold the
  # keyboard before keys are sent (they would be lost otherwise).
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
  [ -n "$window" ] || { fail "no Vorpel window on the display"; return 1; }
  xdotool windowfocus --sync "$window"
  xdotool mousemove --sync 400 300
}

# click X Y: the pointer moves there, settles, and the left button clicks.
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
}

# finish: Alt+F4 ends the program at once; it must leave with status 0.
finish() {
  xdotool key alt+F4
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status ($(cat "$tmp/err"))"
  grep -q "^end$" "$tmp/out" || fail "$1: no end in the trace"
}

# A new Hindi user with the keyboard only: the name box has the focus, the
# Inscript keys k e n k give the name, Enter on the name box opens the
# welcome page and Enter there the main menu.
start
xdotool type --delay 60 kenk
xdotool key Return
wait_for "form frmInfo"
xdotool key Return
wait_for "form frmTutor" 2
names=$(ls "$tmp/t/vorpel/User/Hindi")
[ -n "$names" ] && [ "$names" != kenk ] || fail "hindi: the user file is \"$names\", not a converted name"
head -c 5 "$tmp/t/vorpel/User/Hindi/$names" 2>/dev/null | grep -q "Name=" || fail "hindi: no Name= line"
kill -USR1 "$pid"
wait_for "screenshot .* written"
finish hindi

# A new English user with the mouse: the English option (panel at 190,150 on
# the 640 x 480 picture, which lies at 80,60; the option at 140,10 in the
# panel, 100 x 24), the default name replaced by a typed one, Next under the
# panel's right edge (422,338 on the picture, 28 x 28).
start
click 460 232
sleep 0.5
xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 "Asha Rani"
click 516 412
wait_for "form frmInfo"
xdotool key Return
wait_for "form frmTutor" 2
[ "$(head -n 1 "$tmp/t/vorpel/User/English/Asha Rani" 2>/dev/null | tr -d '\r')" = "Name=Asha Rani" ] ||
  fail "english: no user file \"Asha Rani\" (English: $(ls "$tmp/t/vorpel/User/English"), Hindi: $(ls "$tmp/t/vorpel/User/Hindi" | od -c | head -2))"
finish english

[ "$failures" -eq 0 ] && echo "all window sessions passed"
exit $((failures > 0))
