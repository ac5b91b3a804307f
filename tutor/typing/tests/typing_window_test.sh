#!/usr/bin/env bash
# The typing screen in the staged vorpel's real window on a virtual display
# (Xvfb), typed as a learner types through the X server: Inscript exercise 1.2
# with one slip corrected with Backspace (a wrong letter at the start of a
# word, Backspace, the right letter), the rest at full speed. The report
# counts that one error and no other. Then exercise 1.5 typed right with the
# whole of its keys in one burst, as fast as the X server takes them: what a
# key counts never depends on how soon it follows the last, so the report
# counts no error. Skipped (status 77) without Xvfb or xdotool. Screenshots go
# to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
data=$3
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"

signed_in
xdotool key ctrl+l
wait_for "form frmLesson" || exit 1
xdotool key Down Return
wait_for "form frmTyping" || exit 1
# The unit due is marked whole: CA with the I sign, then TRA with it.
shot typing-due
keys=$(tr -d '\r\n' <"$data/Txt-keys/Ta/T0102.txt")
# The third word's first key: a wrong letter for it, Backspace, the letter.
first=$(awk '{print $1 " " $2 " "}' <<<"$keys")
at=${#first}
right=${keys:at:1}
wrong=k
[ "$right" = k ] && wrong=l
xdotool type --delay 0 "${keys:0:at}"
xdotool type --delay 0 "$wrong"
xdotool key BackSpace
xdotool type --delay 0 "${keys:at}"
shot typing-typed
xdotool key space
wait_for "form FrmMsgBox" || exit 1
xdotool key Return
wait_for "form frmReport" || exit 1
shot typing-report
grep -q "^typing .* errors=1 .*accuracy=99" "$tmp/out" || fail "report: $(grep "^typing" "$tmp/out")"
xdotool key Return
wait_for "form frmLesson" 2 || exit 1

# Exercise 1.5, the fifth entry of the menu, typed right in one burst: every
# key of the lesson in a single request to the X server, without a pause.
xdotool key Home Down Down Down Down Return
wait_for "form frmTyping" 2 || exit 1
settle
keys=$(tr -d '\r\n' <"$data/Txt-keys/Ta/T0105.txt")
xdotool type --delay 0 "$keys"
shot typing-burst
xdotool key space
wait_for "form FrmMsgBox" 2 || exit 1
xdotool key Return
wait_for "form frmReport" 2 || exit 1
shot typing-burst-report
report=$(grep "^typing" "$tmp/out" | tail -n 1)
grep -q " errors=0 .*accuracy=100" <<<"$report" || fail "burst report: $report"
grep -q " red=0 " <<<"$report" || fail "burst: red letters in the box: $report"
xdotool key Return
wait_for "form frmLesson" 3
end_vorpel

[ "$failures" -eq 0 ] && echo "typing window session passed"
exit $((failures > 0))
