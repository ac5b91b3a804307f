#!/usr/bin/env bash
# The widest lines of the Hindi lesson texts on the typing screen, in the
# staged vorpel's real window on a virtual display (Xvfb): the exercise whose
# text holds the widest line of the Inscript special-character course, that
# of the Inscript course (a text of sentences, up to three to a line), that of the
# typewriter course and that of the typewriter special-character course; the
# widest line of all the Hindi texts is among them. Each subject first finds,
# from the shipped texts, that its exercise does hold its course's widest
# line (the subjects of the main courses find which exercise holds it), then opens it
# from its menu and takes the screenshot with the program's own check of the
# screen's texts (nothing cut by its box, nothing over a text), and the text
# is inked up to the line's end. Skipped (status 77) without Xvfb or xdotool.
# Screenshots go to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
data=$3
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

# width FILE...: the widest line (bytes, without its CR LF) of the files.
width() { LC_ALL=C awk '{ sub(/\r$/, ""); if (length($0) > w) w = length($0) } END { print w + 0 }' "$@"; }

# holds_widest FILE FILE...: FILE holds a line as wide as the widest of the
# texts (another text may hold one as wide).
holds_widest() {
  local file=$1 own all
  shift
  own=$(width "$file")
  all=$(width "$@")
  [ "$own" -eq "$all" ] || { fail "the widest line is $all bytes, $file's only $own"; return 1; }
  echo "widest line: $all bytes, in $file"
}

# widest_of FILE...: the first of the files that holds the widest line of
# them all.
widest_of() {
  LC_ALL=C awk '{ sub(/\r$/, ""); if (length($0) > w) { w = length($0); f = FILENAME } } END { print f }' "$@"
}

# The typing box holds inked text (look, before it, counts each text the
# program says it cut as a failure).
drawn() {
  local shot=$1
  [ "$(probe "$shots/$shot.png" dark 40 60 560 260)" -gt 1000 ] || fail "$shot: no text drawn in the typing box"
}

# The Inscript special-character menu (Ctrl+D Ctrl+S), entry 1.2: ST0102.
subject_inscript_special() {
  holds_widest "$data/Txt/Sp/ST0102.txt" "$data"/Txt/Sp/ST*.txt || return
  signed_in
  xdotool key ctrl+d ctrl+s
  wait_for "form frmSplChar" || exit 1
  xdotool key Down Return
  wait_for "form frmTyping" || exit 1
  look wide-inscript-special
  drawn wide-inscript-special
  xdotool key Escape
  wait_for "form frmSplChar" 2 || exit 1
  end_vorpel
}

# The Inscript course's lesson menu (Ctrl+L), Next Lesson (the last entry)
# twelve times: lesson 13, and its entry 13.3, T1303.
subject_inscript_sentences() {
  widest_exercise "ctrl+l" frmLesson T wide-inscript-sentences "$data"/Txt/Ta/T????.txt
}

# widest_exercise KEYS FORM PREFIX SHOT FILE...: the exercise whose text
# holds the widest line of the files, opened from its menu (KEYS: the menu's
# key, after Ctrl+F for the typewriter's; FORM the menu's form) and looked at
# as SHOT.
# Its code (SW0205, w1103: the lesson, then the exercise, after PREFIX) gives
# its entry: lesson 1 lists its exercises from the top, the later lessons
# below Previous Lesson; a later lesson is reached by Next Lesson, the last
# entry of each.
widest_exercise() {
  local keys=$1 form=$2 prefix=$3 shot=$4 file code lesson exercise entry
  shift 4
  file=$(widest_of "$@")
  code=$(basename "$file" .txt)
  code=${code#"$prefix"}
  lesson=$((10#${code:0:2}))
  exercise=$((10#${code:2:2}))
  entry=$([ "$lesson" -eq 1 ] && echo $((exercise - 1)) || echo "$exercise")
  echo "widest line: $(width "$file") bytes, in $file: lesson $lesson, entry $entry"
  signed_in
  # (The keys word-split: one menu key, or the layout's and the menu's.)
  # shellcheck disable=SC2086
  xdotool key $keys
  wait_for "form $form" || exit 1
  settle
  for _ in $(seq 2 "$lesson"); do
    xdotool key End Return
    settle
  done
  xdotool key Home
  for _ in $(seq 1 "$entry"); do xdotool key Down; done
  xdotool key Return
  wait_for "form frmTyping" || exit 1
  look "$shot"
  drawn "$shot"
  xdotool key Escape
  wait_for "form $form" 2 || exit 1
  end_vorpel
}

# The typewriter course's lesson menu (Ctrl+F, Ctrl+L).
subject_typewriter_sentences() {
  widest_exercise "ctrl+f ctrl+l" frmLesson w wide-typewriter-sentences "$data"/Txt/Ty/w????.txt
}

# The typewriter course's special-character menu (Ctrl+F, Ctrl+S).
subject_typewriter_special() {
  widest_exercise "ctrl+f ctrl+s" frmSplChar SW wide-typewriter-special "$data"/Txt/Sp/SW*.txt
}

subjects
[ "$failures" -eq 0 ] && echo "the widest Hindi lines fit the typing box"
exit $((failures > 0))
