# Sourced by the window tests after tree.sh: a virtual display (Xvfb) of the
# 640 x 480 design, the staged vorpel started in a fresh tree on it, and the
# learner's hands (xdotool). Expects $tmp (a scratch folder) and $stage; sets
# $pid, $shots ($SHOTS or $tmp) and counts failures in $failures. Exits 77
# when Xvfb or xdotool is missing.
xvfb=
pid=
failures=0
shots=${SHOTS:-$tmp}
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy

# Waits until the trace holds a line matching $1 ($2 times, default once).
wait_for() {
  local n=${2:-1}
  for _ in $(seq 600); do
    [ "$(grep -c -- "$1" "$tmp/out")" -ge "$n" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "waited in vain for \"$1\" ($n); trace: $(tr '\n' '|' <"$tmp/out") $(cat "$tmp/err")"
  return 1
}
# The window as it stands, into $shots/$1.png.
shot() {
  local n
  n=$(grep -c "screenshot .* written" "$tmp/out")
  kill -USR1 "$pid"
  wait_for "screenshot .* written" $((n + 1)) && cp "$tmp/shot.png" "$shots/$1.png"
}
click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
}
# A fresh tree from the stage and the program in it, with its trace in
# $tmp/out; then the Vorpel window focused.
start_vorpel() {
  fresh_tree "$tmp/t" "$stage"
  TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace --screenshot "$tmp/shot.png" \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Vorpel | head -n 1)
  [ -n "$window" ] || { fail "no Vorpel window"; exit 1; }
  xdotool windowfocus --sync "$window"
  xdotool mousemove --sync 1 1
}
# Alt+F4 ends the program with status 0.
end_vorpel() {
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status ($(cat "$tmp/err"))"
}
