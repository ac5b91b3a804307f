#!/usr/bin/env bash
# The notices of lesson texts that cannot be typed, in the real window, with
# the tutor installed under a long home folder: an empty text and a text of
# blanks (the Hindi notice, the file's name on a Latin line under it), and a
# text with a NUL byte (the plain box of a failed English lesson start), and
# a typewriter text whose every word holds a byte the display font does not
# draw (left out, nothing left to type). Each notice names the file whole,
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
tree=$home
# start_damaged DAMAGE: the program started on the tree in the long home, its
# texts a copy that the function DAMAGE changes (given the texts' folder),
# and a new Hindi user signed in, on the main menu.
start_damaged() {
  damage=$1
  prepare_tree=copy_and_damage
  signed_in
}
copy_and_damage() {
  rm "$1/vorpel/Txt"
  cp -r "$stage/vorpel/Txt" "$1/vorpel/Txt"
  "$damage" "$1/vorpel/Txt"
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
# A no-break space (0xA0, which the display font draws no glyph for) after
# every word, as a copy through another code page leaves the text.
nbsp_text() { perl -pi -e 's/(\S+)/$1\xA0/g' "$1/Ty/w0102.txt"; }

# Inscript exercise 1.2 with its text damaged by DAMAGE: told, saying WORDS,
# screenshot SHOT.
inscript_12() {
  start_damaged "$1"
  xdotool key ctrl+l
  wait_for "form frmLesson" && xdotool key Home Down Return
  told Ta/T0102.txt "$2" "$3"
  settled_menu
}

# Its text empty; its text blanks and line ends alone.
subject_empty_hindi() { inscript_12 empty_text "holds no text" notices-empty-hindi; }
subject_blanks_hindi() { inscript_12 blank_text "holds only blanks" notices-blanks-hindi; }

# English exercise 1.2, a NUL byte in its text.
subject_nul_english() {
  start_damaged nul_text
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson" && xdotool key Down Return
  told En/E0102.txt "Path/File access error" notices-nul-english MsgBox
  settled_menu
}

# Typewriter exercise 1.2, each word of its text with a no-break space: its
# words are left out and told, and the notice says that nothing is left to
# type (the Hindi notice too: its screenshot is looked at).
subject_nbsp_typewriter() {
  start_damaged nbsp_text
  xdotool key ctrl+f ctrl+l
  wait_for "form frmLesson" && xdotool key Home Down Return
  told Ty/w0102.txt "Nothing is left to type" notices-nbsp-typewriter
  settled_menu
}

# Two words of Inscript exercise 1.2 that no key types: one of no-break
# spaces (which the display font draws no glyph for), one of Latin letters.
# The notice names both on its Latin line and counts them in its Hindi text
# (its screenshot is looked at: no empty boxes); the typing screen opens on
# the rest.
left_out_text() { perl -pi -e 's/^/\xA0\xA0 Hello / if $. == 1' "$1/Ta/T0102.txt"; }
subject_left_out_hindi() {
  start_damaged left_out_text
  xdotool key ctrl+l
  wait_for "form frmLesson" && xdotool key Home Down Return
  told Ta/T0102.txt '"<A0><A0>", "Hello"' notices-left-out-hindi
  wait_for "form frmTyping" || fail "no typing screen on the rest of the text"
  look notices-left-out-typing
  end_vorpel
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
