#!/usr/bin/env bash
# The start screen and the main menu with keys alone, in the staged program's
# real window on a virtual display (Xvfb): Tab reaches every control of the
# sign-in panel in order, the arrow keys choose the language, Space ticks the
# sound box, Enter signs in with either language's name, and a returning
# learner who types their name over the one the screen offers gets their own
# progress back. The main menu has the keys when it shows: Up, Down and Enter
# work it. The trace names the control with the keys ("focus FORM.CONTROL").
# Skipped (status 77) without Xvfb or xdotool. Screenshots go to $SHOTS when
# it is set.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# focused CONTROL [COUNT]: frmTutor's CONTROL took the keys (COUNT times).
focused() { wait_for "^focus frmTutor.$1\$" "${2:-1}"; }

# A first learner signs in by typing a name and Enter, and passes the welcome.
start_vorpel
focused txtName
xdotool type --delay 60 kenk
xdotool key Return
wait_for "form frmInfo" && xdotool key Return
wait_for "form frmTutor" 2
# The main menu has the keys, with its current item marked.
focused lbrMenu && look signin-menu
# Progress of Inscript lesson 2 (exercises 2.1 and 2.2, reached last) is
# written to the learner's file, as the exercises would.
user=$(ls "$tmp/t/vorpel/User/Hindi")
flags=$(printf '0%.0s' $(seq 7))111$(printf '0%.0s' $(seq 90))
{
  printf '%s10\r\n' "$flags"
  for _ in 5 6 7 8 9 10; do printf '%s\r\n' "$(printf '0%.0s' $(seq 100))"; done
} >>"$tmp/t/vorpel/User/Hindi/$user"
# Esc, confirmed with Enter, ends the session: the start screen offers the
# learner's name, and the learner types it over that offer.
xdotool key Escape
wait_for "form FrmMsgBox" && xdotool key Return
focused txtName 2 && look signin-returning
xdotool type --delay 60 kenk
xdotool key Return
# The same learner, not a new one: no welcome, one user file, and the
# Inscript lessons open on lesson 2 with its two exercises ticked.
wait_for "form frmTutor" 3
focused lbrMenu 2
[ "$(ls "$tmp/t/vorpel/User/Hindi" | wc -l)" -eq 1 ] ||
  fail "returning learner: a new user was made: $(ls "$tmp/t/vorpel/User/Hindi" | tr '\n' ' ')"
[ "$(grep -c 'form frmInfo' "$tmp/out")" -eq 1 ] || fail "returning learner: welcomed as a new one"
xdotool key ctrl+l
wait_for "^menu frmLesson layout=0 lesson=2 selected=3 ticked=0110000"
xdotool key Escape
wait_for "form frmTutor" 4
# Down, Down and Enter on the menu choose its third item: the games.
xdotool key Down Down Return
wait_for "form frmGameOption"
xdotool key Escape
wait_for "form frmTutor" 5

# The panel by keys, in the same program: Esc and Enter end the session, the
# start screen again; Shift+Tab to the language options, Right to English
# (its name box then offers "Student", selected), Tab round to the sound box
# and Space, Shift+Tab back to the name box, Enter.
xdotool key Escape
wait_for "form FrmMsgBox" 2 && xdotool key Return
focused txtName 3 && look signin-start
xdotool key shift+Tab
focused OptTamil
xdotool key Right
focused txtName 4
xdotool key Tab Tab
focused ChkSound && look signin-sound-off
xdotool key space
# (Taken once the program has handled Space.)
look signin-sound-on
[ "$(probe "$shots/signin-sound-on.png" diff "$shots/signin-sound-off.png" 210 298 18 18)" -gt 10 ] ||
  fail "sign-in: Space did not tick the sound box"
xdotool key shift+Tab shift+Tab
focused txtName 5
xdotool key Return
wait_for "form frmInfo" 2 && xdotool key Return
wait_for "form frmTutor" 7
[ -e "$tmp/t/vorpel/User/English/Student" ] || fail "sign-in: Enter in the English name box made no user Student"
focused lbrMenuEng && look signin-menu-english
# The English menu: Down to " Test", Enter; Esc on the test's options is its
# Cancel, back on the menu with the keys.
xdotool key Down Return
wait_for "form frmTestOption"
xdotool key Escape
wait_for "form frmTutor" 8
end_vorpel english

[ "$failures" -eq 0 ] && echo "the start screen and the main menu work with keys alone"
exit $((failures > 0))
