#!/usr/bin/env bash
# Runs the staged vorpel in its real window on a virtual display (Xvfb) and
# works it as a user would, through the X server: xdotool's key presses and
# clicks reach the program as SDL2 events. Skipped (status 77) without Xvfb
# or xdotool. Each subject below is a test entry of its own; run by hand, the
# script works through all of them.
set -u
stage=$1
here=$(dirname "$0")
# A display larger than the screens' 640 x 480 design: the window fills it
# and draws the design 1.6 times as large. Screenshots go to $SHOTS when it
# is set (to look at them), else they are dropped with the temporary folder.
screen=1024x768x24
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# start [SETUP]: the tutor in its window, on a fresh tree (SETUP runs on the
# tree first).
start() {
  fresh_tree "$tmp/t" "$stage"
  [ $# -gt 0 ] && "$@"
  # No leak checking: libraries that SDL2 loads and unloads again leave
  # allocations whose owners cannot be named any more.
  TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace --trace-loop \
    --screenshot "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || return 1
  # The program is waiting for input; its window must be mapped and hold the
  # keyboard before keys are sent (they would be lost otherwise).
  focus_window
  full_screen
  move_to 1 1
}

# at X Y: a point of the 640 x 480 design on the full-screen window.
at() { echo "$(( ($1 * 16 + 8) / 10 )) $(( ($2 * 16 + 8) / 10 ))"; }
# click X Y: the pointer moves to the design point and clicks; returns once
# the program has handled the click.
click() {
  move_to $(at "$1" "$2")
  xdotool click 1
  settle
}
# loop_steps: the times so far the program's loop woke up or drew the screen.
loop_steps() { grep -c -e '^wake$' -e '^repaint$' "$tmp/out"; }
# last_form: the screen shown last.
last_form() { grep '^form ' "$tmp/out" | tail -n 1; }
# window_size: the window's size on the display, WIDTHxHEIGHT.
window_size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }

# finish: Alt+F4 where it ends the program; it must leave with status 0.
finish() {
  end_vorpel "$1"
  grep -q "^end$" "$tmp/out" || fail "$1: no end in the trace"
}

# The start screen fills the display, the design scaled up whole. A new
# Hindi user with the keyboard only: the name box has the focus and converts
# the Inscript keys; 40 keys make no more than the box's 20 characters. Enter
# opens the welcome page, where Alt+F4 (on its picture box) ends the program.
subject_start() {
  start
  shot start
  [ "$(probe "$shots/start.png" size)" = "640x480" ] || fail "start: the screen is not the 640 x 480 design"
  [ "$(window_size)" = "1024x768" ] || fail "start: the window does not fill the display"
  [ "$(probe "$shots/start.png" lit 0 0 40 40)" -gt 0 ] || fail "start: the picture does not reach the corner"
  xdotool type --delay 30 kenkkenkkenkkenkkenkkenkkenkkenkkenkkenk
  xdotool key Return
  wait_for "form frmInfo"
  names=$(ls "$tmp/t/vorpel/User/Hindi")
  [ -n "$names" ] && [ "$names" != kenk ] || fail "hindi: the user file is \"$names\", not a converted name"
  # The file's name is UTF-8, one character for each byte of the name.
  chars=$("$python" -c 'import sys; s = sys.argv[1]; s.encode("utf-8"); print(len(s))' "$names") ||
    fail "hindi: the user file's name is not UTF-8"
  [ "${chars:-99}" -le 20 ] || fail "hindi: a name of $chars characters"
  shot welcome
  finish welcome
}

# The message box of an empty name: its English text shows as the tool tip
# of the Hindi message once the pointer rests on it. The main menu then stands
# idle: while nothing changes the program neither wakes up nor draws. The
# layout chooser takes Alt+F4 as its Cancel.
subject_idle() {
  start
  click 436 352
  wait_for "form FrmMsgBox"
  move_to $(at 330 222)
  move_to $(at 332 224)
  tip_shown() { [ "$(probe "$shots/tooltip.png" count FFFFE1)" -gt 200 ]; }
  shot_until tooltip tip_shown || fail "tooltip: no tool tip on the screen"
  xdotool key Return
  wait_for "form frmTutor" 2
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo"
  xdotool key Return
  wait_for "form frmTutor" 3
  move_to 1 1
  settle
  # Five seconds watched, not waited for: the program must do nothing in them.
  before=$(loop_steps)
  sleep 5
  steps=$(( $(loop_steps) - before ))
  [ "$steps" -eq 0 ] || fail "idle: $steps wake-ups and repaints in 5 seconds with nothing changing"
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 403 308
  wait_for "form frmLayout"
  shot chooser
  # Alt+F4 on the chooser is its Cancel: back on the lesson menu, the program
  # running; a click on Cancel does the same.
  xdotool key alt+F4
  wait_for "form frmLesson" 2
  kill -0 "$pid" 2>/dev/null || fail "chooser: Alt+F4 ended the program"
  click 403 308
  wait_for "form frmLayout" 2
  click 574 441
  wait_for "form frmLesson" 3
  xdotool key Escape
  wait_for "form frmTutor" 4
  finish chooser
}

