#!/usr/bin/env bash
# One run of the staged tutor in its real window on a virtual display (Xvfb),
# as one learner of the typewriter course works it: a lesson text typed to its
# report, a one-minute timed test run out to its report, then three Keyrobics
# games in a row from the game menu, each left to the game's clock after a
# burst of keys. The game's clock is the window's real one here: its ticks
# come from the loop's waits, not from a script.
#
# Every tick of every timer is in the trace ("tick FORM.TIMER at=.. next=..",
# the game's adding "misses=BEFORE>AFTER score=N"). The rules, each a
# condition on the ticks counted, none on how long anything took:
# - every tick of a game's clock counts exactly one miss, and the tick of the
#   25th miss ends the game;
# - the game's ticks are its own clock's: none before its first key, none of
#   any other timer (the test's clock, another game's) while it runs, and none
#   before the time the one before set (its "next") unless a key of the game
#   set the clock again in between;
# - the clock runs at the interval the level sets for the score (1500 ms at a
#   score below 15);
# - a tick is never made up: a timer ticks at most once each time the loop
#   wakes ("wake" lines), so that time the program spent busy never turns into
#   a burst of misses.
# Skipped (status 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it
# is set. Each subject below is a test entry of its own.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# The program on a fresh tree, its screens, ticks and loop traced.
start_traced() {
  fresh_tree "$tmp/t" "$stage"
  TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace --trace-loop \
    --screenshot "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  focus_window
  full_screen
  move_to 1 1
}
# lines: the lines of the trace so far.
lines() { wc -l <"$tmp/out"; }
boxes() { grep -c "form FrmMsgBox" "$tmp/out"; }
# notice_after N: waits for the notice after the Nth (a failure when the
# program ends or the deadline passes first). The timed test and the games
# run on their clocks for a minute and more, in which the loop's trace grows
# at every wake: the trace is read as it grows through a descriptor of the
# script's own and the notices counted in the shell, at four looks a second,
# not by a process each time it grows.
told_fd=
told_part=
told_boxes=0
count_boxes() {
  local line
  [ -n "$told_fd" ] || exec {told_fd}<"$tmp/out"
  while IFS= read -r -u "$told_fd" line; do
    line=$told_part$line
    told_part=
    [[ $line == "form FrmMsgBox"* ]] && told_boxes=$((told_boxes + 1))
  done
  # A line not yet ended is kept for the next look.
  told_part+=$line
}
box_or_end() {
  count_boxes
  [ "$told_boxes" -gt "$1" ] || ! running
}
notice_after() {
  wait_until "notice $(($1 + 1))" box_or_end "$1" || return 1
  [ "$told_boxes" -gt "$1" ] && return 0
  count_boxes
  [ "$told_boxes" -gt "$1" ] && return 0
  fail "waited in vain for notice $(($1 + 1)): the program ended"
  program_state
  return 1
}

