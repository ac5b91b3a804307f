#!/usr/bin/env bash
# The games in the staged vorpel's real window on a virtual display (Xvfb),
# played through the X server as a user plays them: xdotool's keys and clicks
# reach the program as SDL2 events, at the games' real speed. Skipped (status
# 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it is set;
# invader-ra-falling.png and invader-ra-hit.png show र before and after j.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

# A Hindi user; the main menu's Ctrl+G, Enter for Next and Start: Invader on
# the Inscript layout.
subject_invader_and_keyrobics() {
  signed_in
  xdotool key ctrl+g
  wait_for "form frmGameOption"
  xdotool key Return
  wait_for "form frmGameLevel"
  xdotool key Return
  wait_for "form frmGame"
  # Nothing typed: the first text lands on its column's floor after 18 ticks
  # of 700 ms; the next one is falling by then. The screen is watched until it
  # shows both, from the time the trace names the second text falling (the
  # first one landed): a look before then could not show both.
  # The landed text: red on the floor row (row 20, y 400 to 430 of the field);
  # the falling one higher up.
  landed() { [ "$(probe "$shots/invader.png" red 0 395 640 40)" -gt 3 ]; }
  falling() { [ "$(probe "$shots/invader.png" red 0 40 640 340)" -gt 3 ]; }
  landed_and_falling() { landed && falling; }
  wait_for '^game text=[^ ]' 2 && shot_until invader landed_and_falling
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
  # The game's clock runs on while the machine is busy: by now it may have
  # ended the game itself, its notice and then its score table showing. Esc
  # leaves whichever shows (once the program has handled the one before) until
  # the game choice is back.
  for _ in 1 2 3; do
    xdotool key Escape
    settle
    out_count "form frmGameOption"
    [ "$counted" -ge 3 ] && break
  done
  wait_for "form frmGameOption" 3
  # Cancel on the choice screen: the main menu, where Alt+F4 ends the program.
  click 574 441
  wait_for "form frmTutor" 3
  end_vorpel
  grep -q "^end$" "$tmp/out" || fail "no end in the trace"
}

# Invader of Inscript lesson 1 (the lesson menu's 1.4) scores र, the home
# row's j. Its texts fall at random; j is typed at each one while it falls,
# once the program's trace names the text falling (no screen is looked at
# until then). Of the lesson's texts only र is typed by j alone, so the score
# (the top middle of the field) changes only when र is hit; every other text
# is a miss and lands. A game that ends (four texts landed in every column)
# before a hit is left by keys (its notice, its score table) and started
# again from the menu.
# scored_since FROM: among the game's trace lines after the first FROM, one
# with a score above 0; scored is then the line before it (empty when it is
# the first of them).
scored_since() {
  local line k=0 last=
  out_read
  for line in "${out_lines[@]}" "$out_part"; do
    [[ $line == "game text="* ]] || continue
    k=$((k + 1))
    [ "$k" -gt "$1" ] || continue
    [[ $line =~ \ score=[1-9] ]] && scored=$last && return 0
    last=$line
  done
  return 1
}
subject_invader_score() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  score_changed() { [ "$(probe "$shots/invader-ra-hit.png" diff "$shots/invader-ra-start.png" 200 0 240 26)" -gt 0 ]; }
  # A line of the game's trace (the text falling and the score, whenever
  # either changes) or the game-over notice.
  local news='^game text=\|^form FrmMsgBox' seen line text lines pressed pressed_text scored
  hit=
  games=0
  # Five waits' patience for the games it takes (within the run's limit).
  wait_deadline $((5 * patience))
  deadline=$until
  while [ -z "$hit" ] && [ "$SECONDS" -lt "$deadline" ]; do
    games=$((games + 1))
    xdotool key Home Down Down Down Return
    wait_for "form frmGame" "$games" || break
    shot invader-ra-start
    # Each game starts at 0; the trace's lines of this game from here on.
    local from
    out_count '^game text='
    from=$counted
    pressed=$from
    while [ "$SECONDS" -lt "$deadline" ]; do
      out_count "$news"
      seen=$counted
      out_count "form FrmMsgBox"
      [ "$counted" -ge "$games" ] && break
      # A score above 0: the text falling on the line before it was hit.
      scored_since "$from" && {
        text=${scored#game text=}
        text=${text% score=*}
        [ -n "$text" ] || fail "invader: the score rose with no text falling"
        [ "$text" = "$pressed_text" ] && cp "$tmp/now.png" "$shots/invader-ra-falling.png"
        shot invader-ra-hit
        score_changed || fail "invader: the traced score rose, the score on the screen did not change"
        hit=1
        break
      }
      out_count '^game text='
      lines=$counted
      out_last '^game text='
      line=$found
      text=${line#game text=}
      text=${text% score=*}
      if [ -n "$text" ] && [ "$lines" -gt "$pressed" ]; then
        screenshot "$tmp/now.png" || break
        # Still the same text falling: j at it (else the next look).
        out_count '^game text='
        if [ "$counted" -eq "$lines" ]; then
          pressed=$lines
          pressed_text=$text
          xdotool key j
        fi
      fi
      wait_for "$news" $((seen + 1)) || break
    done
    if [ -z "$hit" ]; then
      # The game-over notice and the score table, each closed by Enter.
      wait_for "form FrmMsgBox" "$games" || break
      xdotool key Return
      wait_for "form frmPoints" "$games" || break
      xdotool key Return
      wait_for "form frmLesson" $((games + 1)) || break
    fi
  done
  [ -n "$hit" ] || fail "invader: र was never scored by j in $games games"
  if [ -n "$hit" ]; then
    xdotool key Escape
    wait_for "form frmLesson" $((games + 1))
  fi
  xdotool key Escape
  wait_for "form frmTutor" 3
  end_vorpel
}

subjects
[ "$failures" -eq 0 ] && echo "games window sessions passed"
exit $((failures > 0))
