#!/usr/bin/env bash
# The sign-in panel's name box edited as a learner edits it, in the staged
# program's real window on a virtual display (Xvfb), keys sent by xdotool:
# the caret keys, Backspace, Delete and Shift with the caret keys inside a
# Hindi name and an English one, a key past the box's limit, user files an
# editor saved otherwise, and Alt+F4 on the layout chooser. A name edited
# inside must sign in the same learner as the same name typed straight, so
# the box's text is checked by the learner it signs in. Skipped (status 77)
# without Xvfb or xdotool. Screenshots go to $SHOTS when it is set. Each
# subject below is a test entry of its own.
set -u
stage=$1
here=$(dirname "$0")
. "$here/../../../platform/tests/wnd/xvfb_session.sh"
. "$here/tree.sh"

# start_with [SETUP]: a fresh tree, SETUP run on it, the program started on
# the display with its trace in $tmp/out, its window focused.
start_with() {
  fresh_tree "$tmp/t" "$stage"
  [ $# -gt 0 ] && "$@"
  : >"$tmp/out"  # there before the program's first line, for the first wait
  TARVO_ROOT="$tmp/t/root" ASAN_OPTIONS=detect_leaks=0 "$tmp/t/vorpel/vorpel" --trace --screenshot "$tmp/shot.png" \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  focus_window
  full_screen
  move_to 1 1
}
# users FOLDER: sets counted to how many learners the folder holds.
users() {
  local f
  counted=0
  for f in "$tmp/t/vorpel/User/$1"/*; do
    [ -e "$f" ] && [[ ${f##*/} != *.unreadable* ]] && counted=$((counted + 1))
  done
  return 0
}
# welcomes: sets counted to how many times the welcome page (a new
# learner's) was shown.
welcomes() { out_count '^form frmInfo'; }
# The name box on the 640 x 480 screen.
box="210 204 220 22"
# focus_count CONTROL: sets counted to how many times frmTutor's CONTROL
# took the keys.
focus_count() { out_count "^focus frmTutor.$1\$"; }

# signs_in WHAT: Enter signs in with the box's name; a new learner passes the
# welcome page; then Esc and Enter end the session, back on the panel.
signs_in() {
  local panel infos menus boxes
  focus_count txtName
  panel=$counted
  welcomes
  infos=$counted
  focus_count lbrMenu
  menus=$counted
  xdotool key Return
  wait_until "$1: signed in" signed_in_since "$infos" "$menus" || return 1
  welcomes
  [ "$counted" -gt "$infos" ] && xdotool key Return
  wait_for "^focus frmTutor.lbrMenu" $((menus + 1)) || return 1
  out_count '^form FrmMsgBox'
  boxes=$counted
  xdotool key Escape
  wait_for "^form FrmMsgBox" $((boxes + 1)) && xdotool key Return
  wait_for "^focus frmTutor.txtName" $((panel + 1))
}
# signed_in_since WELCOMES MENUS: a welcome page or the main menu came since.
signed_in_since() {
  welcomes
  [ "$counted" -gt "$1" ] && return 0
  focus_count lbrMenu
  [ "$counted" -gt "$2" ]
}

# Each edit of a Hindi name at a place inside it signs in the learner whose
# name, typed straight on the Inscript keys, is what the edit must leave:
# a key inserted after the first syllable (का|ल|क, then क), Backspace after
# the second (takes ल), Delete after the first of क|ल|क (takes ल), the last
# two syllables selected with Shift+Left and replaced by a key. The straight
# name comes first (a new learner, welcomed); the edited one must find that
# learner (no welcome, no second file).
subject_hindi() {
  start_with
  wait_for "^focus frmTutor.txtName"
  local straight edit n=0
  while read -r -u 3 straight edit; do
    n=$((n + 1))
    xdotool type --delay 60 "$straight"
    signs_in "straight $straight" || return
    users Hindi
    [ "$counted" -eq "$n" ] || fail "hindi: $straight typed straight made no new learner"
    local welcomed
    welcomes
    welcomed=$counted
    # shellcheck disable=SC2086
    for step in $edit; do
      case "$step" in
        +*) xdotool type --delay 60 "${step#+}" ;;
        *) xdotool key "$step" ;;
      esac
    done
    settle
    [ "$n" -eq 4 ] && look hindi-replaced
    signs_in "edited to $straight" || return
    users Hindi
    [ "$counted" -eq "$n" ] || fail "hindi: the edit meant to give $straight made another learner"
    welcomes
    [ "$counted" -eq "$welcomed" ] || fail "hindi: the edit meant to give $straight was welcomed as new"
  done 3<<'EDITS'
