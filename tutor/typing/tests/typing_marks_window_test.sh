#!/usr/bin/env bash
# Marks of slips in the staged vorpel's real window on a virtual display
# (Xvfb), typed through the X server on Inscript exercise 1.2: its first word
# of KA and the E sign whose next word but one has three keys or more, with a
# wrong key taken back where the E sign was due, the word after it with three
# wrong keys taken back at one place, and the next with its last two keys
# left out. Each is counted as typed (1, 3
# and 2 errors: the report counts 6) and each shows where it was made: the
# line under KA where the sign is drawn over it, three dashes under one
# place, and the wedge where the two keys were left out as soon as the blank
# after them is typed. Screenshots go to $SHOTS when it is set.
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
settle
notices=$(grep -c "form FrmMsgBox" "$tmp/out")
keys=$(tr -d '\r\n' <"$data/Txt-keys/Ta/T0102.txt")
read -r -a words <<<"$keys"
n=-1
for ((i = 0; i + 3 < ${#words[@]}; i++)); do
  if [ "${words[i]}" = ks ] && [ "${#words[i + 2]}" -ge 3 ]; then
    n=$i
    break
  fi
done
[ "$n" -ge 0 ] || { fail "no word of KA and the E sign with a word of three keys next but one"; exit 1; }
typed=$(printf '%s ' "${words[@]:0:n}")
xdotool type --delay 30 "$typed"
# KA, a wrong key taken back, the E sign.
xdotool type --delay 30 "k"
xdotool type --delay 30 "x"
xdotool key BackSpace
xdotool type --delay 30 "s "
# The next: its first key, three wrong keys taken back, the rest.
w=${words[n + 1]}
xdotool type --delay 30 "${w:0:1}"
xdotool type --delay 30 "qQz"
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 30 "${w:1} "
# The next without its last two keys, and the blank after it.
w=${words[n + 2]}
xdotool type --delay 30 "${w:0:${#w}-2} "
settle
shot marks-counted
rest=$(printf '%s ' "${words[@]:n+3}")
rest=${rest% }
xdotool type --delay 30 "${rest:0:${#rest}-1}"
settle
[ "$(grep -c "form FrmMsgBox" "$tmp/out")" -eq "$notices" ] || fail "the run ended before the text's last key"
xdotool type --delay 30 "${rest: -1}"
settle
shot marks-typed
to_report $((notices + 1)) marks-report 1
grep -q " errors=6 " <<<"$report" || fail "report: $report"
marked=$(sed -n 's/.* marked=\([0-9]*\) .*/\1/p' <<<"$report")
[ "${marked:-0}" -ge 3 ] || fail "marks in the box: $report"
xdotool key Return
wait_for "form frmLesson" 2 || exit 1
end_vorpel
