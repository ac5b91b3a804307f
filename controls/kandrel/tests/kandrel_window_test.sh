#!/usr/bin/env bash
# The typing assistant in the real window on a virtual display (Xvfb), worked
# through the X server as a user works it: phonetic Hindi typed into a
# Sorvent2 editor brings the key strip to the last syllable; the pointer on a
# letter of the keyboard map shows its tip; a click on a letter types it.
# Skipped (status 77) without Xvfb or xdotool. Screenshots go to $SHOTS when
# it is set.
# Arguments: the demo, the PNG reader, the staged tree.
set -u
demo=$1
probe=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$(dirname "$0")/../../../tests/support/staged_demo.sh"

copy_root "$3"
start_demo "$demo" "$tmp/shot.png"
read -r ex ey ew eh < <(rect_of editor)
# cell ROW COLUMN: left top right bottom of a map cell on the screen.
cell() { awk -v r="$1" -v c="$2" '$1 == "cell" && $2 == r && $3 == c { print $4, $5, $6, $7 }' "$tmp/out"; }
# The Hindi letters of the map and of its tip in the language's display font.
for what in map tip; do
  face=$(awk -v w="$what" '$1 == "font" && $2 == w { print $3 }' "$tmp/out")
  [ "$face" = "HINtarv0" ] || fail "the $what's letters in $face"
done

# state: the demo's state (SIGUSR2), printed once it has handled the input
# sent before.
state() {
  local n
  n=$(grep -c '^tip=' "$tmp/out")
  kill -USR2 "$pid"
  wait_for '^tip=' $((n + 1))
  text=$(grep '^text=' "$tmp/out" | tail -n 1 | cut -d= -f2)
  strip=$(grep '^strip=' "$tmp/out" | tail -n 1 | cut -d= -f2)
  tip=$(grep '^tip=' "$tmp/out" | tail -n 1 | cut -d= -f2)
}
count() { "$python" -S "$probe" "$shots/$1.png" count "$2" "$3" "$4" "$5" "$6"; }
dark() { "$python" -S "$probe" "$shots/$1.png" dark "$2" "$3" "$4" "$5"; }

# namaste, typed on the phonetic keys: न म स् ते; the strip goes to ते.
move_to $((ex + 50)) $((ey + 20))
xdotool click 1
xdotool type --delay 60 "namaste"
state
[ "$text" = "C6 CC D7 E8 C2 E1" ] || fail "typed text: $text"
[ "$strip" = "C2 E1" ] || fail "the strip is not at te: $strip"

# The pointer on gh (row 2, column 3): the tip at the cell's bottom-right.
read -r l t r b <<<"$(cell 2 3)"
move_to $(((l + r) / 2)) $(((t + b) / 2))
# tip_is WHAT: the tip's state, asked for until it is WHAT.
tip_is() { state; [ "$tip" = "$1" ]; }
wait_until "the tip over gh at $((r + 1)) $((b + 1))" tip_is "1 $((r + 1)) $((b + 1))" ||
  fail "the tip over gh: $tip (cell $l $t $r $b)"
shot hover
# The tip: yellow, with the keys and the letter in black on it.
yellow=$(count hover FFFF00 $((r + 2)) $((b + 2)) 46 56)
[ "$yellow" -gt 1000 ] || fail "no yellow tip ($yellow)"
[ "$(dark hover $((r + 2)) $((b + 2)) 46 20)" -gt 5 ] || fail "no keys on the tip"
[ "$(dark hover $((r + 2)) $((b + 26)) 46 32)" -gt 20 ] || fail "no letter on the tip"
# The map's letters on its odd rows' colour.
read -r ml mt mw mh < <(rect_of map)
[ "$(count hover FBF6DE "$ml" "$mt" 100 30)" -gt 500 ] || fail "the map's first row is not drawn"
[ "$(dark hover "$ml" "$mt" 100 30)" -gt 50 ] || fail "no letters on the map"

# An empty cell hides the tip again.
read -r l t r b <<<"$(cell 1 12)"
move_to $(((l + r) / 2)) $(((t + b) / 2))
tip_hidden() { state; [ "${tip%% *}" = "0" ]; }
wait_until "the tip hidden over an empty cell" tip_hidden || fail "the tip over an empty cell: $tip"

# A click on ka (row 2, column 0) types it at the caret.
read -r l t r b <<<"$(cell 2 0)"
move_to $(((l + r) / 2)) $(((t + b) / 2))
xdotool click 1
state
[ "$text" = "C6 CC D7 E8 C2 E1 B3" ] || fail "the clicked letter was not typed: $text"
shot clicked

# The control's host closed from its title bar, as a window manager closes it.
close_demo demo
[ "$failures" -eq 0 ] && echo "the typing assistant was worked in the window"
