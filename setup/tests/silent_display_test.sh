#!/usr/bin/env bash
# A display that takes the connection and never answers (a hung X server, a
# remote display dropped on the way): DISPLAY names a listener of the test's
# own that accepts every connection and says nothing. Rovamel, FOREGROUND and
# BACKGROUND, tells it on one line and runs unattended; the tutor tells it
# and ends with its usage. The interrupt or the end signal given while the
# display is awaited ends the program: Rovamel as cancelled (byte 3 of its
# result 7F, exit status 1) with the one-instance lock free, the tutor at
# once. No line of the error output is said twice. Each run's time is
# printed, never judged.
set -u
rovamel=$1
vorpel=$2
tmp=$(mktemp -d)
listener=
trap '[ -n "$listener" ] && kill "$listener" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export TARVO_ROOT="$tmp/root" ASAN_OPTIONS=detect_leaks=0
mkdir -p "$TARVO_ROOT/windows"

# The listener: display N is TCP port 6000 + N on 127.0.0.1, the first free
# one from 40 on; it counts the connections it takes in $tmp/taken.
cat >"$tmp/listener.py" <<'PY'
import socket, sys
folder = sys.argv[1]
for n in range(40, 100):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", 6000 + n))
        break
    except OSError:
        s.close()
else:
    sys.exit(1)
s.listen(64)
open(folder + "/display.part", "w").write(str(n))
import os
os.rename(folder + "/display.part", folder + "/display")
taken = []
while True:
    c, _ = s.accept()
    taken.append(c)
    with open(folder + "/taken", "a") as f:
        f.write("x")
PY
python3 "$tmp/listener.py" "$tmp" &
listener=$!
# until SECONDS COMMAND...: COMMAND holds before the deadline.
until_() {
  local limit=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$limit" ] || return 1
    read -rt 0.05 <> <(:) || :
  done
}
until_ 60 test -s "$tmp/display" || { echo "the listener did not start"; exit 1; }
export DISPLAY="127.0.0.1:$(cat "$tmp/display")"
taken() { [ "$(stat -c %s "$tmp/taken" 2>/dev/null || echo 0)" -gt "$1" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid")" = Z ]; }
result() { sed -n 's/^Rovamel: result 0x//p' "$tmp/out"; }
# once WHAT: no line of the error output said twice.
once() {
  local twice
  twice=$(sort "$tmp/err" | uniq -d)
  [ -z "$twice" ] || fail "$1: said more than once: $twice"
}
# run WHAT COMMAND...: started in the background, pid set.
run() {
  shift
  "$@" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
}
# finish WHAT: waits (one generous deadline) for the program; sets status and took.
finish() {
  until_ 120 ended || { fail "$1: still running"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
}
source=("$tmp/none/" 'WINDIR\Suite\' product.ini DOWNLOAD)

for mode in FOREGROUND BACKGROUND; do
  start=$EPOCHREALTIME
  run rovamel "$rovamel" "${source[@]}" "$mode" Suite 0 0
  finish "rovamel $mode"
  grep -q "^no display for the window: $DISPLAY does not answer" "$tmp/err" ||
    fail "rovamel $mode: the display not told: $(cat "$tmp/err")"
  [ "$(grep -c 'does not answer' "$tmp/err")" -eq 1 ] || fail "rovamel $mode: told $(grep -c 'does not answer' "$tmp/err") times"
  # Unattended, the missing source ends the run as the information not obtained.
  [ "$(result)" = 92FFFF7F ] || fail "rovamel $mode: result 0x$(result)"
  once "rovamel $mode"
  echo "rovamel $mode: result 0x$(result), status $status, ended after ${took} s; said: $(head -n 1 "$tmp/err")"
done

# A signal while the display is awaited: once the listener took the connection.
for way in TERM INT; do
  mode=$([ "$way" = TERM ] && echo BACKGROUND || echo FOREGROUND)
  count=$(stat -c %s "$tmp/taken" 2>/dev/null || echo 0)
  run rovamel "$rovamel" "${source[@]}" "$mode" Suite 0 0
  until_ 120 taken "$count" || fail "rovamel $mode: the display never asked"
  start=$EPOCHREALTIME
  kill -s "$way" "$pid"
  finish "rovamel $mode, SIG$way"
  [ "$status" -eq 1 ] || fail "rovamel $mode, SIG$way: exit status $status"
  [ "$(result)" = 7FFFFF7F ] || fail "rovamel $mode, SIG$way: result 0x$(result)"
  once "rovamel $mode, SIG$way"
  env -u DISPLAY "$rovamel" a b c d e f g >"$tmp/out" 2>/dev/null
  [ "$(result)" = 12FFFF7F ] || fail "rovamel $mode, SIG$way: the next run got 0x$(result)"
  echo "rovamel $mode, SIG$way: ended ${took} s after the signal; the next run 0x$(result)"
done

start=$EPOCHREALTIME
run vorpel "$vorpel"
finish vorpel
[ "$status" -eq 2 ] || fail "vorpel: exit status $status"
grep -q "^vorpel: no display for the window: $DISPLAY does not answer" "$tmp/err" ||
  fail "vorpel: the display not told: $(head -n 1 "$tmp/err")"
once vorpel
echo "vorpel: status $status after ${took} s; said: $(head -n 1 "$tmp/err")"
count=$(stat -c %s "$tmp/taken" 2>/dev/null || echo 0)
run vorpel "$vorpel"
until_ 120 taken "$count" || fail "vorpel: the display never asked"
start=$EPOCHREALTIME
kill -TERM "$pid"
finish "vorpel, SIGTERM"
[ "$status" -eq 143 ] || fail "vorpel, SIGTERM: exit status $status, not the end signal's"
echo "vorpel, SIGTERM: ended ${took} s after the signal"

[ "$failures" -eq 0 ] && echo "a display that never answers held no program"
exit $((failures > 0))