# Twelve English users: the list shows three; the wheel scrolls it to the
# last, which a click picks and Delete removes. F11 then gives a window.
make_users() { for i in $(seq -w 1 12); do printf 'Name=user%s\r\n' "$i" >"$tmp/t/vorpel/User/English/user$i"; done; }
subject_users() {
  start make_users
  click 380 172
  move_to $(at 300 250)
  for _ in 1 2 3 4 5; do xdotool click 5; done
  shot list
  click 300 272
  xdotool key Delete
  wait_for "form FrmMsgBox"
  xdotool key Return
  wait_for "form frmTutor" 2
  settle
  [ -e "$tmp/t/vorpel/User/English/user12" ] && fail "list: user12 is still there ($(ls "$tmp/t/vorpel/User/English" | tr '\n' ' '))"
  [ "$(ls "$tmp/t/vorpel/User/English" | wc -l)" -eq 11 ] || fail "list: $(ls "$tmp/t/vorpel/User/English" | tr '\n' ' ')"
  xdotool key F11
  windowed() { [ "$(window_size)" = "800x600" ]; }
  wait_until "F11: a window of 800 x 600 (it is $(window_size))" windowed
  finish list
}

# The five lesson menus, opened from the main menu with its control keys, each
# drawn in the window (the design's places, in pixels): its title (the keypad menu's help text, which has no
# title) must be drawn in its font (HINtarv0, or MS Sans Serif in English), as
# the tutor's painter draws that text there,
# and not in a fallback face.
check=$(dirname "$stage")/tests/menu_shot_check
# signed_in: a new Hindi user at the main menu.
signed_in() {
  start
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo"
  xdotool key Return
  wait_for "form frmTutor" 2
}
subject_menus() {
  [ -x "$check" ] || return 0
  signed_in
  menus=0
  # menu KEYS FORM COUNT FONTFILE LEFT TOP WIDTH HEIGHT AUTOSIZE FACE SIZE BOLD RGB HEX:
  # opens a menu (the COUNT-th time FORM shows), checks its label, closes it with Esc.
  menu() {
    local keys=$1 form=$2 count=$3 font=$4
    shift 4
    for k in $keys; do xdotool key "$k"; done
    wait_for "form $form" "$count" || return
    menus=$((menus + 1))
    shot "menu-$menus"
    ASAN_OPTIONS=detect_leaks=0 "$check" "$shots/menu-$menus.png" "$tmp/t/root/windows/Fonts/$font" "$@" ||
      fail "menu $form ($keys): its text is not drawn in its font"
    xdotool key Escape
    wait_for "form frmTutor" $((menus + 2))
  }
  lesson1="62 74 76 4B 74 20 47 E7 F2 20 59 74 E2 75 C6 F2 2C 20 88 E4 20 59 74 20 4B 74 74 62 74 76 65 74 74 E2"
  menu "ctrl+l" frmLesson 1 ZR3.ttf 62 135 266 26 1 HINTARV0 14 0 C00000 "$lesson1"
  # The Hindi words of the menus' titles, which the build turns into the
  # HINtarv0 code (the header it makes), and what the typewriter font draws
  # for a typewriter code (the typing screen's table), in hexadecimal.
  words=$(dirname "$stage")/tutor/lessons/special_words.h
  glyphs=$(dirname "$stage")/tutor/typing/typewriter_glyphs.h
  word() { grep "char $1\[\]" "$words" | sed 's/.*= "//; s/";$//; s/\\x/ /g; s/^ //'; }
  drawn() { grep -m1 "{'\\\\x$1'" "$glyphs" | sed 's/.*, "//; s/"},$//; s/\\x/ /g; s/^ //'; }
  keys=$(word kSplKeys)
  [ -n "$keys" ] || fail "no HINtarv0 word for keys in $words"
  [ -n "$(drawn EA)" ] || fail "no drawing of the typewriter code EA in $glyphs"
  # The typewriter course's first title: the home row, the codes of keys r and
  # u as the typewriter font draws them, and the word for keys, in HINtarv0.
  menu "ctrl+f ctrl+l" frmLesson 2 ZR3.ttf 62 135 266 26 1 HINTARV0 14 0 C00000 \
    "$(word kTypHomeRow) 2C 20 $(drawn EA) 20 $(drawn F3) 20 $keys"
  menu "ctrl+e ctrl+l" frmLesson 3 ZR3.ttf 62 135 266 26 1 "MS Sans Serif" 10 0 C00000 "$(printf 'Home Row, e i' | od -An -tx1)"
  # The Inscript special-character title: its keys and the Hindi word for keys.
  menu "ctrl+d ctrl+s" frmSplChar 1 ZR3.ttf 63 133 266 26 1 HINTARV0 14 0 C00000 "3A 20 3B 20 3F 20 2F 20 $keys"
  help="71 74 75 6A 74 C7 74 53 74 20 20 47 E7 F2 20 20 75 67 74 45 20 20 59 74 74 50 20 20 4B 74 E4 58 74 47 F2 66"
  help="$help 20 20 58 74 76 4B 74 E7 20 20 20 75 56 48 74 74 42 E3 20 20 49 74 65 74 76 20 20 62 74 74 53 74 20 20"
  help="$help 64 74 E4 48 74 20 20 47 F2 74 E7 20 20 20 56 62 74 74 42 65 74 E7 20 20 65 74 74 20 20 20 45 58 4F 66"
  help="$help 20 20 62 74 4F 58 74 20 20 47 F2 74 E7 20 20 56 62 74 74 42 65 74 E7 EF"
  menu "ctrl+n" frmNumPad 1 ZR3.ttf 363 203 195 87 0 HINTARV0 14 0 000000 "$help"
  finish menus
}

