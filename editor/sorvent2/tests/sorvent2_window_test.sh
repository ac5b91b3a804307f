#!/usr/bin/env bash
# A Sorvent2 editor in the real window on a virtual display (Xvfb), worked
# through the X server as a user works it: Hindi typed on the Inscript keys,
# the scroll bar clicked, a selection dragged with the mouse, text copied to
# and pasted from the desktop's clipboard; the context menu worked with the
# keys and the mouse; text that other desktop programs (xclip, Tk) place on
# the clipboard pasted in; then the control's property page in the property
# frame. Skipped (status 77) without Xvfb or xdotool.
# Arguments: the demo, the PNG reader, the staged tree. Screenshots go to
# $SHOTS when it is set.
set -u
demo=$1
# The window tests' PNG reader.
probe=$2
stage=$3
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$(dirname "$0")/../../../tests/support/staged_demo.sh"
tk_program="$(dirname "$0")/../../../tests/support/tk_clipboard_owner.py"

copy_root "$stage"

# ask NAME: asks the demo for its state (SIGUSR2), which it prints once it
# has handled the input sent before, and waits for a new NAME= line; last
# NAME: the value of the latest one.
ask() {
  local n
  n=$(grep -c "^$1=" "$tmp/out")
  kill -USR2 "$pid"
  wait_for "^$1=" $((n + 1))
}
last() { grep "^$1=" "$tmp/out" | tail -n 1 | cut -d= -f2; }
# state: the editor's text, selection, bar position, caret and focus, as the
# demo tells them (SIGUSR2) once it has handled the input sent before. Its
# output is read as it grows, through a descriptor of the script's own that
# start_editor opens (a look starts no process): told_state reads the lines
# written since the last look, the latest of each value kept, and succeeds
# once a state's last line (scroll=) came among them; a line not yet ended is
# kept for the next look.
state_fd=
state_part=
told_state() {
  local line told=1
  while :; do
    if IFS= read -r -u "$state_fd" line; then
      line=$state_part$line
      state_part=
      case $line in
        text=*) text=${line#text=} ;;
        sel=*) sel=${line#sel=} ;;
        caret=*) caret=${line#caret=} ;;
        focus=*) focus=${line#focus=} ;;
        scroll=*) scroll=${line#scroll=} told=0 ;;
      esac
    else
      state_part+=$line
      return $told
    fi
  done
}
told_or_ended() { told_state || ! running; }
state() {
  told_state
  kill -USR2 "$pid" 2>/dev/null
  wait_until "the demo telling its state" told_or_ended
  running || fail "the demo ended before it told its state"
}
# black SHOT X Y W H: pixels of a screenshot that are black.
black() { "$python" -S "$probe" "$shots/$1.png" count 000000 "$2" "$3" "$4" "$5"; }
# hex TEXT: English text as the editor reads it back (ISCII in hexadecimal),
# each line ending in a paragraph mark, CR LF.
hex() { printf '%s' "$1" | sed 's/$/\r/; $ s/\r$//' | od -An -tx1 -v | tr -d ' \n' | tr a-f A-F; }
# clipboard: the desktop's clipboard as another program (xclip) reads it.
clipboard() {
  local until
  wait_deadline
  timeout $((until > SECONDS ? until - SECONDS : 1)) xclip -o -selection clipboard 2>/dev/null
}
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
# tk_owner CASE TEXT_FILE [ARGUMENT...]: a Tk program holding the desktop's
# clipboard (tests/support/tk_clipboard_owner.py) until tk_done; returns once
# the X server names it the owner.
tk_owner() {
  local until
  : >"$tmp/tk_$1"
  rm -f "$tmp/tk_done"
  "$python" "$tk_program" "$2" "$tmp/tk_done" "$patience" "${@:3}" >"$tmp/tk_$1" 2>>"$tmp/tk_err" &
  tk=$!
  wait_until "$1: Tk owning the clipboard" tk_owns
}
tk_owns() {
  wait_deadline
  timeout $((until > SECONDS ? until - SECONDS : 1)) xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q '^TK_WINDOW$'
}
tk_done() {
  : >"$tmp/tk_done"
  wait "$tk"
  tk=
}
have_clipboard_tools() { command -v xclip >/dev/null && "$python" -c 'import tkinter' 2>/dev/null; }

