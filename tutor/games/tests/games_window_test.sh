#!/usr/bin/env bash
# The games in the staged vorpel's real window on a virtual display (Xvfb),
# played through the X server as a user plays them: xdotool's keys and clicks
# reach the program as SDL2 events, at the games' real speed. Skipped (status
# 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

start_vorpel

# A Hindi user; the main menu's Ctrl+G, Enter for Next and Start: Invader on
# the Inscript layout.
xdotool type --delay 60 kenk
xdotool key Return
wait_for "form frmInfo"
xdotool key Return
wait_for "form frmTutor" 2
xdotool key ctrl+g
wait_for "form frmGameOption"
xdotool key Return
wait_for "form frmGameLevel"
xdotool key Return
wait_for "form frmGame"
# Nothing typed: the first text lands on its column's floor after 18 ticks
# of 700 ms; the next one is falling by then. The screen is watched until it
# shows both.
# The landed text: red on the floor row (row 20, y 400 to 430 of the field);
# the falling one higher up.
landed() { [ "$(probe "$shots/invader.png" red 0 395 640 40)" -gt 3 ]; }
falling() { [ "$(probe "$shots/invader.png" red 0 40 640 340)" -gt 3 ]; }
landed_and_falling() { landed && falling; }
shot_until invader landed_and_falling
landed || fail "invader: no landed text in red on the floor"
falling || fail "invader: no falling text"
[ "$(probe "$shots/invader.png" lit 0 0 640 480)" -gt 200000 ] || fail "invader: no background"
# Exit, the top-right button: back on the game choice.
click 629 9
wait_for "form frmGameOption" 2

# Keyrobics: its option, Next and Start; three keys start the clock.
click 472 253
xdotool key Return
wait_for "form frmGameLevel" 2
xdotool key Return
wait_for "form frmKeyrobics"
xdotool type --delay 200 kkk
shot keyrobics
# The 42 blocked cells in black, one key in red.
[ "$(probe "$shots/keyrobics.png" count 010000 100 100 440 280)" -gt 10000 ] || fail "keyrobics: no blocked cells"
[ "$(probe "$shots/keyrobics.png" red 100 100 440 280)" -gt 3 ] || fail "keyrobics: no key on show"
xdotool key Escape
wait_for "form frmGameOption" 3
# Cancel on the choice screen: the main menu, where Alt+F4 ends the program.
click 574 441
wait_for "form frmTutor" 3
end_vorpel
grep -q "^end$" "$tmp/out" || fail "no end in the trace"

[ "$failures" -eq 0 ] && echo "games window sessions passed"
exit $((failures > 0))
