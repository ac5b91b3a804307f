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
# comes only after the text's last key. Skipped (status 77) without Xvfb or
# xdotool. Screenshots go to $SHOTS when it is set.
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
settle
# One key is left: the run must not have ended.
[ "$(grep -c "form FrmMsgBox" "$tmp/out")" -eq "$notices" ] || fail "the run ended before the text's last key"
xdotool type --delay 30 "${keys: -1}"
settle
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
end_vorpel

[ "$failures" -eq 0 ] && echo "typing slips window session passed"
exit $((failures > 0))
