#!/usr/bin/env bash
# The platform's own dialog in the real window on a virtual display (Xvfb),
# worked through the X server as a user works it: xdotool's clicks and keys
# reach the dialog's controls. Skipped (status 77) without Xvfb or xdotool.
set -u
demo=$1
shots=${2:-}
. "$(dirname "$0")/xvfb_session.sh"

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp/shot.png" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_for '^ready' || exit 1
focus_window

# The name by mouse and keys, with a correction.
click $(centre edit)
xdotool type --delay 50 "Kabiz"
xdotool key BackSpace
xdotool type --delay 50 "r"
# The second river by a click on its row (rows of the font's height, from the top).
list_x=$(($(rect list 3) + 20))
list_y=$(($(rect list 4) + 2))
click "$list_x" $((list_y + 18))
# The combo dropped by a click, its third language clicked in the list below it.
click $(centre combo)
combo_x=$(($(rect combo 3) + 20))
combo_bottom=$(($(rect combo 4) + $(rect combo 6)))
click "$combo_x" $((combo_bottom + 2 * 13 + 6))
# The check box by its mnemonic, then a screenshot of the filled dialog.
xdotool key alt+f
screenshot "$shots"
click $(centre ok)
reap "the dialog ending on OK"
[ "$status" -eq 0 ] || fail "the dialog did not end with OK (status $status): $(cat "$tmp/out" "$tmp/err")"
grep -qx 'name=Kabir' "$tmp/out" || fail "the name: $(grep name= "$tmp/out")"
grep -qx 'river=Kaveri' "$tmp/out" || fail "the river: $(grep river= "$tmp/out")"
grep -qx 'language=Marathi' "$tmp/out" || fail "the language: $(grep language= "$tmp/out")"
grep -qx 'checked=1' "$tmp/out" || fail "the check box: $(grep checked= "$tmp/out")"
[ "$failures" -eq 0 ] && echo "the dialog was worked in the window"
