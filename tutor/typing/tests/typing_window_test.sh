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
xdotool type --delay 30 "${keys:0:at}"
xdotool type --delay 0 "$wrong"
xdotool key BackSpace
xdotool type --delay 0 "${keys:at}"
shot typing-typed
to_report 1 typing-report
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
to_report 2 typing-burst-report
grep -q " errors=0 .*accuracy=100" <<<"$report" || fail "burst report: $report"
grep -q " red=0 " <<<"$report" || fail "burst: red letters in the box: $report"
xdotool key Return
wait_for "form frmLesson" 3

# The Inscript special-character menu (Ctrl+D Ctrl+S), entry 1.4: the word
# drill of "? /", whose words end in the signs, typed with the keys its key
# practice asks for them (? and M); a slip where a sign is due (a letter for
# it), Backspace, the sign's key. The report counts that one error.
xdotool key Escape
wait_for "form frmTutor" 3 || exit 1
xdotool key ctrl+d ctrl+s
wait_for "form frmSplChar" || exit 1
xdotool key Down Down Down Return
wait_for "form frmTyping" 3 || exit 1
shot typing-special-signs
keys=$(tr -d '\r\n' <"$data/Txt-keys/Sp/ST0104.txt")
# Where the key of the first "?" of the text is: the text and its keys go
# word by word (the text in its 8-bit display code).
at=$("$python" -c '
import sys
text, keys = (open(f, "rb").read().replace(b"\r\n", b"").split(b" ") for f in sys.argv[1:])
at = 0
for word, key in zip(text, keys):
    if word.endswith(b"?"):
        print(at + len(key) - 1)
        break
    at += len(key) + 1
' "$data/Txt/Sp/ST0104.txt" "$data/Txt-keys/Sp/ST0104.txt")
[ -n "$at" ] && [ "${keys:at:1}" = "?" ] || fail "ST0104: no key of \"?\" found (at \"$at\")"
xdotool type --delay 30 "${keys:0:at}"
xdotool type --delay 30 k
xdotool key BackSpace
xdotool type --delay 30 "${keys:at:40}"
shot typing-special-typed
xdotool type --delay 30 "${keys:at+40}"
to_report 3 typing-special-report
grep -q " errors=1 " <<<"$report" || fail "special signs report: $report"
xdotool key Return
wait_for "form frmSplChar" 2 || exit 1
end_vorpel

[ "$failures" -eq 0 ] && echo "typing window session passed"
exit $((failures > 0))
