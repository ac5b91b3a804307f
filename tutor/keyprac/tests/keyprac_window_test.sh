#!/usr/bin/env bash
# The key practice screen in the staged vorpel's real window on a virtual
# display (Xvfb), worked as a learner works it: xdotool's keys and clicks
# reach the program as SDL2 events. Skipped (status 77) without Xvfb or
# xdotool. Screenshots go to $SHOTS when it is set. Each subject below, a
# learner who signs in and works one course's key practice, is a test entry of
# its own; run by hand, the script works through all of them.
set -u
stage=$1
vorpel_tests=$2
tutor_data=${3:-}
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

# A set of the keypad drill: its four keys and Enter.
set_of() {
  xdotool type --delay 60 "$1"
  xdotool key Return
}

# finish: Alt+F4 ends the program, which says so in its trace.
finish() {
  end_vorpel
  grep -q "^end$" "$tmp/out" || fail "no end in the trace"
}

# The keypad menu (Ctrl+N), entry 1.1 and Next: the drill of 0101. The
# learner types the sets the drill shows: the opening set, then steps 0 to 19.
subject_keypad() {
  signed_in
  xdotool key ctrl+n
  wait_for "form frmNumPad"
  click 193 152
  click 606 440
  wait_for "form frmKeyPrac"
  shot keypad-start
  sets="4747 5858 6969 8596 7485 9674 8558 6996 9658 4796 5869 7445 8567 7485 8596 4468 8559 6967 4849 9985 4849"
  n=0
  for s in $sets; do
    n=$((n + 1))
    if [ "$n" -eq 4 ]; then
      # Half a set, a wrong key, and the screen as it stands.
      xdotool type --delay 150 "${s:0:2}"
      xdotool type --delay 150 1
      shot keypad-drill
      xdotool type --delay 60 "${s:2:2}"
      xdotool key Return
      continue
    fi
    set_of "$s"
  done
  wait_for "form FrmMsgBox" || exit 1
  shot keypad-done
  xdotool key Return
  wait_for "form frmNumPad" 2
  shot keypad-menu
  user=$(ls "$tmp/t/vorpel/User/Hindi" | head -n 1)
  line=$(sed -n 10p "$tmp/t/vorpel/User/Hindi/$user" | tr -d '\r')
  [ "${line:0:1}" = 1 ] && [ "${line:100}" = 1 ] || fail "keypad: progress line 10 is \"$line\""

  # Entry 1.2, the keypad box: the practice text with its first character to type.
  click 193 181
  click 606 440
  wait_for "form frmKeyPrac" 2
  shot keypad-box
  click 574 440
  wait_for "form frmNumPad" 3
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The Inscript course (Ctrl+L), entry 1.1: its key panels; Next twice: the
# sequence part of 0101.
subject_inscript() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 192 173
  click 606 440
  wait_for "form frmKeyPrac"
  shot inscript-panels
  # The opening set a s d f and Space, then a s of step 0: d is the key to
  # press next, with the left middle finger.
  xdotool type --delay 150 "asdf as"
  shot inscript-drill
  click 607 440
  click 607 440
  shot inscript-sequence
  click 574 440
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The Inscript course (Ctrl+L), entry 1.1, its two drills passed over with
# mouse clicks on Next: the practice text of 0101b, typed by the keys of its
# key file, takes every key; the "Lesson Completed" notice comes after the
# last key and marks slot 3 of the Inscript progress line.
subject_inscript_text() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 192 173
  click 606 440
  wait_for "form frmKeyPrac"
  click 607 440
  settle
  click 607 440
  settle
  shot inscript-text-start
  keys=$(tr -d '\r\n' <"$tutor_data/Txt-keys/Ta/T0101b.txt")
  [ -n "$keys" ] || fail "inscript text: no key file"
  # All but the last key: the text is still there, with no notice.
  notices=$(grep -c "form FrmMsgBox" "$tmp/out")
  xdotool type --delay 80 "${keys%?}"
  settle
  shot inscript-text-last-due
  [ "$(grep -c "form FrmMsgBox" "$tmp/out")" -eq "$notices" ] || fail "inscript text: a notice before the last key"
  xdotool type --delay 80 "${keys: -1}"
  wait_for "form FrmMsgBox: YttP ltdttYTt m" || fail "inscript text: no notice after the last key"
  shot inscript-text-done
  xdotool key Return
  wait_for "form frmLesson" 2
  user=$(ls "$tmp/t/vorpel/User/Hindi" | head -n 1)
  line=$(sed -n 4p "$tmp/t/vorpel/User/Hindi/$user" | tr -d '\r')
  [ "${line:2:1}" = 1 ] || fail "inscript text: progress line 4 is \"$line\""
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The same exercise with Latin letters and a tab in its text: the Hindi
# notice has a line in a Latin font under it naming the file and what is left
# out, and the rest of the text stays to be typed.
subject_inscript_hostile() {
  signed_in
  # The tree's texts are the stage's, linked: this course's folder is copied
  # before its text is changed.
  txt=$tmp/t/vorpel/Txt
  rm "$txt" && mkdir "$txt" || fail "inscript hostile: no texts folder"
  for d in "$stage/vorpel/Txt/"*; do ln -s "$d" "$txt/"; done
  rm "$txt/Ta" && cp -r "$stage/vorpel/Txt/Ta" "$txt/Ta"
  words=$(tr -d '\r\n' <"$txt/Ta/T0101b.txt" | cut -d' ' -f1-2)
  printf 'abc %s\t%s' "${words%% *}" "${words#* }" >"$txt/Ta/T0101b.txt"
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 192 173
  click 606 440
  wait_for "form frmKeyPrac"
  click 607 440
  settle
  click 607 440
  wait_for "form FrmMsgBox" || fail "inscript hostile: no notice"
  settle
  shot inscript-hostile-notice
  xdotool key Return
  settle
  shot inscript-hostile-text
  xdotool key Escape
  finish
}

# The Inscript special-character menu (Ctrl+D Ctrl+S), entry 1.1 "; :" and
# Enter: its drill asks for ";" on the second cap of its opening set, then
# for ":" on step 4, each with its key and Shift lit.
subject_special() {
  signed_in
  xdotool key ctrl+d ctrl+s
  wait_for "form frmSplChar"
  xdotool key Return
  wait_for "form frmKeyPrac"
  shot inscript-special-semicolon
  # The opening set and steps 0 to 3 ask for ";" twice each (Shift and the
  # semicolon key) and the space.
  for set in 1 2 3 4 5; do
    xdotool type --delay 150 ":"
    settle
    xdotool type --delay 150 ":"
    settle
    xdotool key space
    settle
  done
  shot inscript-special-colon
  click 574 440
  wait_for "form frmSplChar" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

subjects
[ "$failures" -eq 0 ] && echo "key practice window sessions passed"
exit $((failures > 0))