keknk +kenk Home Right +k
kek +kenk End Left BackSpace
kk +knk Home Right Delete
kel +kenk End shift+Left shift+Left +l
EDITS
  # A selection in the Hindi box shows, whole syllables: Shift+Left from the
  # end of कि|क selects क, drawn on the selection's ground.
  xdotool type --delay 60 kfk
  xdotool key End shift+Left
  look hindi-selection
  [ "$(probe "$shots/hindi-selection.png" count 000080 $box)" -gt 40 ] || fail "hindi: Shift+Left showed no selection"
  end_vorpel hindi
}

# The English box: Shift+Home from the end selects the name and Delete
# takes it all; a key inserted inside, a selection replaced (Asa, h before
# its last letter, ok over that letter: Ashok). Twenty letters
# fill it: the next key is refused with a notice under the box, which the
# next key takes away; the name signs in whole.
subject_english() {
  start_with
  wait_for "^focus frmTutor.txtName"
  xdotool key shift+Tab
  wait_for "^focus frmTutor.OptTamil"
  xdotool key Right
  wait_for "^focus frmTutor.txtName" 2
  xdotool type --delay 40 Ravi
  xdotool key End shift+Home
  look english-selected
  [ "$(probe "$shots/english-selected.png" count 000080 $box)" -gt 40 ] || fail "english: Shift+Home showed no selection"
  xdotool key Delete
  xdotool type --delay 40 Asa
  xdotool key Left
  xdotool type --delay 40 h
  xdotool key End shift+Left
  xdotool type --delay 40 ok
  signs_in "english Ashok" || return
  [ -e "$tmp/t/vorpel/User/English/Ashok" ] || fail "english: the edits did not leave Ashok: $(ls "$tmp/t/vorpel/User/English")"
  # The panel is Hindi again after the session: English by its option.
  xdotool key shift+Tab
  wait_for "^focus frmTutor.OptTamil" 2
  xdotool key Right
  wait_for "^focus frmTutor.txtName" 4
  xdotool type --delay 40 abcdefghijklmnopqrst
  look english-full
  xdotool type --delay 40 u
  look english-refused
  [ "$(probe "$shots/english-refused.png" count C00000 200 226 440 40)" -gt 20 ] ||
    fail "english: the refused key showed no notice under the box"
  xdotool key Left
  look english-note-gone
  [ "$(probe "$shots/english-note-gone.png" count C00000 200 226 440 40)" -eq 0 ] ||
    fail "english: the notice stayed after the next key"
  signs_in "english twenty letters" || return
  [ -e "$tmp/t/vorpel/User/English/abcdefghijklmnopqrst" ] ||
    fail "english: the full name was not signed in whole: $(ls "$tmp/t/vorpel/User/English")"
  end_vorpel english
}

# User files an editor saved otherwise: one in UTF-16 with its mark and CR
# alone for line ends is read (the lesson menu ticks 1.2 and 1.3 as it holds
# them, without a word); one of random bytes is told and set aside, and the
# learner starts afresh with a file of their name.
make_files() {
  local flags line zeros
  printf -v zeros '%0100d' 0
  flags="0001110${zeros:0:93}6"
  line() { printf '%s\r' "$1"; }
  {
    line "Name=Utf"
    line "Date Of Created=1/1/2004"
    line "Time Of Created=x"
    line "$flags"
    for _ in 5 6 7 8 9 10; do line "$zeros"; done
  } | "$python" -c 'import sys; sys.stdout.buffer.write(b"\xff\xfe" + sys.stdin.buffer.read().decode("cp1252").encode("utf-16-le"))' \
    >"$tmp/t/vorpel/User/Hindi/Utf"
  "$python" -c 'import random, sys; random.seed(87); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4096)))' \
    >"$tmp/t/vorpel/User/Hindi/Zz"
}
subject_files() {
  start_with make_files
  wait_for "^focus frmTutor.txtName"
  # The list's first learner (Utf) is offered, selected: Enter signs in.
  xdotool key Return
  wait_for "^focus frmTutor.lbrMenu"
  out_count '^form FrmMsgBox'
  [ "$counted" -eq 0 ] || fail "files: the UTF-16 file was told as unreadable"
  # Entries 1 and 2 (1.2 and 1.3) ticked; 1.1, not done, selected.
  xdotool key ctrl+l
  wait_for "^menu frmLesson layout=0 lesson=1 selected=0 ticked=0110000"
  shot files-menu
  xdotool key Escape
  wait_for "^focus frmTutor.lbrMenu" 2
  xdotool key Escape
  wait_for "form FrmMsgBox" && xdotool key Return
  wait_for "^focus frmTutor.txtName" 2
  # The second learner of the list, by Tab and Down, then Enter: told.
  xdotool key Tab Down
  settle
  xdotool key Return
  wait_for "form FrmMsgBox: " 2
  look files-told
  xdotool key Return
  wait_for "^focus frmTutor.lbrMenu" 3
  # A Hindi name's ASCII letters stand in its file's name as their fullwidth
  # forms: the file named Zz the earlier way is the learner's, renamed so.
  [ -e "$tmp/t/vorpel/User/Hindi/Ｚｚ.unreadable" ] || fail "files: the random bytes were not set aside"
  head -n 1 "$tmp/t/vorpel/User/Hindi/Ｚｚ" | grep -q '^Name=Zz' || fail "files: no new file with the learner's name"
  end_vorpel files
}

