#!/usr/bin/env bash
# The games with keys alone, to their end, in the staged vorpel's real window
# on a virtual display (Xvfb): Invader played to game over by wrong keys (each
# lands its text at once), then the top-ten table; the typewriter Keyrobics,
# its key on show large enough to read, played to game over, then its table.
# The program's own check of every screen's texts (nothing cut by its box,
# nothing lying over a text) passes on each, the game under its game-over
# notice among them. Skipped (status 77) without Xvfb or xdotool.
# Screenshots go to $SHOTS when it is set. Each subject below is a test entry
# of its own; run by hand, the script works through both.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"
. "$(dirname "$0")/game_over.sh"

# seed_table FILE: a full table of long names (cut to 12 characters and "..")
# and scores of up to five digits, so that the widest entries are drawn.
seed_table() {
  mkdir -p "$(dirname "$1")"
  local k
  for k in 1 2 3 4 5 6 7 8 9 10; do
    printf 'kmtlt kmtlt kmtlt %d\r\n%d\r\n' "$k" $((100000 / (k * k) - 1))
  done >"$1"
}

# Invader on the English layout (its keys are typed as they are): "=" is in
# no text of the game. Esc on the game choice goes back to the main menu.
subject_invader() {
  signed_in
  seed_table "$tmp/t/vorpel/User/Hindi/HinGame/InvScor.txt"
  xdotool key ctrl+e ctrl+g
  wait_for "form frmGameOption" && wait_for "^focus frmGameOption.optInvader"
  xdotool key Return
  wait_for "form frmGameLevel" && xdotool key Return
  wait_for "form frmGame"
  if game_over equal; then
    look invader-game-over
    xdotool key Return
    wait_for "form frmPoints" && look top-ten-invader
    xdotool key Return
    wait_for "form frmGameOption" 2
  fi
  xdotool key Escape
  wait_for "form frmTutor" 3
  end_vorpel "main menu"
}

# The typewriter Keyrobics: Ctrl+F takes the typewriter layout, and Down on
# the game choice moves to Keyrobics.
subject_keyrobics() {
  signed_in
  seed_table "$tmp/t/vorpel/User/Hindi/HinGame/KeyScor.txt"
  xdotool key ctrl+f ctrl+g
  wait_for "form frmGameOption"
  xdotool key Down Return
  wait_for "form frmGameLevel" && xdotool key Return
  if wait_for "form frmKeyrobics"; then
    look keyrobics-typewriter
    # The key on show, in red in a cell of the grid (1620,1630 and 6330 x 3960
    # twips): as large as a letter of 14 points (about 19 pixels to the em),
    # not a mark of a few pixels. The key is drawn at random and may be a
    # small one (a digit zero), so its extent is what is measured: at least a
    # third of the em across or down (every key is measured in the unit test).
    read -r inkw inkh < <(probe "$shots/keyrobics-typewriter.png" redbox 108 108 422 264)
    [ "$inkw" -ge 6 ] || [ "$inkh" -ge 6 ] || fail "keyrobics: the typewriter key on show is $inkw x $inkh red pixels"
    game_over equal && look keyrobics-game-over
    xdotool key Return
    wait_for "form frmPoints" && look top-ten-keyrobics
    xdotool key Return
    wait_for "form frmGameOption" 2
  fi
  # Alt+F4 on the game choice, the keys with an option, ends the program.
  end_vorpel "game choice"
}

subjects
[ "$failures" -eq 0 ] && echo "the games are played to their end with keys alone"
exit $((failures > 0))