start_editor() {
  start_demo "$demo" "$tmp/shot.png"
  [ -n "$state_fd" ] && exec {state_fd}<&-
  exec {state_fd}<"$tmp/out"
  state_part=
  read -r ex ey ew eh < <(rect_of editor)
  menus=0
}
# fresh LANGUAGE [TEXT]: a new document (all selected and deleted), typing in
# English (Ctrl+E) or Hindi (Ctrl+I from English), TEXT typed.
# The keys go to the X server in one request (xdotool's commands chained).
fresh() {
  local keys=(key ctrl+a Delete ctrl+e)
  [ "$1" = hindi ] && keys+=(key ctrl+i)
  [ -n "${2:-}" ] && keys+=(type --delay 40 "$2")
  xdotool "${keys[@]}"
  state
}
# place N: the caret at text position N (on the first line); $caret is then
# its place on the screen, "x y".
place() {
  if [ "$1" -gt 0 ]; then xdotool key ctrl+Home key --repeat "$1" Right; else xdotool key ctrl+Home; fi
  state
}
# select FROM TO: the text from FROM to TO selected by a drag with the mouse.
select_range() {
  local x1 y1 x2 y2
  place "$1"
  read -r x1 y1 <<<"$caret"
  place "$2"
  read -r x2 y2 <<<"$caret"
  move_to $((x1 + 1)) $((y1 + 8))
  # The drag in one request: the button down, through the middle (each
  # point another than the one before, which --sync waits to reach), up.
  xdotool mousedown 1 mousemove --sync $(((x1 + x2) / 2)) $((y1 + 8)) mousemove --sync $((x2 + 1)) $((y2 + 8)) mouseup 1
  state
  [ "$sel" = "$1,$2" ] || fail "$case: the dragged selection is $sel, not $1,$2"
  sx=$(((x1 + x2) / 2)) sy=$((y1 + 8))
}
# menu_told: waits until the demo has told the menu just opened.
menu_told() {
  menus=$((menus + 1))
  wait_for "^menu told $menus\$"
  read -r _ _ mx my mw mh < <(grep "^menu $menus " "$tmp/out")
}
# item LABEL: the middle of an item of the menu last told.
item() { awk -v n="$menus" -v l="$1" '$1 == "item" && $2 == n && $8 == l { printf "%d %d", $4 + $6 / 2, $5 + $7 / 2 }' "$tmp/out"; }
# caret_drawn SHOT: the caret is drawn where the editor says it is, a column
# of black as high as a line of English at least.
caret_drawn() {
  local cx cy
  read -r cx cy <<<"$caret"
  [ "$(black "$1" "$cx" "$cy" 1 20)" -ge 12 ]
}