# Alt+F4 on the layout chooser is its Cancel: the lesson menu again, the
# program running.
subject_chooser() {
  start_with
  wait_for "^focus frmTutor.txtName"
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo" && xdotool key Return
  wait_for "^focus frmTutor.lbrMenu"
  xdotool key ctrl+l
  wait_for "form frmLesson"
  click 403 308
  wait_for "form frmLayout"
  look chooser-open
  xdotool key alt+F4
  wait_for "form frmLesson" 2
  running || fail "chooser: Alt+F4 ended the program"
  look chooser-cancelled
  xdotool key Escape
  wait_for "^focus frmTutor.lbrMenu" 2
  end_vorpel chooser
}

# The layout chooser left by every way (OK and Cancel by click and by Enter,
# Alt+F4; Esc does nothing there) and opened again by every way (Change
# Layout and Change Lesson, by click and by Tab and Enter, from the lesson
# menu and from the keypad menu), a layout or scheme chosen each time. Each
# opening must be the chooser whole: its mode's title and options drawn as
# at its first opening, the option of the course focused, and its keys
# alive; each leaving must open the menu it names, with the course chosen.
# The trace's focus lines, read as the trace grows (the rounds below go
# through the screens' stops a Tab at a time): read_focus sets the latest
# (focus_now) and how many so far (focus_seen).
read_focus() {
  out_last '^focus '
  focus_now=$found
  out_count '^focus '
  focus_seen=$counted
}
# focus_after N: more than N focus lines, or the program ended (for wait_until).
focus_after() {
  read_focus
  [ "$focus_seen" -gt "$1" ] || ! running
}
# by_tab FORM CONTROL: Tab until CONTROL of FORM has the keys, then Enter.
# Each Tab moves the keys on (the screens have several stops), which the
# trace tells: its next focus line is waited for.
by_tab() {
  local i n
  for ((i = 1; i <= 24; i++)); do
    read_focus
    [ "$focus_now" = "focus $1.$2" ] && { xdotool key Return; return 0; }
    n=$focus_seen
    xdotool key Tab
    wait_until "a focus line after Tab on the way to $1.$2" focus_after "$n" || return 1
    [ "$focus_seen" -gt "$n" ] || { fail "chooser: the program ended on Tab"; program_state; return 1; }
  done
  fail "chooser: $1.$2 never took the keys by Tab"
  return 1
}
# The chooser's picture: title, options and buttons, on the 640 x 480 screen.
title="133 80 440 40"
options="240 160 240 110"
# open_chooser HOW MODE NAME FOCUS: opens the chooser from the active menu
# (HOW: "click X Y" or "tab FORM CONTROL"), screenshot NAME, and checks it:
# the option FOCUS has the keys, and the title and options are drawn as at
# the first opening of that MODE with that option focused.
open_chooser() {
  local how=$1 mode=$2 name=$3 focus=$4 opened first region
  out_count "^form frmLayout"
  opened=$counted
  case "$how" in
    click*) set -- $how; press "$2" "$3" ;;
    tab*) set -- $how; move_to 1 1; by_tab "$2" "$3" || return 1 ;;
  esac
  wait_for "^form frmLayout" $((opened + 1)) || return 1
  # The picture is taken once the program has handled every input before it.
  look "$name"
  read_focus
  [ "$focus_now" = "focus frmLayout.OptLayout($focus)" ] || fail "$name: the focus is not on option $focus: $focus_now"
  first="$shots/chooser-first-$mode-$focus.png"
  # A picture the same as the first opening's, byte for byte, is drawn as it
  # was, its title with it: the checks below could only repeat its results.
  [ -e "$first" ] && cmp -s "$shots/$name.png" "$first" && return 0
  # shellcheck disable=SC2086
  [ "$(probe "$shots/$name.png" dark $title)" -gt 50 ] || fail "$name: no title drawn"
  if [ ! -e "$first" ]; then
    cp "$shots/$name.png" "$first"
    return 0
  fi
  for region in "$title" "$options"; do
    # shellcheck disable=SC2086
    [ "$(probe "$shots/$name.png" diff "$first" $region)" -eq 0 ] ||
      fail "$name: not drawn as at the first opening ($region)"
  done
}
# press X Y: a click there, the program's handling of it not waited for
# (what follows waits for what it must bring).
press() {
  move_to "$1" "$2"
  xdotool click 1
}
# The options' centres, OK and Cancel.
option_at() { echo "300 $((174 + 40 * $1))"; }
ok_at="607 441"
cancel_at="574 441"
# leave HOW OPTION: the option clicked, then the chooser left by HOW (ok,
# enter, cancel, cancel_keys, alt_f4, or esc first and then cancel).
leave() {
  # shellcheck disable=SC2046
  press $(option_at "$2")
  case "$1" in
    ok) press $ok_at ;;
    enter) xdotool key Return ;;
    cancel) press $cancel_at ;;
    cancel_keys) by_tab frmLayout cmdCancel ;;
    alt_f4) xdotool key alt+F4 ;;
    esc_then_cancel)
      xdotool key Escape
      settle
      out_last '^form '
      [ "$found" = "form frmLayout" ] || fail "chooser: Esc left the chooser"
      click $cancel_at
      ;;
  esac
}
# expect_menu FORM LAYOUT WHAT SEEN: FORM is active again (its menu line
# written after the SEEN there were) with the course LAYOUT.
expect_menu() {
  wait_for "^menu $1 " $(($4 + 1)) || { fail "$3: $1 did not come back"; return 1; }
  running || { fail "$3: the program ended"; return 1; }
  out_last "^menu "
  case "$found" in
    "menu $1 layout=$2 "*) ;;
    *) fail "$3: wanted $1 with layout $2, saw: $found" ;;
  esac
}
subject_chooser_again() {
  start_with
  wait_for "^focus frmTutor.txtName"
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo" && xdotool key Return
  wait_for "^focus frmTutor.lbrMenu"
  xdotool key ctrl+l
  wait_for "^menu frmLesson layout=0" || return
  local n=0 how mode focus way option form layout seen
  # HOW (Change Layout at 403 308, Change Lesson at 513 308 on the lesson
  # menu; Change Layout at 405 312 on the keypad menu), the mode, the option
  # focused on opening, the way out, the option chosen, and the menu and
  # course that must follow.
  while read -r -u 3 how mode focus way option form layout; do
    n=$((n + 1))
    open_chooser "${how//_/ }" "$mode" "chooser-$n-open" "$focus" || return
    out_count "^menu $form "
    seen=$counted
    leave "$way" "$option"
    expect_menu "$form" "$layout" "round $n ($how, $way)" "$seen" || return
    look "chooser-$n-after"
  done 3<<'ROUNDS'
click_403_308 LYT 0 ok 2 frmLesson 2
click_403_308 LYT 2 cancel 0 frmLesson 2
tab_frmLesson_CmdChngLyt LYT 2 esc_then_cancel 0 frmLesson 2
tab_frmLesson_CmdChngLyt LYT 2 alt_f4 0 frmLesson 2
click_403_308 LYT 2 enter 0 frmLesson 0
tab_frmLesson_CmdChngLyt LYT 0 cancel_keys 2 frmLesson 0
click_513_308 LSN 0 cancel 0 frmLesson 0
tab_frmLesson_CmdChngLsn LSN 0 enter 0 frmLesson 0
click_513_308 LSN 0 ok 1 frmNumPad 0
click_405_312 LYT 0 alt_f4 2 frmNumPad 0
tab_frmNumPad_CmdChngLyt LYT 0 cancel 2 frmNumPad 0
click_405_312 LYT 0 ok 2 frmLesson 2
ROUNDS
  xdotool key Escape
  wait_for "^focus frmTutor.lbrMenu" 2 || return
  end_vorpel chooser_again
}

subjects
[ "$failures" -eq 0 ] && echo "the name box edits as a text box does, damaged files are read or told, the chooser takes Alt+F4 and opens again whole however it was left"
exit $((failures > 0))
