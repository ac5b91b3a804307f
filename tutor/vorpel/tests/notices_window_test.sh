#!/usr/bin/env bash
# The notices of lesson texts that cannot be typed, in the real window, with
# the tutor installed under a long home folder: an empty text and a text of
# blanks (the Hindi notice, the file's name on a Latin line under it), and a
# text with a NUL byte (the plain box of a failed English lesson start). Each notice names the file whole,
# its name wrapped over as many lines as it takes: the program's own check of
# cut texts, written before each screenshot, finds nothing cut, and each
# screenshot is kept to be looked at. Skipped (status 77) without Xvfb or
# xdotool. Screenshots go to $SHOTS when it is set.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# A home folder's long name and the tutor's folder in it: the texts' names
# are far wider than the notice.
home=$tmp/home/a-learner-with-a-rather-long-user-name/Programs/Vorpel-Typing-Tutor-for-Hindi-and-English
# start_damaged DAMAGE: the tree in the long home, its texts a copy that the
# function DAMAGE changes (given the texts' folder), the program started and
# a new Hindi user signed in, on the main menu.
start_damaged() {
  fresh_tree "$home" "$stage"
  rm "$home/vorpel/Txt"
  cp -r "$stage/vorpel/Txt" "$home/vorpel/Txt"
  "$1" "$home/vorpel/Txt"
  TARVO_ROOT="$home/root" ASAN_OPTIONS=detect_leaks=0 "$home/vorpel/vorpel" --trace --screenshot "$tmp/shot.png" \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  focus_window
  full_screen
  move_to 1 1
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo"
  xdotool key Return
  wait_for "form frmTutor" 2
}
# told FILE WORDS SHOT [BOX]: the notice shown (in the message box, or BOX)
# names FILE by its whole path and says WORDS; screenshot SHOT; the notice
# answered.
told() {
  wait_for "form ${4:-FrmMsgBox}" || return
  wait_for "notice " || return
  local notice
  notice=$(grep '^notice ' "$tmp/out" | tail -n 1)
  case "$notice" in
    *"$home/vorpel/Txt/$1"*) ;;
    *) fail "$3: the notice does not name $home/vorpel/Txt/$1: $notice" ;;
  esac
  case "$notice" in
    *"$2"*) ;;
    *) fail "$3: the notice does not say \"$2\": $notice" ;;
  esac
  look "$3"
  xdotool key Return
}

empty_text() { : >"$1/Ta/T0102.txt"; }
blank_text() { printf '   \r\n \t \r\n' >"$1/Ta/T0102.txt"; }
nul_text() { printf 'abc\0def\r\n' >"$1/En/E0102.txt"; }

# Inscript exercise 1.2, its text empty.
subject_empty_hindi() {
  start_damaged empty_text
  xdotool key ctrl+l
  wait_for "form frmLesson" && xdotool key Home Down Return
  told Ta/T0102.txt "holds no text" notices-empty-hindi
  settled_menu
}

# Inscript exercise 1.2, its text blanks and line ends alone.
subject_blanks_hindi() {
  start_damaged blank_text
  xdotool key ctrl+l
  wait_for "form frmLesson" && xdotool key Home Down Return
  told Ta/T0102.txt "holds only blanks" notices-blanks-hindi
  settled_menu
}

# English exercise 1.2, a NUL byte in its text.
subject_nul_english() {
  start_damaged nul_text
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson" && xdotool key Down Return
  told En/E0102.txt "Path/File access error" notices-nul-english MsgBox
  settled_menu
}

# The lesson menu back, no typing screen opened; the program ended.
settled_menu() {
  wait_for "form frmLesson" 2 && settle
  grep -q "^form frmTyping" "$tmp/out" && fail "a typing screen opened on a text that cannot be typed"
  end_vorpel
}

subjects
[ "$failures" -eq 0 ] && echo "every notice names its file whole"
exit $((failures > 0))