# The course and help pages: each page's heading and body drawn in their font
# at their labels' places (the texts are the program's own, read from the
# header the build makes of them). The typewriter course's page comes from
# the Hindi menu's lessons item after Ctrl+F; help page 1 before Inscript drill
# 3.3, pages 6 and 7 before the typewriter course's drills 8.4 and 10.4.
pages=$(dirname "$stage")/tutor/shell/hindi_pages.h
# bytes NAME: the hex bytes of a text of the header.
bytes() { grep "char $1\\[\\]" "$pages" | sed 's/.*= "//; s/";$//; s/\\x/ /g; s/^ //'; }
# label SHOT LEFT TOP WIDTH HEIGHT SIZE BOLD TEXT [ALIGNMENT]: one label of a shot.
label() {
  local name=$1
  shift
  ASAN_OPTIONS=detect_leaks=0 "$check" "$shots/$name.png" "$tmp/t/root/windows/Fonts/ZR3.ttf" "$1" "$2" "$3" "$4" 0 \
    HINTARV0 "$5" "$6" 000000 "$(bytes "$7")" ${8:-} || fail "$name: $7 is not drawn in its font"
}
# help KEYS LESSON ENTRY: opens lesson LESSON of the menu that KEYS open and
# starts its help drill at ENTRY (the entries' tops; the next-lesson entry is
# the sixth of lesson 1 and the seventh of the others; Next at the bottom).
help() {
  signed_in
  xdotool key $1
  wait_for "form frmLesson" || return
  lesson_help 1 "$2" "$3"
}
# lesson_help FROM LESSON ENTRY: from lesson FROM of the lesson menu shown on
# to lesson LESSON, and its help drill at ENTRY started: the help page.
# Each entry's click and Next's go to the X server in one request (the
# program takes them in their order); the next lesson's entries are clicked
# once the program has handled Next.
lesson_help() {
  local n=$1 entry pages
  pages=$(grep -c "form frmHelp" "$tmp/out")
  # shellcheck disable=SC2046
  while [ "$n" -lt "$2" ]; do
    [ "$n" -eq 1 ] && entry=347 || entry=382
    xdotool mousemove --sync $(at 150 "$entry") click 1 mousemove --sync $(at 606 440) click 1
    settle
    n=$((n + 1))
  done
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(at 150 "$3") click 1 mousemove --sync $(at 606 440) click 1
  wait_for "form frmHelp" $((pages + 1))
}
# lit SHOT X Y W H: the pixels of a lit key's orange border in a design
# rect of a shot.
lit() { probe "$shots/$1.png" count D9822B "$2" "$3" "$4" "$5"; }
# typed_right SHOT WHAT: the text typed in a drill shows in the typing box,
# none of it red; then Back to the lesson menu and to the main menu.
typed_right() {
  typed_black "$@"
  xdotool key Escape
  wait_for "form frmTutor" 3
}
# typed_black SHOT WHAT: the same, back to the lesson menu only.
typed_black() {
  shot "$1"
  [ "$(probe "$shots/$1.png" red 327 79 260 70)" -eq 0 ] || fail "$2: keys typed right are red"
  [ "$(probe "$shots/$1.png" dark 327 79 260 70)" -gt 100 ] || fail "$2: no typed text"
  xdotool key Escape
  wait_for "form frmLesson" 2
}
# pages_built: the label checker and the pages' texts are there.
pages_built() { [ -x "$check" ] && [ -f "$pages" ]; }

