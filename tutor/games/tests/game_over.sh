# What the games' window tests share (sourced after
# platform/tests/wnd/xvfb_session.sh).

# game_over KEY: KEY sent again and again (a wrong key each time) until the
# game-over notice shows (a message box more than before; its words are
# Hindi on the Hindi layouts).
# Invader judges keys only while a text falls, and a text of up to four
# characters takes as many wrong keys to land: four go at each text the trace
# names falling (in one request), again should it still fall two seconds on,
# none into the pauses between texts. Keyrobics counts every key: KEY again
# and again.
game_over() {
  local until boxes invader= keyed=0 keyed_at=0
  wait_deadline
  out_count "form FrmMsgBox"
  boxes=$counted
  out_last '^form '
  [ "$found" = "form frmGame" ] && invader=1
  while out_count "form FrmMsgBox" && [ "$counted" -le "$boxes" ]; do
    [ "$SECONDS" -lt "$until" ] || { gave_up "the game-over notice"; return 1; }
    running || { fail "the program ended during the game"; return 1; }
    if [ -n "$invader" ]; then
      out_count '^game text=[^ ]'
      out_last '^game text='
      if [ "$counted" -gt "$keyed" ] ||
        { [ $((SECONDS - keyed_at)) -ge 2 ] && [[ $found != "game text= "* ]]; }; then
        xdotool key --delay 100 "$1" "$1" "$1" "$1"
        keyed=$counted
        keyed_at=$SECONDS
      fi
      # Nothing to look at again before the program writes.
      nap_watch
    else
      xdotool key "$1"
      nap
      nap
    fi
  done
  settle
}