subject_typing() {
  start_editor
  # Ten lines of Hindi on the Inscript keys: k j l are ka ra ta.
  for _ in $(seq 10); do
    xdotool type --delay 40 "kjl"
    xdotool key Return
  done
  xdotool type --delay 40 "kjl"
  state
  # Each line ends in one paragraph mark in the editor, CR LF in the text read.
  line="B3CFC20D0A"
  [ "$text" = "$(printf "$line%.0s" $(seq 10))B3CFC2" ] || fail "typed text: $text"
  [ "$sel" = "43,43" ] || fail "the caret after typing: $sel"
  [ "$scroll" -gt 0 ] || fail "the view did not follow the caret down (bar at $scroll)"
  shot typed
  # The caret stands right of the last word, on its line: a column of black.
  read -r cx cy <<<"$caret"
  [ "$cx" -gt $((ex + 20)) ] && [ "$cx" -lt $((ex + 100)) ] || fail "the caret is not after the last word ($caret)"
  [ "$(black typed "$cx" $((cy + 2)) 1 20)" -ge 18 ] || fail "no caret drawn at $caret"
  [ "$(black typed $((cx + 3)) $((cy + 2)) 1 20)" -eq 0 ] || fail "something right of the caret"

  lines_shown=$scroll

  # The bar's up arrow, clicked three times, scrolls back line by line.
  for _ in 1 2 3; do click $((ex + ew - 10)) $((ey + 10)); done
  state
  [ "$scroll" -lt "$lines_shown" ] || fail "the up arrow did not scroll ($lines_shown -> $scroll)"

  # To the top with the keys, then a drag over the first word selects it.
  xdotool key ctrl+Home
  state
  [ "$scroll" -eq 0 ] || fail "Ctrl+Home left the bar at $scroll"
  move_to $((ex + 3)) $((ey + 12))
  xdotool mousedown 1
  move_to $((ex + 40)) $((ey + 14))
  move_to $((ex + 200)) $((ey + 14))
  xdotool mouseup 1
  state
  [ "$sel" = "0,3" ] || fail "the dragged selection: $sel"
  shot selected
  # The selection is inverted, white to black: the first word is, what follows
  # it is not.
  selected=$(black selected $((ex + 4)) $((ey + 4)) 20 20)
  unselected=$(black selected $((ex + 4)) $((ey + 36)) 20 20)  # the same word a line below
  [ "$selected" -gt $((2 * unselected + 100)) ] || fail "no highlight on the selection ($selected, $unselected)"
  [ "$(black selected $((ex + 200)) $((ey + 4)) 100 20)" -eq 0 ] || fail "highlight beyond the selection"

  # The context menu at the mouse (the right button): its items with their
  # accelerators set apart at the right, no mark drawn between them.
  move_to $((ex + 60)) $((ey + 60))
  xdotool click 3
  menu_told
  shot context_menu
  # The menu's rows lie right of and below the mouse; the accelerator column
  # ("Ctrl+X") ends near the menu's right edge, the labels start at its left.
  [ "$mx $my" = "$((ex + 60)) $((ey + 60))" ] || fail "the menu is at $mx $my, not at the mouse"
  menu_dark=$(black context_menu $((ex + 60)) $((ey + 60)) 200 140)
  [ "$menu_dark" -gt 50 ] || fail "no context menu drawn ($menu_dark dark pixels)"
  xdotool key Escape
  settle

  # The desktop's clipboard: the selected word copied is there for other
  # programs as text, and text another program copies pastes in.
  if have_clipboard_tools; then
    xdotool key ctrl+c
    settle
    copied=$(clipboard)
    [ "$copied" = "करत" ] || fail "the desktop's clipboard holds \"$copied\""
    # Another program (Tk) copies text and says so once it owns the
    # clipboard; it serves it until the paste is done (or the deadline passes).
    printf 'घर' >"$tmp/ghar"
    tk_owner ghar "$tmp/ghar"
    xdotool key ctrl+End ctrl+v
    state
    tk_done
    [ "${text: -4}" = "B6CF" ] || fail "the desktop's text did not paste in: ...${text: -12}"
  fi
  end_demo demo
}

