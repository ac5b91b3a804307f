#!/usr/bin/env bash
# Every kind of screen of the tutor, at its own 640 x 480 size in the real
# window on a virtual display (Xvfb), reached with keys alone: each is
# screenshot, and no text may be cut by its box. The program names, before
# each screenshot is written, every text whose drawn ink leaves the part of
# the screen that shows its control ("cut FORM.CONTROL ..."). Skipped (status
# 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it is set.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# look NAME: a screenshot of the screen shown, and its cut texts counted as
# failures.
look() {
  local before
  before=$(grep -c '^cut ' "$tmp/out")
  shot "$1" || return
  grep '^cut ' "$tmp/out" | tail -n +$((before + 1)) | while read -r line; do echo "FAIL: $1: $line"; done
  [ "$(grep -c '^cut ' "$tmp/out")" -eq "$before" ] || failures=$((failures + 1))
}
# settled FORM [COUNT]: the form shown (COUNT times in the trace), then a
# moment for its pictures to be drawn.
settled() { wait_for "form $1" "${2:-1}" && sleep 0.5; }

start_vorpel
look screens-start
xdotool type --delay 60 kenk
xdotool key Return
settled frmInfo && look screens-welcome
xdotool key Return
settled frmTutor 2 && look screens-main
# The Inscript lessons: the first lesson's menu, the last lesson's, and an
# exercise on the typing screen.
xdotool key ctrl+l
settled frmLesson && look screens-lessons
xdotool key End
sleep 0.5
look screens-lessons-end
xdotool key Home Down Return
settled frmTyping && look screens-typing
xdotool key Escape
settled frmLesson 2
xdotool key Escape
settled frmTutor 3
# The games: the choice, the level, and Invader under way.
xdotool key ctrl+g
settled frmGameOption && look screens-games
xdotool key Return
settled frmGameLevel && look screens-level
xdotool key Return
settled frmGame && sleep 2 && look screens-invader
xdotool key Escape
settled frmGameOption 2
end_vorpel

# The keypad course and its key practice.
start_vorpel
xdotool type --delay 60 kenk
xdotool key Return
wait_for "form frmInfo" && xdotool key Return
wait_for "form frmTutor" 2 && xdotool key ctrl+n
settled frmNumPad && look screens-numpad
xdotool key Return
settled frmKeyPrac && look screens-keyprac
end_vorpel

# The report, after English exercise 1.2 typed to its end.
start_vorpel
xdotool type --delay 60 kenk
xdotool key Return
wait_for "form frmInfo" && xdotool key Return
wait_for "form frmTutor" 2 && xdotool key ctrl+e ctrl+l
wait_for "form frmLesson" && xdotool key Down Return
if settled frmTyping; then
  xdotool type --delay 20 "$(tr -d '\r\n' <"$tmp/t/vorpel/Txt/En/E0102.txt")"
  xdotool key space
  wait_for "form FrmMsgBox: Lesson Completed" && look screens-completed
  xdotool key Return
  settled frmReport && look screens-report
fi
end_vorpel

[ "$failures" -eq 0 ] && echo "every screen shows its texts whole"
exit $((failures > 0))
