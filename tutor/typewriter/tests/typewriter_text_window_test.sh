#!/usr/bin/env bash
# The typewriter course's Hindi in the staged vorpel's real window on a
# virtual display (Xvfb): lesson 4 (the keys of the I and II signs) worked
# from its menu as a learner works it, its key panels' captions, its practice
# text and the typing screen's lesson 4.2 screenshot. A typewriter text reads
# as the same words in the Inscript font: each vowel sign composes with its
# letter, none stands on the dotted circle a sign named alone is drawn on.
# The screenshots are searched for such circles; the menu's heading, which
# names the lesson's signs alone in the Inscript font, shows that the search
# finds one where it is drawn. Skipped (status 77) without Xvfb or xdotool.
# Screenshots go to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

# circles SHOT X Y W H: the dotted circles (no wider than 12 pixels, the size
# the texts' signs are drawn at) in a part of a screenshot.
circles() { probe "$shots/$1.png" rings "$2" "$3" "$4" "$5" 12; }
# inked SHOT X Y W H: text is drawn there (a few hundred dark pixels).
inked() { [ "$(probe "$shots/$1.png" dark "$2" "$3" "$4" "$5")" -gt 300 ]; }

signed_in

# The typewriter course (Ctrl+F), its lesson menu (Ctrl+L), and Next Lesson
# (the last entry, End, and Enter) three times: lesson 4.
xdotool key ctrl+f ctrl+l
wait_for "form frmLesson"
for lesson in 2 3 4; do
  xdotool key End Return
  settle
done
shot typewriter-menu-4
[ "$(circles typewriter-menu-4 55 138 180 26)" -ge 1 ] ||
  fail "menu: no dotted circle found under the sign its heading names alone"

# 4.1, the key practice: its panels' captions (the keys, the finger).
xdotool key Home Down Return
wait_for "form frmKeyPrac"
shot typewriter-panel-captions
inked typewriter-panel-captions 200 82 240 70 || fail "panels: no captions drawn"
[ "$(circles typewriter-panel-captions 200 82 240 70)" -eq 0 ] || fail "panels: a caption's sign on a dotted circle"

# Next: the practice text, a line of words on the panel.
click 607 440
shot typewriter-practice-text
inked typewriter-practice-text 115 85 410 30 || fail "practice: no text drawn"
[ "$(circles typewriter-practice-text 115 85 410 30)" -eq 0 ] || fail "practice: a sign on a dotted circle"

# Next ends the practice; 4.2 on the typing screen.
click 607 440
wait_for "form frmLesson" 2
xdotool key Home Down Down Return
wait_for "form frmTyping"
shot typewriter-typing-lesson
inked typewriter-typing-lesson 55 80 255 200 || fail "typing: no lesson text drawn"
[ "$(circles typewriter-typing-lesson 55 80 255 200)" -eq 0 ] || fail "typing: a sign on a dotted circle"
xdotool key Escape
wait_for "form frmLesson" 3
xdotool key Escape
wait_for "form frmTutor" 3

end_vorpel
grep -q "^end$" "$tmp/out" || fail "no end in the trace"

[ "$failures" -eq 0 ] && echo "typewriter texts read as Hindi in the window"
exit $((failures > 0))
