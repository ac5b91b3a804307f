#!/usr/bin/env bash
# The key practice screen in the staged vorpel's real window on a virtual
# display (Xvfb), worked as a learner works it: xdotool's keys and clicks
# reach the program as SDL2 events. Skipped (status 77) without Xvfb or
# xdotool. Screenshots go to $SHOTS when it is set; the program's own check of
# each screen's texts (nothing cut by its box, nothing lying over a text)
# passes on every one. Each subject below, a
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

# A new learner signed in opens the keypad menu (Ctrl+N), entry 1.1, and
# Next: the drill of 0101.
keypad_drill_0101() {
  signed_in
  xdotool key ctrl+n
  wait_for "form frmNumPad"
  click 193 152
  click 606 440
  wait_for "form frmKeyPrac"
}

# The keypad menu (Ctrl+N), entry 1.1 and Next: the drill of 0101. The
# learner types the sets the drill shows: the opening set, then steps 0 to 19.
subject_keypad() {
  keypad_drill_0101
  look keypad-start
  sets="4747 5858 6969 8596 7485 9674 8558 6996 9658 4796 5869 7445 8567 7485 8596 4468 8559 6967 4849 9985 4849"
  n=0
  for s in $sets; do
    n=$((n + 1))
    if [ "$n" -eq 4 ]; then
      # Half a set, a wrong key, and the screen as it stands.
      xdotool type --delay 150 "${s:0:2}"
      xdotool type --delay 150 1
      look keypad-drill
      xdotool type --delay 60 "${s:2:2}"
      xdotool key Return
      continue
    fi
    set_of "$s"
  done
  wait_for "form FrmMsgBox" || exit 1
  look keypad-done
  xdotool key Return
  wait_for "form frmNumPad" 2
  look keypad-menu
  user=$(ls "$tmp/t/vorpel/User/Hindi" | head -n 1)
  line=$(sed -n 10p "$tmp/t/vorpel/User/Hindi/$user" | tr -d '\r')
  [ "${line:0:1}" = 1 ] && [ "${line:100}" = 1 ] || fail "keypad: progress line 10 is \"$line\""

  # Entry 1.2, the keypad box: the practice text with its first character to type.
  click 193 181
  click 606 440
  wait_for "form frmKeyPrac" 2
  look keypad-box
  click 574 440
  wait_for "form frmNumPad" 3
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The keypad drill of 0101 with Num Lock off, on the keypad's own keys: a
# wrong key (5, where the first cap asks for 4) shows red; Backspace shows
# nothing; the right keys of the set then put the 5 back as the drill began
# (its picture's pixels those of the start), where before the wrong key
# stayed red for the rest of the drill. The 5 key is the keypad picture's
# third row, second key: 600 x 510 twips at 840, 1260 in the keypad, which
# stands at 3322, 2685 on the 640 x 480 screen (15 twips a pixel).
subject_keypad_wrong_key() {
  keypad_drill_0101
  local five="278 262 38 32"
  look keypad-wrong-start
  xkeycodes numlock off key KP_5 BackSpace || fail "keypad: the keys not pressed (Num Lock not set?)"
  look keypad-wrong-shown
  [ "$(probe "$shots/keypad-wrong-shown.png" diff "$shots/keypad-wrong-start.png" $five)" -gt 50 ] ||
    fail "keypad: the wrong key 5 is not shown as typed"
  xkeycodes key KP_4 KP_7 KP_4 KP_7 numlock on || fail "keypad: the right keys not pressed"
  look keypad-wrong-after
  [ "$(probe "$shots/keypad-wrong-after.png" diff "$shots/keypad-wrong-start.png" $five)" -eq 0 ] ||
    fail "keypad: the wrong key 5 is still shown after the right keys"
  xdotool key Escape
  wait_for "form frmNumPad" 2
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
  look inscript-panels
  # The opening set a s d f and Space, then a s of step 0: d is the key to
  # press next, with the left middle finger.
  xdotool type --delay 150 "asdf as"
  look inscript-drill
  click 607 440
  click 607 440
  look inscript-sequence
  click 574 440
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# Opens Inscript 1.1 from the lesson menu (Ctrl+L) and passes over its two
# drills with mouse clicks on Next, up to the click that opens its text.
inscript_drills_passed_over() {
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 192 173
  click 606 440
  wait_for "form frmKeyPrac"
  click 607 440
  settle
  click 607 440
}

# The Inscript course (Ctrl+L), entry 1.1, its two drills passed over with
# mouse clicks on Next: the practice text of 0101b, typed by the keys of its
# key file, takes every key; the "Lesson Completed" notice comes after the
# last key and marks slot 3 of the Inscript progress line.
subject_inscript_text() {
  signed_in
  inscript_drills_passed_over
  look inscript-text-start
  keys=$(tr -d '\r\n' <"$tutor_data/Txt-keys/Ta/T0101b.txt")
  [ -n "$keys" ] || fail "inscript text: no key file"
  # All but the last key: the text is still there, with no notice.
  notices=$(grep -c "form FrmMsgBox" "$tmp/out")
  xdotool type --delay 80 "${keys%?}"
  look inscript-text-last-due
  [ "$(grep -c "form FrmMsgBox" "$tmp/out")" -eq "$notices" ] || fail "inscript text: a notice before the last key"
  xdotool type --delay 80 "${keys: -1}"
  wait_for "form FrmMsgBox: YttP ltdttYTt m" || fail "inscript text: no notice after the last key"
  look inscript-text-done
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
  inscript_drills_passed_over
  wait_for "form FrmMsgBox" || fail "inscript hostile: no notice"
  shot inscript-hostile-notice
  xdotool key Return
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
  look inscript-special-semicolon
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
  look inscript-special-colon
  click 574 440
  wait_for "form frmSplChar" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# keys NAME...: the keys that carry those keysyms pressed by their X keycodes,
# as a keyboard sends them (xdotool, given a keypad digit's name, switches Num
# Lock itself to reach it).
xkeycodes=$(dirname "$0")/xkeycodes.py
# xkeycodes COMMAND...: its commands in one run (a process for a drill's
# keys, not one for each set).
xkeycodes() { "$python" -S "$xkeycodes" "$@"; }

# The keypad drill of 0101 (the keypad menu, 1.1, Next) typed on the keypad's
# own keys, Num Lock on for one set and off for the next, by turns: every key
# is taken either way, the drill completes and marks its slot of line 10.
subject_keypad_numlock() {
  keypad_drill_0101
  declare -A pad=([0]=KP_0 [1]=KP_1 [2]=KP_2 [3]=KP_3 [4]=KP_4 [5]=KP_5 [6]=KP_6 [7]=KP_7 [8]=KP_8 [9]=KP_9)
  sets="4747 5858 6969 8596 7485 9674 8558 6996 9658 4796 5869 7445 8567 7485 8596 4468 8559 6967 4849 9985 4849"
  n=0
  # The keys up to the second set's Enter, the screen then, and the rest.
  local steps=()
  for s in $sets; do
    n=$((n + 1))
    if [ $((n % 2)) -eq 1 ]; then steps+=(numlock on); else steps+=(numlock off); fi
    steps+=(key)
    for ((i = 0; i < ${#s}; i++)); do steps+=("${pad[${s:i:1}]}"); done
    if [ "$n" -eq 2 ]; then
      xkeycodes "${steps[@]}" || fail "keypad: the keys of sets 1 and 2 not pressed (Num Lock not set?)"
      steps=()
      look keypad-numlock-off
    fi
    steps+=(key KP_Enter)
  done
  steps+=(numlock on)
  xkeycodes "${steps[@]}" || fail "keypad: the keys of the sets from 2 on not pressed (Num Lock not set?)"
  wait_for "form FrmMsgBox" || exit 1
  xdotool key Return
  wait_for "form frmNumPad" 2
  user=$(ls "$tmp/t/vorpel/User/Hindi" | head -n 1)
  line=$(sed -n 10p "$tmp/t/vorpel/User/Hindi/$user" | tr -d '\r')
  [ "${line:0:1}" = 1 ] || fail "keypad with Num Lock by turns: progress line 10 is \"$line\""
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The Inscript course's 1.1 with keys alone: Enter on the menu opens its key
# practice; Tab goes to Back, then Next, each with its focus mark, and Enter
# presses Next: the second drill opens on its first cap alone. Tab and Enter
# on Next twice more (the sequence, then the menu): the menu's focus box is on
# the entry it selected. Screenshots of each.
subject_buttons() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  xdotool key Return
  wait_for "form frmKeyPrac"
  look buttons-drill1
  # Through drill 1 to its third cap: the opening set a s d f and Space, a s.
  xdotool type --delay 150 "asdf as"
  xdotool key Tab
  wait_for "^focus frmKeyPrac.cmdCancel" || fail "Tab: no focus on Back"
  xdotool key Tab
  wait_for "^focus frmKeyPrac.cmdNext" || fail "Tab: no focus on Next"
  look buttons-next-focused
  xdotool key Return
  wait_for "^focus frmKeyPrac.Picture1" 2 || fail "Enter on Next: the keys not given back"
  look buttons-drill2
  # One cap current: white caption on the current cap's picture.
  [ "$(grep -c '^focus frmKeyPrac.Picture1' "$tmp/out")" -ge 2 ] || fail "drill 2 not opened"
  xdotool key Tab Tab Return
  look buttons-sequence
  xdotool key Tab Tab Return
  wait_for "form frmLesson" 2
  look buttons-menu
  selected=$(grep '^menu frmLesson' "$tmp/out" | tail -n 1 | sed 's/.*selected=\([0-9-]*\).*/\1/')
  focus=$(grep '^focus frmLesson' "$tmp/out" | tail -n 1)
  [ "$focus" = "focus frmLesson.optLesson($selected)" ] || fail "menu: selected $selected, focus line \"$focus\""
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The typewriter course (Ctrl+F, Ctrl+L), 1.1 opened by Enter on the menu:
# the drill's screen as it opens, its keyboard with no key marked typed.
subject_typewriter_first() {
  signed_in
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson"
  xdotool key Return
  wait_for "form frmKeyPrac"
  # Enter, a key the drill does not ask for yet, and Back.
  xdotool key Return
  look typewriter-enter-typed
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Return
  wait_for "form frmKeyPrac" 2
  look typewriter-opened
  [ "$(probe "$shots/typewriter-opened.png" red 0 180 640 200)" -lt 10 ] || fail "typewriter 1.1: a key of the keyboard is red as the screen opens"
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# The Inscript course's 1.1 opened by Enter on the menu, Enter pressed in its
# drill (a key it does not ask for: its cap goes red) and Back; then the
# typewriter course (Ctrl+F, Ctrl+L) and its 1.1 opened by Enter: its
# keyboard shows no key red, whatever the screen before showed.
subject_typewriter_after() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  xdotool key Return
  wait_for "form frmKeyPrac"
  xdotool key Return
  look inscript-enter-typed
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson" 2
  xdotool key Return
  wait_for "form frmKeyPrac" 2
  look typewriter-opened-after
  [ "$(probe "$shots/typewriter-opened-after.png" red 0 180 640 200)" -lt 10 ] || fail "typewriter 1.1 after Inscript 1.1: a key of the keyboard is red as the screen opens"
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  finish
}

# typewriter_sequence LESSON EXERCISE SLOT DRILLS NAME [LINES]: the
# typewriter course's menu opened at LESSON (the learner's progress line 6
# reaching SLOT), its exercise clicked and Next pressed past its DRILLS key
# drills to the sequence box's practice text, which is looked at as NAME
# (after the keys of its first LINES lines are typed, when given): every half
# letter and the stem key after it drawn as one letter, the reph over its
# letter.
typewriter_sequence() {
  local lesson=$1 exercise=$2 slot=$3 drills=$4 name=$5 lines=${6:-0} k d
  signed_in
  reach_slot 6 "$slot"
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson"
  grep -q "^menu frmLesson layout=1 lesson=$lesson " "$tmp/out" || fail "typewriter: the menu did not open at lesson $lesson"
  k=$((lesson == 1 ? exercise - 1 : exercise))
  click 192 $((173 + 35 * k))
  click 606 440
  wait_for "form frmKeyPrac"
  for ((d = 0; d < drills; d++)); do click 607 440; done
  if [ "$lines" -gt 0 ]; then
    xdotool type --delay 60 "$(head -n "$lines" "$tutor_data/Txt-keys/Ty/w$(printf %02d%02d "$lesson" "$exercise")a.txt" | tr -d '\r\n')"
  fi
  look "$name"
  xdotool key Escape
  finish
}
# opens FORM COMMAND...: COMMAND brings the screen FORM up once more.
opens() {
  local form=$1 n
  shift
  n=$(grep -c "^form $form\$" "$tmp/out")
  "$@"
  wait_for "form $form" $((n + 1))
}

# typewriter_texts ENTRY...: key practices of the typewriter course with a
# practice text (ENTRY: lesson:exercise:key drills before the text), each from
# its lesson menu (opened at its lesson from the learner's progress line 6):
# the menu, the caps of its first key drill and its practice text, each looked
# at. The keys a caption or a cap names alone read by themselves (a half
# letter with its halant mark), the keys of a word print as a typewriter
# prints them, and the legends show each key alone.
typewriter_texts() {
  local slots=(0 0 8 13 18 23 28 34 39 44 50 56 62) entry lesson exercise drills d
  for entry in "$@"; do
    IFS=: read -r lesson exercise drills <<<"$entry"
    reach_slot 6 "${slots[lesson]}"
    opens frmLesson xdotool key ctrl+f ctrl+l
    [ "$exercise" -eq 1 ] && look "typewriter-menu-$lesson"
    click 192 $((173 + 35 * (lesson == 1 ? exercise - 1 : exercise)))
    opens frmKeyPrac click 606 440
    look "typewriter-$lesson-$exercise-caps"
    for ((d = 0; d < drills; d++)); do click 607 440; done
    look "typewriter-$lesson-$exercise-text"
    opens frmLesson xdotool key Escape
    opens frmTutor xdotool key Escape
  done
}
subject_typewriter_texts_1() {
  signed_in
  typewriter_texts 1:1:2 1:3:1 2:1:1 3:1:1 3:4:1 4:1:1
  finish
}
subject_typewriter_texts_2() {
  signed_in
  typewriter_texts 5:1:1 5:3:1 6:1:1 6:4:1 7:1:1 8:1:1
  finish
}
# And the four lessons of the special-character menu (line 7): each menu and
# the caps of its first drill.
subject_typewriter_texts_3() {
  local special=(0 0 6 10 14) lesson
  signed_in
  typewriter_texts 9:1:1 9:3:1 10:1:1 11:1:2
  for lesson in 1 2 3 4; do
    reach_slot 7 "${special[lesson]}"
    opens frmSplChar xdotool key ctrl+f ctrl+s
    look "typewriter-special-menu-$lesson"
    click 192 $((173 + 35 * (lesson == 1 ? 0 : 1)))
    opens frmKeyPrac click 606 440
    look "typewriter-special-$lesson-caps"
    opens frmSplChar xdotool key Escape
    opens frmTutor xdotool key Escape
  done
  finish
}
subject_typewriter_text_2_1() { typewriter_sequence 2 1 8 1 typewriter-text-2-1; }
subject_typewriter_text_5_3() { typewriter_sequence 5 3 26 1 typewriter-text-5-3; }
subject_typewriter_text_9_1() { typewriter_sequence 9 1 44 1 typewriter-text-9-1 2; }
subject_typewriter_text_10_1() { typewriter_sequence 10 1 50 1 typewriter-text-10-1; }

subjects
[ "$failures" -eq 0 ] && echo "key practice window sessions passed"
exit $((failures > 0))