# The context menu on a selection, worked as users work it, in a table of
# cases. Rules: while the menu is open it takes every key (arrows, Enter and
# Escape never reach the text); after it closes, by a key, an item clicked or
# a press outside it, the editor has the focus and its caret, and the next
# key and click work; a press outside the menu goes on to where it was made.
#
# menu_case NAME LANGUAGE KEYS FROM TO CLOSE THEN TEXT CLIPBOARD
#   KEYS typed (Inscript keys for Hindi) into a new document, FROM..TO
#   selected with the mouse, the menu opened on the selection with the right
#   button and closed by CLOSE: "keys KEY..." (pressed), "item LABEL"
#   (clicked), or "outside" (a press on the document past the end of the
#   text); THEN (xdotool keys) pressed after it. The document then holds TEXT
#   (ISCII in hexadecimal) and the desktop's clipboard CLIPBOARD.
menu_case() {
  case=$1
  local language=$2 keys=$3 from=$4 to=$5 close=$6 then=$7 want=$8 clip=$9 x y endx endy
  # Typed, the caret stands at the text's end.
  fresh "$language" "$keys"
  read -r endx endy <<<"$caret"
  select_range "$from" "$to"
  # The pointer is at the drag's end: to the selection's middle and the right
  # button in one request.
  xdotool mousemove --sync "$sx" "$sy" click 3
  menu_told || return
  case $close in
    keys*)
      local k
      read -r -a k <<<"${close#keys }"
      [ "${#k[@]}" -gt 1 ] && xdotool key --delay 60 "${k[@]:0:${#k[@]}-1}"
      # (Taken once the keys before it are handled.)
      shot "menu_$case"
      xdotool key "${k[-1]}"
      ;;
    item*)
      read -r x y < <(item "${close#item }")
      [ -n "$x" ] || { fail "$case: no item ${close#item }"; return; }
      move_to "$x" "$y"
      shot "menu_$case"
      xdotool click 1
      ;;
    outside)
      # On the text's line, right of its end and of the menu (which lies
      # below and right of the mouse).
      shot "menu_$case"
      x=$((endx + 30 > mx + mw + 10 ? endx + 30 : mx + mw + 10)) y=$((endy + 8))
      # (Away from the pointer, which is on the selection; the state asked
      # below waits for the click.)
      xdotool mousemove --sync "$x" "$y" click 1
      ;;
  esac
  # (Told once the input before it is handled.)
  state
  [ "$focus" = 1 ] || fail "$case: the editor lost the focus when the menu closed"
  [ "$(grep -c '^menu told' "$tmp/out")" -eq "$menus" ] || fail "$case: another menu opened"
  [ -n "$then" ] && xdotool key --delay 60 $then
  state
  shot "text_$case"
  [ "$text" = "$want" ] || fail "$case: the document holds $text, not $want"
  [ "$(clipboard)" = "$clip" ] || fail "$case: the clipboard holds \"$(clipboard)\", not \"$clip\""
  if [ "${sel%,*}" = "${sel#*,}" ]; then
    caret_drawn "text_$case" || fail "$case: no caret drawn at $caret"
  fi
}

subject_menus() {
  start_editor
  have_clipboard_tools || { echo "xclip or Tk missing: the clipboard is not checked"; }
  local kjl=B3CFC2
  # name            language keys          from to close                          then            text                         clipboard
  menu_case hindi_copy    hindi "kjl kjl"     0 3 "keys Down Down Down Return" ""              "${kjl}20${kjl}"             "करत"
  menu_case hindi_escape  hindi "kjl kjl"     4 7 "keys Escape"                "k"             "${kjl}20B3"                 "करत"
  menu_case english_copy  english "abc def ghi" 4 7 "keys Down Down Down Return" ""            "$(hex 'abc def ghi')"       "def"
  menu_case english_escape english "abc def ghi" 0 3 "keys Escape"             "x"             "$(hex 'x def ghi')"         "def"
  menu_case english_cut   english "abc def ghi" 4 7 "item Cut"                 "x Left ctrl+v" "$(hex 'abc defx ghi')"      "def"
  menu_case hindi_cut     hindi "kjl kjl"     4 7 "item Cut"                   "j"             "${kjl}20CF"                 "करत"
  menu_case english_outside english "abc def ghi" 4 7 "outside"                "x"             "$(hex 'abc def ghix')"      "करत"
  menu_case hindi_outside hindi "kjl kjl"     0 3 "outside"                    "k"             "${kjl}20${kjl}B3"           "करत"

  # After an item was clicked, the next click works: one at the text's start
  # puts the caret there.
  case=click_after_cut
  fresh english "abc def ghi"
  select_range 4 7
  xdotool mousemove --sync "$sx" "$sy" click 3
  menu_told
  read -r x y < <(item Cut)
  click "$x" "$y"
  place 0
  read -r x y <<<"$caret"
  xdotool key ctrl+End
  click "$x" $((y + 8))
  xdotool type --delay 40 "y"
  state
  [ "$text" = "$(hex 'yabc  ghi')" ] || fail "$case: the document holds $text after a click and y"

  # Shift+F10 and the Menu key open the menu from the keyboard, at the
  # editor's top-left corner (a keyboard menu has no point of its own).
  case=shift_f10
  fresh english "abc def ghi"
  select_range 8 11
  xdotool key shift+F10
  menu_told
  shot menu_shift_f10
  [ "$mx $my" = "$((ex + 1)) $((ey + 1))" ] || fail "$case: the menu is at $mx $my, not at the editor's corner"
  xdotool key --delay 60 Down Down Down Return
  state
  [ "$text" = "$(hex 'abc def ghi')" ] || fail "$case: the document holds $text"
  [ "$(clipboard)" = ghi ] || fail "$case: the clipboard holds \"$(clipboard)\""
  case=menu_key
  xdotool key Menu
  menu_told
  shot menu_menu_key
  [ "$mx $my" = "$((ex + 1)) $((ey + 1))" ] || fail "$case: the menu is at $mx $my, not at the editor's corner"
  xdotool key Escape x
  state
  shot text_menu_key
  [ "$text" = "$(hex 'abc def x')" ] || fail "$case: the document holds $text"

  # Keys that type no character insert nothing, in English and in Hindi:
  # Escape, and Ctrl with a letter that is no command of the editor.
  local none="Escape ctrl+z ctrl+y ctrl+b ctrl+s ctrl+q ctrl+w ctrl+r"
  case=english_no_characters
  fresh english "ab"
  xdotool key --delay 40 $none
  xdotool type --delay 40 "c"
  state
  shot text_english_no_characters
  [ "$text" = "$(hex abc)" ] || fail "$case: the document holds $text"
  case=hindi_no_characters
  fresh hindi "k"
  xdotool key --delay 40 $none
  xdotool type --delay 40 "j"
  state
  shot text_hindi_no_characters
  [ "$text" = "B3CF" ] || fail "$case: the document holds $text"
  end_demo demo
}