subject_keyrobics_after_test() {
  start_traced
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo"
  xdotool key Return
  wait_for "form frmTutor" 2 || exit 1

  # The typewriter layout; lesson 1, its entry 1.2 (a lesson text) and Next;
  # the text typed by the keys of its key file to the report.
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson" || exit 1
  click 192 208
  click 607 441
  wait_for "form frmTyping" || exit 1
  keys=$(tr -d '\r\n' <"$here/../../../data/tutor/Txt-keys/Ty/w0102.txt")
  [ -n "$keys" ] || fail "no key file of the lesson text"
  xdotool type --delay 20 "$keys"
  to_report 1 session-lesson-report
  xdotool key Return
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3 || exit 1

  # The timed test of one minute, the shortest the options take: the
  # minutes' box emptied and 1 typed, Next; two keys start its clock (the
  # last, p, waits for a key to compose with), and the test runs out.
  xdotool key ctrl+t
  wait_for "form frmTestOption" || exit 1
  xdotool key Tab
  wait_for "^focus frmTestOption.txtTimer"
  xdotool key End BackSpace BackSpace
  xdotool type 1
  click 607 441
  wait_for "form frmTyping" 2 || exit 1
  xdotool type --delay 100 kp
  local notices
  notices=$(boxes)
  notice_after "$notices" || exit 1
  shot session-time-expired
  xdotool key Return
  wait_for "form frmReport" 2 || exit 1
  xdotool key Return
  wait_for "form frmTestOption" 2
  xdotool key Escape
  wait_for "form frmTutor" 4 || exit 1

  # Three games of Keyrobics from the game menu. Each: the first key starts
  # its clock, a burst of keys brings the misses near the end, and the clock
  # counts the rest; the game-over notice, the score table, and back.
  xdotool key ctrl+g
  wait_for "form frmGameOption" || exit 1
  wait_for "^focus frmGameOption.optInvader" || exit 1
  xdotool key Down
  wait_for "^focus frmGameOption.optKeyRobics" || exit 1
  local game marks=""
  for game in 1 2 3; do
    # The game chosen stays chosen on the menu after a game.
    settle
    [ "$(grep '^focus frmGameOption' "$tmp/out" | tail -n 1)" = "focus frmGameOption.optKeyRobics" ] ||
      fail "game $game: Keyrobics is not the game chosen"
    xdotool key Return
    wait_for "form frmGameLevel" "$game" || exit 1
    xdotool key Return
    wait_for "form frmKeyrobics" "$game" || exit 1
    settle
    notices=$(boxes)
    # Every line before this one is from before the game's first key.
    marks+="$(lines) "
    xdotool key a
    xdotool type --delay 30 aaaaaaaaaaaaaaaaaa
    shot "session-keyrobics-$game"
    notice_after "$notices" || exit 1
    shot "session-keyrobics-$game-over"
    xdotool key Return
    wait_for "form frmPoints" "$game" || exit 1
    xdotool key Return
    wait_for "form frmGameOption" $((game + 1)) || exit 1
    # The tick that ended the game is traced once its handler has returned
    # (after the notice and the score table it opened): here.
    settle
    marks+="$(lines) "
  done
  xdotool key Escape
  wait_for "form frmTutor" 5
  end_vorpel "session"

  "$python" - "$tmp/out" $marks <<'EOF' || fail "the game's clock broke its rules (above)"
import re, sys

lines = open(sys.argv[1], encoding="latin-1").read().split("\n")
marks = [int(m) for m in sys.argv[2:]]
tick = re.compile(r"^tick (\S+) at=(\d+) next=(\d+) real=(\d+)(?: misses=(\d+)>(\d+) score=(\d+))?$")
faults = []

def interval(score):
    # The level's interval for a score, as the game sets it at each tick.
    return 300 if score >= 61 else 500 if score >= 46 else 800 if score >= 31 else 1200 if score >= 15 else 1500

# A timer ticks at most once a wake of the loop, over the whole run.
since_wake = {}
for n, line in enumerate(lines):
    if line == "wake":
        since_wake = {}
        continue
    m = tick.match(line)
    if m:
        since_wake[m[1]] = since_wake.get(m[1], 0) + 1
        if since_wake[m[1]] == 2:
            faults.append(f"line {n + 1}: {m[1]} ticked twice in one wake of the loop (a tick made up)")

games = [(marks[i], marks[i + 1]) for i in range(0, len(marks), 2)]
previous_end = 0
for g, (begin, end) in enumerate(games, 1):
    # Before the first key: no tick of the game's clock since the last game.
    for n in range(previous_end, begin):
        m = tick.match(lines[n])
        if m and m[1] == "frmKeyrobics.KeyTimer":
            faults.append(f"game {g}: a tick of the game's clock before its first key (line {n + 1})")
    ticks = []
    for n in range(begin, end):
        m = tick.match(lines[n])
        if not m:
            continue
        if m[1] != "frmKeyrobics.KeyTimer":
            faults.append(f"game {g}: {m[1]} ticked while the game ran (line {n + 1})")
            continue
        ticks.append((n + 1, int(m[2]), int(m[3]), int(m[4]), int(m[5]), int(m[6]), int(m[7])))
    if len(ticks) < 3:
        faults.append(f"game {g}: {len(ticks)} ticks of its clock")
        continue
    for i, (n, at, nxt, real, before, after, score) in enumerate(ticks):
        if after != before + 1:
            faults.append(f"game {g} tick {i + 1} (line {n}): misses {before} to {after}")
        last = i == len(ticks) - 1
        if last:
            if after != 25 or nxt != at:
                faults.append(f"game {g}: its last tick counts miss {after} and leaves the clock {'running' if nxt != at else 'stopped'}")
        elif nxt - at != interval(score):
            faults.append(f"game {g} tick {i + 1} (line {n}): the clock set {nxt - at} ms on, the level's interval is {interval(score)}")
        if i > 0:
            pn, pat, pnxt, preal, pbefore, pafter, pscore = ticks[i - 1]
            keyed = before + score > pafter + pscore
            if at < pnxt and not keyed:
                faults.append(f"game {g} tick {i + 1} (line {n}): at {at}, before {pnxt}, where the tick before put it")
    first = ticks[0]
    print(f"game {g}: {len(ticks)} ticks, misses {first[4]} to {ticks[-1][5]}, score {ticks[-1][6]}; "
          f"real ms between ticks: {[b[3] - a[3] for a, b in zip(ticks, ticks[1:])]}")
    previous_end = end

for f in faults:
    print("FAIL:", f)
sys.exit(1 if faults else 0)
EOF
}

subjects
[ "$failures" -eq 0 ] && echo "the session's games kept their clocks"
exit $((failures > 0))
