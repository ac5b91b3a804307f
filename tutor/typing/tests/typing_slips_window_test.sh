#!/usr/bin/env bash
# Three slips in the staged vorpel's real window on a virtual display (Xvfb),
# typed through the X server: Inscript exercise 1.2 with a wrong letter at the
# start of the third word corrected with Backspace, a blank too many before
# the fifth word, and the last key left out of the first word from the
# seventh on that ends in a letter of its own (a consonant's key, not after
# the virama: what is left is a whole word's start). Each slip is one
# error and moves nothing: the report counts 3 errors, the blank too many is
# the only red in the box (on a red ground), the letter left out and the slip
# taken back are marked where they were made, and the completion notice
# comes only after the text's last key. Then the marks of slips on the same
# exercise typed again (below). Skipped (status 77) without Xvfb or xdotool.
# Screenshots go to $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
data=$3
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"
# The text's last key, typed once the keys before it are handled and the run
# has not ended before it.
type_last_key() {
  settle
  [ "$(grep -c "form FrmMsgBox" "$tmp/out")" -eq "$notices" ] || fail "the run ended before the text's last key"
  xdotool type --delay 30 "$1"
}

signed_in
xdotool key ctrl+l
wait_for "form frmLesson" || exit 1
xdotool key Down Return
wait_for "form frmTyping" || exit 1
settle
notices=$(grep -c "form FrmMsgBox" "$tmp/out")
keys=$(tr -d '\r\n' <"$data/Txt-keys/Ta/T0102.txt")
# The third word's first key, where the fifth word begins, and the last key
# of the word left out. The lesson's consonants are KA, TA, RA and CA (k, l,
# j, ;); d is the virama.
third=$(awk '{print $1 " " $2 " "}' <<<"$keys")
fifth=$(awk '{print $1 " " $2 " " $3 " " $4 " "}' <<<"$keys")
read -r -a words <<<"$keys"
upto=""
leftout=-1
for ((i = 0; i < ${#words[@]}; i++)); do
  upto+=${words[i]}
  w=${words[i]}
  if [ "$i" -ge 6 ] && [ "${#w}" -ge 2 ] && [[ ${w: -1} == [klj\;] ]] && [ "${w: -2:1}" != d ]; then
    leftout=$((${#upto} - 1))
    break
  fi
  upto+=" "
done
[ "$leftout" -ge 0 ] || { fail "no word from the seventh on ends in a letter of its own"; exit 1; }
at=${#third}
blank=${#fifth}
wrong=k
[ "${keys:at:1}" = k ] && wrong=l
xdotool type --delay 30 "${keys:0:at}"
xdotool type --delay 30 "$wrong"
xdotool key BackSpace
xdotool type --delay 30 "${keys:at:blank-at}"
xdotool key space
xdotool type --delay 30 "${keys:blank:leftout-blank}"
xdotool type --delay 30 "${keys:leftout+1:${#keys}-leftout-2}"
# One key is left: the run must not have ended.
type_last_key "${keys: -1}"
shot slips-typed
to_report $((notices + 1)) slips-report 1
grep -q " errors=3 " <<<"$report" || fail "report: $report"
# The box as the report opened over it: the blank too many is its only red,
# and three places are marked: the blank's ground, the wedge where the letter
# was left out, the line under the slip taken back.
grep -q " red=1 " <<<"$report" || fail "red in the box: $report"
marked=$(sed -n 's/.* marked=\([0-9]*\) .*/\1/p' <<<"$report")
[ "${marked:-0}" -ge 3 ] || fail "marks in the box: $report"
xdotool key Return
wait_for "form frmLesson" 2 || exit 1

# Then, in the same session, marks of slips on exercise 1.2 typed again (Home,
# Down and Enter on the lesson menu): its first word of KA and the E sign
# whose next word but one has three keys or more and no virama among its last
# three (two keys left out around a virama can read as one key: the letter
# alone for TRA's key), with a wrong key taken back
# where the E sign was due, the word after it with three wrong keys taken
# back at one place, and the next with its last two keys left out. Each is
# counted as typed (1, 3 and 2 errors: the report counts 6) and each shows
# where it was made: the line under KA where the sign is drawn over it, three
# dashes under one place, and the wedge where the two keys were left out as
# soon as the blank after them is typed.
xdotool key Home Down Return
wait_for "form frmTyping" 2 || exit 1
settle
notices=$(grep -c "form FrmMsgBox" "$tmp/out")
keys=$(tr -d '\r\n' <"$data/Txt-keys/Ta/T0102.txt")
read -r -a words <<<"$keys"
n=-1
for ((i = 0; i + 3 < ${#words[@]}; i++)); do
  w=${words[i + 2]}
  if [ "${words[i]}" = ks ] && [ "${#w}" -ge 3 ] && [[ ${w: -3} != *d* ]]; then
    n=$i
    break
  fi
done
[ "$n" -ge 0 ] || { fail "no word of KA and the E sign with a word of three keys, no virama among the last three, next but one"; exit 1; }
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
# (Taken once the keys before it are handled.)
shot marks-counted
rest=$(printf '%s ' "${words[@]:n+3}")
rest=${rest% }
xdotool type --delay 30 "${rest:0:${#rest}-1}"
type_last_key "${rest: -1}"
shot marks-typed
to_report $((notices + 1)) marks-report 2
grep -q " errors=6 " <<<"$report" || fail "report: $report"
marked=$(sed -n 's/.* marked=\([0-9]*\) .*/\1/p' <<<"$report")
[ "${marked:-0}" -ge 3 ] || fail "marks in the box: $report"
xdotool key Return
wait_for "form frmLesson" 3 || exit 1
end_vorpel

[ "$failures" -eq 0 ] && echo "typing slips and marks window session passed"
exit $((failures > 0))
