#!/usr/bin/env bash
# Rovamel's download with its status window in the real window on a virtual
# display (Xvfb), worked through the X server as a user works it: Cancel is
# clicked while the progress runs, and the interrupted-download dialog is
# answered "Download manually" by its mnemonic. The run then ends as
# cancelled. Skipped (status 77) without Xvfb or xdotool.
set -u
demo=$1
shots=${2:-}
. "$(dirname "$0")/../../platform/tests/wnd/xvfb_session.sh"
mkdir -p "$tmp/root/windows"
export TARVO_ROOT="$tmp/root"

ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp" >"$tmp/out" 2>"$tmp/err" &
pid=$!
# The server asks for credentials: typed into the dialog, the password unseen.
wait_for '^question Enter Network Password' || exit 1
focus_window
xdotool type --delay 50 admin
xdotool key Tab
xdotool type --delay 50 pw
wait_for '^filled'
xdotool key Return
wait_for '^ready' || exit 1
focus_window
click $(centre cancel)
wait_for '^question Suite' || exit 1
xdotool key alt+d
reap "the demo ending after the answer"
[ "$status" -eq 0 ] || fail "the demo ended with status $status: $(cat "$tmp/out" "$tmp/err")"
code=$(sed -n 's/^code=//p' "$tmp/out")
# Byte 3 of the result is 7F when the user cancelled.
[ "${code:0:2}" = "7F" ] || fail "the run did not end as cancelled: $code"
# Cancelled while the body still came: one attempt, not three.
grep -qx 'fetched=2' "$tmp/out" || fail "the cabinet was fetched again: $(grep fetched= "$tmp/out")"
if [ -n "$shots" ]; then
  cp "$tmp/rovamel_credentials.png" "$tmp/rovamel_progress.png" "$tmp/rovamel_question.png" "$shots/"
fi

# Cancel clicked once while the product information comes: the run ends as
# cancelled, with nothing asked after it (a question would hold the run).
: >"$tmp/out"  # emptied before the waits below read it
ASAN_OPTIONS=detect_leaks=0 "$demo" "$tmp" information >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_for '^ready' || exit 1
[ -n "$shots" ] && cp "$tmp/rovamel_progress.png" "$shots/rovamel_information.png"
focus_window
click $(centre cancel)
reap "the demo ending after one Cancel"
[ "$status" -eq 0 ] || fail "the demo ended with status $status: $(cat "$tmp/out" "$tmp/err")"
code=$(sed -n 's/^code=//p' "$tmp/out")
[ "$code" = "7FFFFF7F" ] || fail "the run did not end as cancelled: $code"
grep '^question' "$tmp/out" && fail "something was asked after the Cancel"
[ "$failures" -eq 0 ] && echo "the download and the information fetch were cancelled in the window"
