#!/usr/bin/env bash
# Every kind of screen of the tutor, at its own 640 x 480 size in the real
# window on a virtual display (Xvfb), reached with keys alone: each is
# screenshot, and no text may be cut by its box. The program names, before
# each screenshot is written, every text whose drawn ink leaves the part of
# the screen that shows its control ("cut FORM.CONTROL ..."), and every text
# or grid cell that another control lies over ("covered FORM.CONTROL ...": a
# box over a Keyrobics cell would hide a key shown there). Skipped (status
# 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it is set.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# settled FORM [COUNT]: the form shown (COUNT times in the trace), and the
# keys sent so far handled.
settled() { wait_for "form $1" "${2:-1}" && settle; }
# sign_in [look]: a learner's name typed on the start screen and the welcome
# passed (looked at with look), on the main menu; signed_in: the same in a
# program started for it.
signed_in() {
  start_vorpel
  sign_in
}
sign_in() {
  xdotool type --delay 60 kenk
  xdotool key Return
  settled frmInfo && [ "${1:-}" = look ] && look screens-welcome
  xdotool key Return
  settled frmTutor 2
}

# The start screen, the welcome and the main menu; the Inscript lessons: the
# first lesson's menu, the last lesson's, and an exercise on the typing
# screen.
subject_lessons() {
  start_vorpel
  look screens-start
  sign_in look
  look screens-main
  xdotool key ctrl+l
  wait_for "form frmLesson" && look screens-lessons
  xdotool key End
  look screens-lessons-end
  xdotool key Home Down Return
  wait_for "form frmTyping" && look screens-typing
  xdotool key Escape
  settled frmLesson 2
  # The next lesson's menu: its title and its entries.
  xdotool key End Return
  look screens-lesson2
  xdotool key Escape
  settled frmTutor 3
  # The special-character lessons.
  xdotool key ctrl+s
  wait_for "form frmSplChar" && look screens-special
  xdotool key Escape
  settled frmTutor 4
  # The games: the choice, the level, and Invader under way.
  xdotool key ctrl+g
  wait_for "form frmGameOption" && look screens-games
  xdotool key Return
  wait_for "form frmGameLevel" && look screens-level
  xdotool key Return
  wait_for "form frmGame" && look screens-invader
  xdotool key Escape
  settled frmGameOption 2
  end_vorpel
}

# The English and typewriter courses' menus, the English lesson 2 and its
# Keyrobics game.
subject_courses() {
  signed_in
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson" && look screens-english
  xdotool key End Return
  look screens-english2
  # Its third exercise, the Keyrobics game: its typing box covers no cell.
  xdotool key Home Down Down Down Return
  wait_for "form frmKeyrobics" && look screens-keyrobics
  xdotool key Escape
  settled frmLesson 2
  xdotool key Escape
  settled frmTutor 3
  # The English test's options, left by Cancel.
  xdotool key ctrl+t
  wait_for "form frmTestOption" && look screens-test-options-english
  click 575 441
  settled frmTutor 4
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson" 3 && look screens-typewriter
  xdotool key Escape
  settled frmTutor 5
  # The test's options, and a test under way with its clock.
  xdotool key ctrl+t
  wait_for "form frmTestOption" 2 && look screens-test-options
  click 608 441
  if settled frmTyping; then
    xdotool type --delay 60 "abc"
    look screens-test
  fi
  # The test's screens take no Alt+F4 yet: the program is ended.
  kill "$pid"
  reap "the program ending on SIGTERM"
}

# The English lesson menu's number over its ring: lessons 9 to 12, each
# opened from the main menu as the learner's progress reaches it, looked at;
# the two-digit numbers stand centred where the one-digit number stands,
# within a pixel.
subject_lesson_numbers() {
  local lesson slot n w centre nine=
  for lesson in 9 10 11 12; do
    case $lesson in 9) slot=45 ;; 10) slot=50 ;; 11) slot=55 ;; 12) slot=63 ;; esac
    signed_in
    reach_slot 8 "$slot"
    xdotool key ctrl+e ctrl+l
    wait_for "^menu frmLesson layout=2 lesson=$lesson " || fail "lesson $lesson not opened"
    look "screens-english-lesson-$lesson"
    # The number's ink: dark red, in the ring's corner of the menu.
    read -r n _ w _ <<<"$(probe "$shots/screens-english-lesson-$lesson.png" redplace 470 60 170 130)"
    end_vorpel "lesson $lesson"
    [ "${w:-0}" -gt 0 ] || { fail "lesson $lesson: no number drawn"; continue; }
    centre=$((2 * n + w))
    nine=${nine:-$centre}
    [ "$((centre - nine))" -le 2 ] && [ "$((nine - centre))" -le 2 ] ||
      fail "lesson $lesson: its number's centre $((centre / 2)) is not lesson 9's, $((nine / 2))"
  done
}

# The keypad course and its key practice.
subject_keypad() {
  signed_in
  xdotool key ctrl+n
  wait_for "form frmNumPad" && look screens-numpad
  xdotool key Return
  wait_for "form frmKeyPrac" && look screens-keyprac
  end_vorpel
}

# The report, after English exercise 1.2 typed to its end; before its last
# key, the notice that any key ends it.
subject_report() {
  signed_in
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson" && xdotool key Down Return
  if settled frmTyping; then
    text=$(tr -d '\r\n' <"$tmp/t/vorpel/Txt/En/E0102.txt")
    xdotool type --delay 20 "$text"
    look screens-last-key
    xdotool key space
    wait_for "form FrmMsgBox: Lesson Completed" && look screens-completed
    xdotool key Return
    wait_for "form frmReport" && look screens-report
  fi
  end_vorpel
}

subjects
[ "$failures" -eq 0 ] && echo "every screen shows its texts whole"
exit $((failures > 0))
