#!/usr/bin/env bash
# A Sorvent2 editor in the real window on a virtual display (Xvfb), worked
# through the X server as a user works it: Hindi typed on the Inscript keys,
# the scroll bar clicked, a selection dragged with the mouse, text copied to
# and pasted from the desktop's clipboard; then the control's property page
# in the property frame. Skipped (status 77) without Xvfb or xdotool.
# Arguments: the demo, the PNG reader, the staged tree. Screenshots go to
# $SHOTS when it is set.
set -u
demo=$1
# The window tests' PNG reader.
probe=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$(dirname "$0")/../../../tests/support/staged_demo.sh"

copy_root "$3"
start_demo "$demo" "$tmp/shot.png"
read -r ex ey ew eh < <(rect_of editor)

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
# state: the editor's text, selection and bar position.
state() {
  ask scroll
  text=$(last text)
  sel=$(last sel)
  scroll=$(last scroll)
  caret=$(last caret)
}
# black SHOT X Y W H: pixels of a screenshot that are black.
black() { "$python" "$probe" "$shots/$1.png" count 000000 "$2" "$3" "$4" "$5"; }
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
settle
shot context_menu
# The menu's rows lie right of and below the mouse; the accelerator column
# ("Ctrl+X") ends near the menu's right edge, the labels start at its left.
menu_dark=$(black context_menu $((ex + 60)) $((ey + 60)) 200 140)
[ "$menu_dark" -gt 50 ] || fail "no context menu drawn ($menu_dark dark pixels)"
xdotool key Escape
settle

# The desktop's clipboard: the selected word copied is there for other
# programs as text, and text another program copies pastes in.
if command -v xclip >/dev/null && "$python" -c 'import tkinter' 2>/dev/null; then
  xdotool key ctrl+c
  settle
  wait_deadline
  copied=$(timeout $((until > SECONDS ? until - SECONDS : 1)) xclip -o -selection clipboard)
  [ "$copied" = "करत" ] || fail "the desktop's clipboard holds \"$copied\""
  # Another program (Tk) copies text and says so once it owns the clipboard;
  # it serves it until the paste is done (or the deadline passes).
  "$python" -c "
import os, sys, tkinter
root = tkinter.Tk()
root.withdraw()
root.clipboard_clear()
root.clipboard_append('घर')
root.update()
root.winfo_pointerxy()  # a round trip: the server has taken the ownership
print('owner', flush=True)
def done(left):
    if left <= 0 or os.path.exists(sys.argv[1]): root.destroy()
    else: root.after(100, done, left - 1)
done(10 * $patience)
root.mainloop()" "$tmp/pasted" >"$tmp/tk" &
  tk=$!
  wait_until "Tk owning the clipboard" grep -q '^owner$' "$tmp/tk"
  xdotool key ctrl+End ctrl+v
  state
  : >"$tmp/pasted"
  wait "$tk"
  [ "${text: -4}" = "B6CF" ] || fail "the desktop's text did not paste in: ...${text: -12}"
fi

end_demo demo

# The control's property page in the platform's property frame: Multiline
# cleared and the horizontal bar ticked with the mouse, a word typed into the
# page's own editor; Apply writes them to the control, Cancel then changes
# nothing more.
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
[ "$failures" -eq 0 ] && echo "the editor and its property page were worked in the window"
