#!/usr/bin/env bash
# Both games on each layout, in the staged vorpel's real window on a virtual
# display (Xvfb), played with keys alone to game over and into the top-ten
# table: Invader on the Inscript and typewriter layouts, Keyrobics on the
# English and Inscript ones (games_keys_window_test.sh plays Invader on the
# English layout and Keyrobics on the typewriter). Each game's texts are
# looked at while they fall or show, and under the game-over notice with
# every landed text; the program's own check of the screen's texts (nothing
# cut by its box, nothing lying over a text) passes on each. Skipped (status
# 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"
. "$(dirname "$0")/game_over.sh"

# play LAYOUT-KEYS GAME-KEYS FORM GAME WRONG: the layout's keys on the main
# menu, the game choice (GAME-KEYS there picks the game), the game FORM; a
# look at it showing its first texts, then WRONG sent until the game is over,
# a look under the notice, and the top-ten table; Esc back to the main menu.
play() {
  local layout=$1 pick=$2 form=$3 game=$4 wrong=$5
  signed_in
  xdotool key $layout ctrl+g
  wait_for "form frmGameOption"
  [ -n "$pick" ] && xdotool key $pick
  xdotool key Return
  wait_for "form frmGameLevel" && xdotool key Return
  if wait_for "form $form"; then
    settle
    # Invader's first text falls at the first tick: the screen is watched
    # until red shows in the field, from the time the trace names it falling.
    red_shown() { [ "$(probe "$shots/$game-playing.png" red 0 20 640 440)" -gt 3 ]; }
    [ "$form" = frmGame ] && wait_for '^game text=[^ ]'
    shot_until "$game-playing" red_shown
    look "$game-playing"
    game_over "$wrong" && look "$game-game-over"
    xdotool key Return
    wait_for "form frmPoints" && look "top-ten-$game"
    xdotool key Return
    wait_for "form frmGameOption" 2
  fi
  xdotool key Escape
  wait_for "form frmTutor" 3
  end_vorpel "main menu"
}

# Invader on the Inscript layout, a Hindi user's own: "=" types the vocalic R
# sign, which no text is.
subject_invader_inscript() { play "" "" frmGame invader-inscript equal; }

# Invader on the typewriter layout (Ctrl+F): "`" types the halant, which no
# text is.
subject_invader_typewriter() { play ctrl+f "" frmGame invader-typewriter grave; }

# Keyrobics on the English layout (Ctrl+E), Down on the game choice: "=" is
# no key of its pool.
subject_keyrobics_english() { play ctrl+e Down frmKeyrobics keyrobics-english equal; }

# Keyrobics on the Inscript layout.
subject_keyrobics_inscript() { play "" Down frmKeyrobics keyrobics-inscript equal; }

# Invader on the Inscript layout, its lone vowel signs typed on their keys:
# the E sign (s) and the I sign (f) falling are hits, each scoring 10, as the
# program's trace of the falling text and the score tells; every other text
# is dropped with "=". Games are played until each sign has fallen at least
# once (a sign is one text of five of the pool).
subject_invader_signs() {
  signed_in
  xdotool key ctrl+g
  wait_for "form frmGameOption" && xdotool key Return
  wait_for "form frmGameLevel" && xdotool key Return
  wait_for "form frmGame" || return
  local handled=0 games=1 e=0 i=0 until=$((SECONDS + patience)) n line text score key
  while [ "$e" -eq 0 ] || [ "$i" -eq 0 ]; do
    [ "$SECONDS" -lt "$until" ] || { fail "signs: E sign typed $e, I sign $i times in $games games"; break; }
    running || { fail "signs: the program ended"; return; }
    out_count "form FrmMsgBox"
    if [ "$counted" -ge "$games" ]; then
      # Game over: the table, and the next game.
      xdotool key Return
      wait_for "form frmPoints" "$games" && xdotool key Return
      wait_for "form frmGameOption" $((games + 1)) && xdotool key Return
      wait_for "form frmGameLevel" $((games + 1)) && xdotool key Return
      games=$((games + 1))
      wait_for "form frmGame" "$games" || return
      [ "$games" -le 3 ] || { fail "signs: not both signs in 3 games"; break; }
      continue
    fi
    out_count '^game text='
    if [ "$counted" -gt "$handled" ]; then
      handled=$counted
      out_last '^game text='
      line=$found
      text=${line#game text=}
      text=${text% score=*}
      score=${line##* score=}
      case "$text" in
        '\x88\xE7') key=s ;;
        'u\x88') key=f ;;
        '') continue ;;
        *) xdotool key equal; continue ;;
      esac
      xdotool key "$key"
      if wait_for "^game text= score=$((score + 10))\$"; then
        [ "$key" = s ] && e=$((e + 1))
        [ "$key" = f ] && i=$((i + 1))
        [ "$((e + i))" -eq 1 ] && look invader-sign-hit
      else
        fail "signs: the sign $text typed by $key is no hit"
        break
      fi
      out_count '^game text='
      handled=$counted
    fi
    # Nothing to look at again before the program writes.
    nap_watch
  done
  xdotool key Escape
  wait_for "form frmGameOption" $((games + 1))
  xdotool key Escape
  wait_for "form frmTutor" 3
  end_vorpel "main menu"
}

subjects
[ "$failures" -eq 0 ] && echo "both games on every layout are played to their end, their texts whole"
exit $((failures > 0))