# Text that other desktop programs place on the clipboard, pasted with
# Ctrl+V. Rules: the clipboard is read as desktop programs read it (HTML only
# where it is offered, and then as HTML; else the text), each line a
# paragraph; large texts (handed over in pieces) come in whole; a paste that
# cannot be read says so and brings in nothing, never older contents; text
# copied out has LF line ends.
#
# paste_case NAME OWNER TEXT [HTML]: TEXT placed by OWNER (xclip, or tk: a Tk
# program; tk_html: Tk offering HTML besides) and pasted into a new English
# document; it must then hold TEXT (or what HTML shows), each line a
# paragraph.
paste_case() {
  case=$1
  local owner=$2 want=$3 html=${4:-}
  printf '%s' "$want" >"$tmp/text_$case"
  fresh english
  case $owner in
    xclip)
      xclip -selection clipboard -i "$tmp/text_$case" >/dev/null 2>&1
      wait_until "$case: xclip owning the clipboard" clipboard_is "$want"
      ;;
    tk*)
      local extra=()
      if [ -n "$html" ]; then
        printf '%s' "$html" >"$tmp/html_$case"
        extra=(--html "$tmp/html_$case")
        want=$(printf '%s' "$html" | sed 's/<[^>]*>//g; s/&amp;/\&/g')
      fi
      tk_owner "$case" "$tmp/text_$case" "${extra[@]}"
      ;;
  esac
  xdotool key ctrl+v
  state
  [ -n "${tk:-}" ] && tk_done
  shot "text_$case"
  [ "$text" = "$(hex "$want")" ] || fail "$case: the document holds ${text:0:80}... (${#text} digits), not the text (${#want} bytes)"
}

