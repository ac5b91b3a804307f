#!/usr/bin/env bash
# The test's options and the key practice with keys alone, in the staged
# program's real window on a virtual display (Xvfb): the options open with
# the keys in their text list, Down chooses the text and Enter starts it; Tab
# goes on to the minutes, whose scroll bar shows its arrows; Esc is Cancel and
# Alt+F4 ends the program from every control. Esc leaves the key practice.
# Every screen is screenshot and passes the program's own check of its texts.
# Skipped (status 77) without Xvfb or xdotool. Screenshots go to $SHOTS when
# it is set.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# The English texts: Down twice from the first (Aeroplane) is the third,
# Bird, whose first letter is the typing screen's first unit.
signed_in
xdotool key ctrl+e ctrl+t
wait_for "form frmTestOption" && wait_for "^focus frmTestOption.lstTestExercise"
xdotool key Down Down
look options-bird
xdotool key Return
wait_for "form frmTyping"
wait_for "^typing unit=B at=0 typed= "
end_vorpel "typing test"

# Tab from the list: the minutes box, then its scroll bar (Down lowers the
# minutes by one, as its lower arrow does). Esc from the scroll bar
# is Cancel: the main menu again, with the keys.
signed_in
xdotool key ctrl+t
wait_for "form frmTestOption"
xdotool key Tab
wait_for "^focus frmTestOption.txtTimer"
xdotool key Tab
wait_for "^focus frmTestOption.scrollTimer"
xdotool key Down
# (Taken once the program has handled the keys.)
look options-minutes
xdotool key Escape
wait_for "form frmTutor" 3
wait_for "^focus frmTutor.lbrMenu" 2
# In the same session, the keypad's key practice (its menu's first entry):
# Esc goes back to the menu, and Esc there back to the main menu.
xdotool key ctrl+n
wait_for "form frmNumPad" && xdotool key Return
wait_for "form frmKeyPrac" && look options-keyprac
xdotool key Escape
wait_for "form frmNumPad" 2
xdotool key Escape
wait_for "form frmTutor" 4
# Alt+F4 from the list ends the program.
xdotool key ctrl+t
wait_for "form frmTestOption" 2
end_vorpel "test options"

[ "$failures" -eq 0 ] && echo "the test's options and the key practice work with keys alone"
exit $((failures > 0))
