# What every real-window test shares (sourced): a virtual display (Xvfb), the
# program under test's output in $tmp/out (its errors in $tmp/err), waits on
# that output, screenshots, and xdotool's clicks.
#
# Set before sourcing, all optional: tmp (a scratch folder, made when unset),
# screen (the display, default 640x480x24), shots (where shot keeps its
# pictures, default $SHOTS or $tmp), patience (the seconds each wait allows
# before it counts a failure, default 120). Sets pid (the program, for the
# script to fill) and failures. Exits with 77 (skipped) without Xvfb or
# xdotool. A script ends with status 1 whenever a failure was counted,
# whatever it exits with.
#
# No step waits a fixed time: each waits for what the program says (a line of
# its output, a screenshot written) or for a condition, with one generous
# deadline, so that a busy machine makes a test slower, never wrong. A
# screenshot request is answered once the program has handled the input sent
# before it, so that a picture or a check after a key or click sees its
# effect.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
tmp=${tmp:-$(mktemp -d)}
screen=${screen:-640x480x24}
patience=${patience:-120}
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

# nap: a twentieth of a second between two looks at a condition, without a
# process of its own (a read that times out on a pipe nobody writes to): on a
# busy machine every process started costs, and a wait that starts three a
# look notices late what it waits for.
exec {nap_fd}<> <(:)
nap() { read -rt 0.05 -u "$nap_fd" || :; }

# The server repeats no key (-r): a key that xdotool presses and, on a busy
# machine, releases only after the repeat delay would otherwise be typed
# again and again, as a key held down is.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -r >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
until [ -s "$tmp/display" ] || [ "$SECONDS" -ge "$patience" ]; do
  kill -0 "$xvfb" 2>/dev/null || break
  nap
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
# No shader cache: the display's GL library would keep one in the home folder,
# which a test must not change, and its writer thread held up the program's
# exit for minutes on a busy machine.
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
# The Python the tests' helpers run on, found once: "python3" may be a
# version manager's wrapper, which costs seconds a start on a busy machine.
python=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) && [ -n "$python" ] || python=python3

# wait_for PATTERN [COUNT]: until the output holds COUNT lines (default 1)
# that match; a failure (status 1) when the program ends or the deadline
# passes first.
wait_for() {
  local n=${2:-1} until=$((SECONDS + patience))
  while [ "$SECONDS" -lt "$until" ]; do
    [ "$(grep -c -- "$1" "$tmp/out")" -ge "$n" ] && return 0
    running || break
    nap
  done
  # The program may have written the line just before it ended.
  [ "$(grep -c -- "$1" "$tmp/out")" -ge "$n" ] && return 0
  fail "waited in vain for \"$1\" ($n); output: $(tr '\n' '|' <"$tmp/out") $(cat "$tmp/err")"
  return 1
}
# wait_until WHAT COMMAND...: until COMMAND succeeds; a failure (status 1)
# saying WHAT did not happen when the deadline passes first.
wait_until() {
  local what=$1 until=$((SECONDS + patience))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || { fail "$what: not within $patience seconds"; return 1; }
    nap
  done
}
# running: the program has not ended (an ended one that nobody waited for
# yet still answers kill -0); ended: the opposite (for wait_until).
running() {
  local stat
  [ -n "$pid" ] && read -r stat 2>/dev/null <"/proc/$pid/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
ended() { ! running; }
# own_window NAME: a shown window of that title that is the program's ($pid).
# The window of a program that ended just before may still be shown for a
# while (the server closes it when it gets to the ended connection), with the
# same title; a window that names no process is taken too.
own_window() {
  local w owner
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    owner=$(xdotool getwindowpid "$w" 2>/dev/null)
    [ -z "$owner" ] || [ "$owner" = "$pid" ] && { echo "$w"; return 0; }
  done
  return 1
}
# focus_window [NAME]: the program's window (title NAME, default Vorpel)
# focused; the script ends when there is none.
focus_window() {
  local until=$((SECONDS + patience))
  until window=$(own_window "${1:-Vorpel}"); do
    [ "$SECONDS" -lt "$until" ] || { fail "no window on the display"; exit 1; }
    nap
  done
  xdotool windowfocus --sync "$window"
}
# fills_display: the focused window covers the whole display (for wait_until).
fills_display() {
  [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = "${screen%x*}" ]
}
# full_screen: once the program's window fills the display and the program
# has taken its new size (places on the screen count from then on).
full_screen() {
  wait_until "the window filling the display" fills_display && settle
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
# shot_until NAME COMMAND...: screenshots kept as $shots/NAME.png until
# COMMAND (which looks at that file) succeeds, for what the program shows in
# its own time (a tool tip, a game's moves); a failure when the deadline
# passes first.
shot_until() {
  local name=$1 until=$((SECONDS + patience))
  shift
  while :; do
    shot "$name" || return 1
    "$@" && return 0
    [ "$SECONDS" -lt "$until" ] || { fail "$name: the screen did not show it within $patience seconds"; return 1; }
  done
}
# answers_shots: the program takes screenshot requests (it catches SIGUSR1).
answers_shots() {
  local caught
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$caught" ] && [ $(( (16#$caught >> 9) & 1 )) -eq 1 ]
}
# settle: returns once the program has handled the input sent so far, for a
# program that answers screenshot requests (a request for a picture, which
# waits for that input); otherwise at once.
# A program that ends on that input (a click on OK, say) has settled too.
settle() {
  answers_shots || return 0
  local n until=$((SECONDS + patience))
  n=$(grep -c '^screenshot .* written' "$tmp/out")
  kill -USR1 "$pid" 2>/dev/null || return 0
  while [ "$(grep -c '^screenshot .* written' "$tmp/out")" -le "$n" ]; do
    running || return 0
    [ "$SECONDS" -lt "$until" ] || { fail "the program did not settle within $patience seconds"; return 1; }
    nap
  done
}
# move_to X Y: the pointer at X Y, once the server has it there. xdotool's
# --sync waits for the pointer to move, which a pointer already at X Y never
# does: xdotool then waits out a deadline of its own, seconds long.
move_to() {
  [ "$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^[XY]=//p' | tr '\n' ' ')" = "$1 $2 " ] ||
    xdotool mousemove --sync "$1" "$2"
}
click() {
  move_to "$1" "$2"
  xdotool click 1
  settle
}
# centre NAME: the middle of a rectangle the program printed ("rect NAME x y w h").
centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
rect() { awk -v n="$1" -v f="$2" '$1 == "rect" && $2 == n { print $f }' "$tmp/out"; }
