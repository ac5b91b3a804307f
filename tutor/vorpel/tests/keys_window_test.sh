#!/usr/bin/env bash
# A learner without a mouse, in the staged program's real window on a virtual
# display (Xvfb): every step below is a key sent through the X server.
# Skipped (status 77) without Xvfb or xdotool. Screenshots go to $SHOTS when it
# is set. Each subject below is a test entry of its own; run by hand, the
# script works through all of them.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# The Inscript lesson menu (Ctrl+L) opens on exercise 1.1, selected; Down
# and Enter start 1.2 on the typing screen, where Alt+F4 ends the program.
subject_menu() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson" && shot keys-menu
  # The selected entry's colour, RGB(255,192,128), on the first entry's row.
  [ "$(probe "$shots/keys-menu.png" count FFC080 58 160 268 26)" -gt 500 ] || fail "menu: no entry selected when it opens"
  xdotool key Down Return
  wait_for "form frmTyping"
  shot keys-typing
  [ "$(probe "$shots/keys-typing.png" dark 56 82 250 150)" -gt 2000 ] || fail "keys: exercise 1.2 shows no lesson text"
  end_vorpel
}

# The English menu: Invader (1.4) by Down and Enter, left by Esc; Up twice
# and Enter start 1.2, typed to its end; Enter on the notice and on the
# report goes back to the menu, Esc to the main menu.
subject_english() {
  signed_in
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson"
  xdotool key Down Down Down Return
  wait_for "form frmGame"
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Up Up Return
  if wait_for "form frmTyping"; then
    text=$(tr -d '\r\n' <"$tmp/t/vorpel/Txt/En/E0102.txt")
    xdotool type --delay 20 "$text"
    xdotool key space
    wait_for "form FrmMsgBox: Lesson Completed"
    xdotool key Return
    wait_for "form frmReport" && shot keys-report
    xdotool key Return
    wait_for "form frmLesson" 3
    xdotool key Escape
    wait_for "form frmTutor" 3
  fi
  end_vorpel
}

# The keypad course on the keypad: its menu (Ctrl+N) opens on 1.1; 1.7, a
# text of digits, is typed with the keypad's keys once Num Lock is on, and
# comes out black. No sound device here (an audio driver that does not
# exist): the program says so once, however many sounds it is asked for.
subject_keypad() {
  fresh_tree "$tmp/t" "$stage"
  cp "$stage"/vorpel/*.wav "$tmp/t/vorpel/"
  SDL_AUDIODRIVER=nosuchdriver TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace \
    --screenshot "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  focus_window
  full_screen
  # Tab past the user list to the sound box, Space, and back to the name box.
  xdotool key Tab Tab space shift+Tab shift+Tab
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo" && xdotool key Return
  wait_for "form frmTutor" 2 && xdotool key ctrl+n
  wait_for "form frmNumPad" && xdotool key Down Down Down Down Down Down Return
  if wait_for "form frmTyping"; then
    # The keypad's physical keys, named by what they carry without Num Lock
    # (xdotool would toggle Num Lock itself for the digits' names), pressed
    # with Num Lock on, as a learner's keypad sends them.
    xdotool key Num_Lock
    pad=(KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior)
    words=$(head -c 8 "$tmp/t/vorpel/Txt/Nu/Num0107.txt")
    keys=()
    for ((i = 0; i < ${#words}; i++)); do
      c=${words:i:1}
      if [ "$c" = " " ]; then keys+=(space); else keys+=("${pad[$c]}"); fi
    done
    xdotool key --delay 150 "${keys[@]}"
    shot keys-keypad
    [ "$(probe "$shots/keys-keypad.png" red 327 79 260 70)" -eq 0 ] || fail "keypad: keys typed right are red"
    [ "$(probe "$shots/keys-keypad.png" dark 327 79 260 70)" -gt 50 ] || fail "keypad: the keypad's keys typed nothing"
    xdotool key Escape
    wait_for "form frmNumPad" 2
    # Key practice 1.1 plays a sound for every key.
    xdotool key Up Up Up Up Up Up Return
    wait_for "form frmKeyPrac"
    xdotool key --delay 150 KP_Left KP_Begin KP_Right KP_Left KP_Begin KP_Right
    settle
  fi
  told=$(grep -c "no sound device" "$tmp/err")
  [ "$told" -eq 1 ] || fail "sound: the missing device was told $told times ($(head -c 300 "$tmp/err"))"
  end_vorpel
}

subjects
[ "$failures" -eq 0 ] && echo "all keyboard sessions passed"
exit $((failures > 0))
