#!/usr/bin/env bash
# A form with the three language controls in Hindi, hosted by the platform's
# container in the real window on a virtual display (Xvfb), worked through
# the X server as a user works it: the check box clicked through its three
# states, an item of the sorted list clicked, the button clicked; the
# captions and items drawn in the display font are found in a screenshot.
# Skipped (status 77) without Xvfb or xdotool. The screenshot is kept where
# the last argument says.
set -u
demo=$1
server=$2
probe=$3
stage=$4
keep=${5:-}
source "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
source "$(dirname "$0")/../../../tests/support/staged_demo.sh"

# The installation ini pair of the staged root names the staged suite.
copy_root "$stage"
start_demo "$demo" "$tmp/shot.png" "$server"
read -r cx cy cw ch < <(rect_of check)
itemheight=$(awk '$1 == "itemheight" { print $2 }' "$tmp/out")
# state: the controls' state line, printed on SIGUSR2, in $now.
states=0
state() {
  states=$((states + 1))
  kill -USR2 "$pid"
  wait_for "^state $states\$"
  now=$(grep '^check=' "$tmp/out" | tail -n 1)
}
# Clicks apart in time, so that no two make a double click: the pause is
# part of the input (a user's clicks), not a wait for the program.
press() {
  click "$1" "$2"
  sleep 0.5
}

# The check box: three clicks go through its three states, and each OnClick
# sees the state from before its click.
for i in 0 1 2; do press $((cx + 6 + 4 * i)) $((cy + ch / 2)); done
state
[ "$now" = "check=0 seen=012 clicks=0 selected=-1" ] || fail "after three clicks on the check box: $now"
press $((cx + 6)) $((cy + ch / 2))
# The list sorts by the ISCII text: kamal, ghar, namak, man; the second item
# clicked.
press $(($(rect list 3) + 10)) $(($(rect list 4) + 2 + itemheight + itemheight / 2))
press $(centre button)
state
[ "$now" = "check=1 seen=0120 clicks=1 selected=1" ] || fail "after the list and the button: $now"

screenshot "$keep"
# Glyphs drawn: dark pixels right of the check box's square, across the
# button's face and in the list's first rows.
dark() { "$python" -S "$probe" "$tmp/shot.png" dark "$@"; }
[ "$(dark $((cx + 20)) "$cy" $((cw - 20)) "$ch")" -gt 20 ] || fail "no caption beside the check box"
[ "$(dark $(($(rect button 3) + 4)) $(($(rect button 4) + 4)) $(($(rect button 5) - 8)) $(($(rect button 6) - 8)))" \
  -gt 20 ] || fail "no caption on the button"
[ "$(dark $(($(rect list 3) + 4)) $(($(rect list 4) + 2)) $(($(rect list 5) - 30)) $((4 * itemheight)))" -gt 60 ] ||
  fail "no items in the list"

end_demo form
[ "$failures" -eq 0 ] && echo "the three controls were worked in the window"
