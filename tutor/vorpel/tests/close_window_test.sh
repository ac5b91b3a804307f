#!/usr/bin/env bash
# The tutor's window closed as a window manager closes it (WM_DELETE_WINDOW,
# what the title bar's close button sends), in the staged program on a
# virtual display (Xvfb): on the sign-in panel (the main window's own loop),
# on a typing screen with its clock running (a screen shown over the main
# window), and on the question a screen asks (Esc on the main menu: "Wish to
# exit from the Session?", a box over the main window). Each ends the program
# as the main window's Close button does: status 0, the end traced, and the
# learner's file as it was (the tutor writes progress as it is earned, and
# its Exit writes nothing more). How long each took to end after the close
# is printed, never judged. Skipped (status 77) without Xvfb or xdotool.
set -u
stage=$1
here=$(dirname "$0")
screen=800x600x24
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# The learner's file (there is one), whole.
learner() { cat "$tmp/t/vorpel/User/Hindi/"* 2>/dev/null; }

subject_panel() {
  start_vorpel
  close_vorpel panel
  [ -z "$(ls "$tmp/t/vorpel/User/Hindi")" ] || fail "panel: a learner's file was written"
  echo "panel: ended ${took} s after the close"
}

subject_typing() {
  local before
  signed_in
  reach_slot 4 3
  before=$(learner)
  xdotool key ctrl+t
  wait_for "form frmTestOption" || return 1
  xdotool key Return
  wait_for "form frmTyping" || return 1
  xdotool type --delay 60 "kek"
  settle
  close_vorpel typing
  [ "$(learner)" = "$before" ] || fail "typing: the learner's file changed"
  echo "typing screen: ended ${took} s after the close"
}

subject_box() {
  local before
  signed_in
  before=$(learner)
  xdotool key Escape
  wait_for "form FrmMsgBox" || return 1
  settle
  close_vorpel box
  [ "$(learner)" = "$before" ] || fail "box: the learner's file changed"
  echo "the question over the main menu: ended ${took} s after the close"
}

subjects
[ "$failures" -eq 0 ] && echo "the window's close ended the tutor as its Close button does, wherever it stood"