# One session: help page 1 first, then its drill (Inscript drill 3.3, below)
# and back to the main menu, then the typewriter course's page, where Alt+F4
# ends the program.
subject_pages() {
  pages_built || return 0
  help ctrl+l 3 277 && shot help1
  label help1 78 80 542 380 14.25 0 kHelpBody1
  xdotool key Return
  wait_for "form frmTyping" || return
  inscript_drill
  xdotool key ctrl+f
  click 320 150
  wait_for "form frmInfo" 2 && shot typinfo
  label typinfo 0 16 640 40 24 1 kTypInfoHeading 2
  label typinfo 40 64 560 160 12 0 kTypInfoBody
  finish typinfo
}

# Help page 6, eight lessons into the typewriter course; on the way, in the
# same session, the help drill of lesson 2 (typewriter_drill_2_3 below).
subject_page6() {
  pages_built || return 0
  help "ctrl+f ctrl+l" 2 277 && xdotool key Return
  wait_for "form frmTyping" || return
  typewriter_drill_2_3 typed_black
  lesson_help 2 8 312 && shot help6
  label help6 73 24 506 46 14 1 kHelpHeading6
  label help6 72 107 548 353 14.25 0 kHelpBody6
  finish help6
}

# Help page 7, and its drill.
subject_typewriter_drill_10_4() {
  pages_built || return 0
  help "ctrl+f ctrl+l" 10 312 && shot help7
  label help7 53 24 506 46 14 1 kHelpHeading7
  label help7 72 107 548 353 14.25 0 kHelpBody7
  # From that page its help drill 10.4, typed up to its first KHA, the keys
  # [ and k (a half KHA before another letter comes earlier in some texts):
  # the hint lights the key [ and then k, each alone; what is typed comes out
  # black.
  xdotool key Return
  if wait_for "form frmTyping"; then
    local text before rest
    text=$(tr -d '\r\n' < "$here/../../../data/tutor/Txt-keys/Ty/w1004.txt")
    before=${text%%"[k"*}
    [ "$before" != "$text" ] || fail "typewriter drill 10.4: its text has no KHA"
    rest=${text:$((${#before} + 1))}
    xdotool type --delay 80 "$before"
    shot tw-kha
    [ "$(lit tw-kha 492 230 40 34)" -gt 100 ] || fail "typewriter drill 10.4: the key [ is not lit for KHA"
    [ "$(lit tw-kha 452 230 40 34)" -eq 0 ] || fail "typewriter drill 10.4: the key beside [ is lit"
    xdotool type --delay 80 "["
    shot tw-kha2
    [ "$(lit tw-kha2 385 266 40 36)" -gt 100 ] || fail "typewriter drill 10.4: the key k is not lit after ["
    [ "$(lit tw-kha2 492 230 40 34)" -eq 0 ] || fail "typewriter drill 10.4: the key [ stays lit"
    xdotool type --delay 80 "${rest%% *} "
    typed_right tw-kha3 "typewriter drill 10.4"
  fi
  finish help7
}

# The typewriter course's help drill 2.3 after its help page: the typing
# screen shows the typewriter keyboard with the key due lit (the orange
# border of a key to press next), and the words typed on the typewriter keys
# come out black, none red. (Run on its typing screen by the page6 subject,
# which passes it on the way; THEN, typed_black, leaves the lesson menu
# shown.)
typewriter_drill_2_3() {
  local then=$1
  {
    # The drill typed up to its first word after the second that begins on
    # the home row (words enough before it that the typed text shows, however
    # short the text's words): that word's first key (its place on the
    # 640 x 480 design, a s d f ... 41.85 pixels apart from 92, as the key
    # practice draws them) has the lit border, the key beside it has not.
    local home="asdfghjkl;" words=() before="" w first at other n=0
    read -r -a words <<<"$(tr -d '\r' <"$here/../../../data/tutor/Txt-keys/Ty/w0203.txt" | tr '\n' ' ')"
    for w in "${words[@]}"; do
      first=${w:0:1}
      [ "$n" -ge 2 ] && [ "${home#*"$first"}" != "$home" ] && break
      before+="$w "
      n=$((n + 1))
    done
    at=${home%%"$first"*}
    at=${#at}
    other=$((at < 9 ? at + 1 : at - 1))
    [ -n "$before" ] && xdotool type --delay 80 "$before"
    shot tw-hint
    x() { awk -v i="$1" 'BEGIN { printf "%d", 92 + 41.85 * i + 0.5 }'; }
    [ "$(lit tw-hint "$(x $at)" 266 40 36)" -gt 100 ] || fail "typewriter drill: the key $first of the word due is not lit"
    [ "$(lit tw-hint "$(x $other)" 266 40 36)" -eq 0 ] || fail "typewriter drill: another key is lit"
    xdotool type --delay 80 "$w "
    "$then" tw-typed "typewriter drill"
  }
}

# The Inscript course's help drill 3.3 (joined letters) leads a conjunct key
# by key: typed up to its first PRA (the keys h d j) and its PA, the hint
# lights the key of the RA sign PA joins next (Shift+3, with the right Shift)
# and no other; the word typed to its end on the lesson's keys is black, none
# of it red. (Run from its help page by the pages subject, which reaches that
# page; it leaves the main menu shown.)
inscript_drill() {
  local text before rest
  text=$(tr -d '\r\n' < "$here/../../../data/tutor/Txt-keys/Ta/T0303.txt")
  before=${text%%hdj*}
  [ "$before" != "$text" ] || fail "Inscript drill 3.3: its text has no PRA"
  rest=${text#"$before"h}
  xdotool type --delay 60 "${before}h"
  shot in-step
  [ "$(lit in-step 152 195 40 34)" -gt 100 ] || fail "Inscript drill: the RA sign's key is not lit"
  [ "$(lit in-step 532 303 80 32)" -gt 100 ] || fail "Inscript drill: the right Shift is not lit"
  [ "$(lit in-step 193 195 38 34)" -eq 0 ] || fail "Inscript drill: another key is lit"
  xdotool type --delay 80 "${rest%% *} "
  typed_right in-typed "Inscript drill"
}

# The typing screen mid-exercise: Inscript exercise 1.2 in HINtarv0, its
# first word typed right with the blank after it and the next key wrong (a
# consonant of the lesson, CA or KA, for another), in red. Then an
# English exercise typed to its end with one wrong key: "Lesson Completed"
# and the report with its two bars.
subject_report() {
  signed_in
  xdotool key ctrl+l
  wait_for "form frmLesson"
  # Exercise 1.2 of the lesson menu and its Next button.
  click 192 208
  click 607 441
  wait_for "form frmTyping"
  local keys first due wrong=";"
  keys=$(tr -d '\r\n' <"$here/../../../data/tutor/Txt-keys/Ta/T0102.txt")
  first=${keys%% *}
  due=${keys:${#first}+1:1}
  [ "$due" = ";" ] && wrong=k
  xdotool type --delay 80 "$first $wrong"
  shot typing
  # The boxes on the 640 x 480 screen: template at 54,80, typing box at 327,79.
  [ "$(probe "$shots/typing.png" dark 56 82 250 150)" -gt 2000 ] || fail "typing: no lesson text in the template box"
  [ "$(probe "$shots/typing.png" red 329 81 120 40)" -gt 10 ] || fail "typing: the wrong key is not red"
  [ "$(probe "$shots/typing.png" dark 329 81 120 40)" -gt 30 ] || fail "typing: the right unit is not black"
  xdotool key Escape
  wait_for "form frmLesson" 2
  xdotool key Escape
  wait_for "form frmTutor" 3
  xdotool key ctrl+e ctrl+l
  wait_for "form frmLesson" 3
  click 192 208
  click 607 441
  wait_for "form frmTyping" 2
  text=$(tr -d '\r\n' <"$tmp/t/vorpel/Txt/En/E0102.txt")
  xdotool type --delay 20 "~${text:1}"
  xdotool key space
  wait_for "form FrmMsgBox: Lesson Completed"
  xdotool key Return
  wait_for "form frmReport"
  shot report
  [ "$(probe "$shots/report.png" count C00000)" -gt 300 ] || fail "report: no accuracy bar"
  click 460 374
  wait_for "form frmLesson" 4
  xdotool key Escape
  wait_for "form frmTutor" 4
  finish report
}

subjects
[ "$failures" -eq 0 ] && echo "all window sessions passed"
exit $((failures > 0))