subject_pastes() {
  have_clipboard_tools || { echo "xclip or Tk missing: nothing to paste from"; return 0; }
  start_editor
  local code=$'if (a<b) {\n  c = 1;\n}'
  paste_case xclip_code xclip "$code"
  paste_case xclip_markup xclip 'x < y & z <b>bold</b> &amp; 5>3'
  paste_case tk_code tk "$code"
  paste_case tk_html tk_html "plain words" '<b>x</b> &amp; <i>y</i>'
  # Large texts, which Tk hands over in pieces: 10 KB and 300 KB of lines.
  "$python" -c '
import sys
n = int(sys.argv[1])
line = "line %05d: <tag> & the quick brown fox\n"
print("".join(line % i for i in range(n // len(line % 0))), end="")' 10240 >"$tmp/10k"
  paste_case tk_10k tk "$(cat "$tmp/10k")"
  "$python" -c '
import sys
n = int(sys.argv[1])
line = "line %05d: <tag> & the quick brown fox\n"
print("".join(line % i for i in range(n // len(line % 0))), end="")' 307200 >"$tmp/300k"
  paste_case tk_300k tk "$(cat "$tmp/300k")"

  # A program whose clipboard cannot be read: the paste says so (a message
  # box) and brings in nothing, not the text that was on the clipboard
  # before it.
  case=unreadable
  fresh english "older"
  xdotool key ctrl+a ctrl+c End
  state
  before=$text
  printf 'refused' >"$tmp/refused"
  tk_owner "$case" "$tmp/refused" --refuse
  xdotool key ctrl+v
  wait_for '^dialog IL Edit$'
  shot message_unreadable
  xdotool key Return
  settle
  state
  tk_done
  [ "$text" = "$before" ] || fail "$case: the document holds $text, not $before"
  [ "$focus" = 1 ] || fail "$case: the editor lost the focus"

  # Text whose bytes are not all UTF-8, placed by xclip: each ill-formed
  # sequence comes in as one replacement character (a "?" in the document,
  # which holds no U+FFFD) by the maximal subpart rule, the bytes after it
  # kept, and the paste says so; a zero inside the text is one character the
  # text cannot carry, in its place, and said too; text offered only as
  # text/plain (UTF-8) pastes in.
  # odd_paste NAME KIND BYTES WANT SAID: BYTES (printf escapes) placed as
  # KIND and pasted into a new English document, which must then hold WANT;
  # SAID: whether the paste must say that parts were no text.
  odd_paste() {
    case=$1
    local kind=$2 bytes=$3 want=$4 said=$5
    printf "$bytes" >"$tmp/odd_$case"
    fresh english
    xclip -selection clipboard -t "$kind" -i "$tmp/odd_$case" >/dev/null 2>&1
    wait_until "$case: xclip offering $kind" offers "$kind"
    local told
    told=$(grep -c '^dialog IL Edit$' "$tmp/out")
    xdotool key ctrl+v
    if [ "$said" = said ]; then
      wait_for '^dialog IL Edit$' $((told + 1))
      shot "odd_$case"
      xdotool key Return
      settle
    fi
    state
    local boxes=$told
    [ "$said" = said ] && boxes=$((told + 1))
    [ "$(grep -c '^dialog IL Edit$' "$tmp/out")" = "$boxes" ] || fail "$case: the paste said something of well-formed text"
    [ "$text" = "$(hex "$want")" ] || fail "$case: the document holds $text, not $(hex "$want") ($want)"
    [ "$focus" = 1 ] || fail "$case: the editor lost the focus"
  }
  offers() {
    wait_deadline
    timeout $((until > SECONDS ? until - SECONDS : 1)) xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "$1"
  }
  # HTML (text/html) is told alike; a control character in it, written as a
  # reference or as itself, is a "?" as in text, the letters around it kept.
  # Each case's kind differs from the one before, so that the new owner's
  # offer is the one waited for.
  odd_paste invalid_utf8 UTF8_STRING 'bad \xC3( \xE0\xA4 \xFF end' 'bad ?( ? ? end' said
  odd_paste html_invalid text/html '<p>bad \xC3( \xE0\xA4 \xFF end</p>' 'bad ?( ? ? end' said
  odd_paste cut_in_character UTF8_STRING 'ab \xE0\xA4' 'ab ?' said
  odd_paste html_zero text/html '<b>one</b>\0<i>two</i> three' 'one?two three' said
  odd_paste plain_only text/plain 'plain text, only' 'plain text, only' no
  odd_paste html_controls text/html '<p>a&#31;bc d\x1Fef</p>' 'a?bc d?ef' no
  odd_paste zero_inside UTF8_STRING 'one\0two' 'one?two' said
  # Joiners outside an Indian word join nothing (in an emoji sequence, after
  # a Latin letter, repeated) and the zero-width characters show nothing: in
  # text and in HTML they go in as nothing, never a letter.
  odd_paste html_joiners text/html '<p>I am \xF0\x9F\x91\xA9&zwj;\xF0\x9F\x92\xBB today, ab&zwj;&zwj;&zwnj;c \xC3\xA8&zwnj;x&ZeroWidthSpace;y&NoBreak;z</p>' $'I am ?? today, abc \xE8xyz' no
  odd_paste text_joiners UTF8_STRING 'I am \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB today, ab\xE2\x80\x8D\xE2\x80\x8Cc \xC3\xA8\xE2\x80\x8Dx\xE2\x80\x8By\xE2\x81\xA0z' $'I am ?? today, abc \xE8xyz' no
  # A phone number copied from a chat: the direction embedding around it and
  # the emoji's variation selector show nothing and go in as nothing, the
  # heart (no character of the document) as one "?", in text and in HTML. The
  # document's ISCII: the words मेरा नंबर, है and ठीक by the ISCII table.
  local phone='\xE0\xA4\xAE\xE0\xA5\x87\xE0\xA4\xB0\xE0\xA4\xBE \xE0\xA4\xA8\xE0\xA4\x82\xE0\xA4\xAC\xE0\xA4\xB0 \xE2\x80\xAA+91 98765 43210\xE2\x80\xAC \xE0\xA4\xB9\xE0\xA5\x88 \xE2\x9D\xA4\xEF\xB8\x8F \xE0\xA4\xA0\xE0\xA5\x80\xE0\xA4\x95'
  local shown=$'\xCC\xE1\xCF\xDA \xC6\xA2\xCA\xCF +91 98765 43210 \xD8\xE2 ? \xBE\xDC\xB3'
  odd_paste text_phone UTF8_STRING "$phone" "$shown" no
  shot text_phone
  odd_paste html_phone text/html "<p>$phone</p>" "$shown" no
  shot html_phone

  # Text copied out has LF line ends in every text kind.
  case=copy_lines
  fresh english
  xdotool type --delay 40 "one"
  xdotool key Return
  xdotool type --delay 40 "two"
  xdotool key ctrl+a ctrl+c
  settle
  for kind in UTF8_STRING STRING text/plain\;charset=utf-8; do
    got=$(wait_deadline; timeout $((until - SECONDS)) xclip -o -selection clipboard -t "$kind" | od -An -c | tr -s ' \n' ' ')
    [ "$got" = " o n e \\n t w o " ] || fail "$case: $kind holds$got"
  done
  # The editor's host closed from its title bar, as a window manager closes it.
  close_demo demo
}

# The control's property page in the platform's property frame: Multiline
# cleared and the horizontal bar ticked with the mouse, a word typed into the
# page's own editor; Apply writes them to the control, Cancel then changes
# nothing more.
subject_page() {
  start_demo "$demo" page "$tmp/shot.png"
  # control: the edited control's state.
  control() {
    ask SingleLine
    text=$(last text)
    single=$(last SingleLine)
    bars=$(last ScrollBars)
  }
  click $(centre multiline)
  click $(centre horizontal)
  click $(centre preview)
  # The page's editor types Hindi on the phonetic keys: k a is ka.
  xdotool type --delay 40 "ka"
  control  # the defaults: one line off, the vertical bar only
  [ "$single $bars $text" = "0 2 " ] || fail "the control changed before Apply: $single $bars \"$text\""
  shot page
  click $(centre apply)
  control
  [ "$single" = 1 ] || fail "SingleLine after Apply: $single"
  [ "$bars" = 3 ] || fail "ScrollBars after Apply: $bars"
  [ "${text: -2}" = "B3" ] || fail "the page's text after Apply: $text"
  click $(centre cancel)
  demo_ended "page demo"
  [ "$(last SingleLine) $(last ScrollBars)" = "1 3" ] || fail "SingleLine and ScrollBars after Cancel"
}

subjects
[ "$failures" -eq 0 ] && echo "the editor and its property page were worked in the window"
