#!/usr/bin/env bash
# The English course's key practice in the staged vorpel's real window on a
# virtual display (Xvfb), worked as a learner works it: lesson 1.1 from the
# menu, its two drills typed to their ends, and its typing part with a wrong
# capital. Skipped (status 77) without Xvfb or xdotool. Screenshots go to
# $SHOTS when it is set.
set -u
stage=$1
vorpel_tests=$2
. "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
. "$vorpel_tests/tree.sh"
# Sets of four keys, each closed with the space bar: all of them typed in
# one request to the X server, a key every 30 ms.
sets() {
  local keys
  printf -v keys '%s ' "$@"
  xdotool type --delay 30 "$keys"
}

signed_in

# The English course (Ctrl+E), its lesson menu (Ctrl+L), entry 1.1 and Next:
# the key panels of drill 0101 with the opening set a s d f.
xdotool key ctrl+e ctrl+l
wait_for "form frmLesson" || exit 1
click 192 173
click 606 440
wait_for "form frmKeyPrac" || exit 1
shot english-panels
# The opening set and "a s" of step 0, then x, a wrong key: d is next, with
# the left middle finger, and x shows as typed.
sets asdf
xdotool type --delay 150 "asx"
shot english-drill
# On the 640 x 480 screen the x key lies at 155,307 and the right Shift at 532,305.
[ "$(probe "$shots/english-drill.png" red 155 307 38 30)" -gt 50 ] || fail "drill: x is not shown as typed"
xdotool type --delay 30 "df"
xdotool key space
# Steps 1 to 19 of drill 0101, then the notice; drill 0101a follows on the
# same screen: its steps 0 to 19 and its notice.
sets "jkl;" "jkl;" "asdf" "jkl;" "asdf" "jkl;" "jkl;" "asdf" "jkl;" "asdf" "jkl;" "jkl;" "asdf" "jkl;" "asdf" \
  "jkl;" "jkl;" "asdf" "jkl;"
wait_for "form FrmMsgBox" || exit 1
shot english-drill-done
xdotool key Return
sets sdfd sdsd sasa fdfj kjkj klkl falk falk sada sada falk falk asal asal alas alas alas jaff kala aska
wait_for "form FrmMsgBox" 2 || exit 1
xdotool key Return
# The typing drill 0101b on the screen shown afresh. Its first character is
# a letter of the home keys; its capital typed for it leaves the letter's key
# lit as the next key and shows the Shift of the other hand as typed (the
# right Shift for a left-hand letter, the left one for a right-hand letter).
wait_for "form frmKeyPrac" 2 || exit 1
text=$(tr -d '\r\n' <"$tmp/t/vorpel/Txt/En/E0101.txt")
left_shift="26 305 82 32" right_shift="532 305 82 32"
case "${text:0:1}" in
  [asdf]) typed_shift=$right_shift other_shift=$left_shift shift_name=right other_name=left ;;
  [jkl]) typed_shift=$left_shift other_shift=$right_shift shift_name=left other_name=right ;;
  *) fail "sequence: the text starts with \"${text:0:1}\"" typed_shift=$right_shift other_shift=$left_shift ;;
esac
xdotool type --delay 150 "$(printf '%s' "${text:0:1}" | tr a-z A-Z)"
shot english-sequence-hint
# shellcheck disable=SC2086
[ "$(probe "$shots/english-sequence-hint.png" red $typed_shift)" -gt 50 ] || fail "sequence: the ${shift_name:-} Shift is not shown as typed"
# shellcheck disable=SC2086
[ "$(probe "$shots/english-sequence-hint.png" red $other_shift)" -eq 0 ] || fail "sequence: the ${other_name:-} Shift is shown as typed"
xdotool type --delay 150 "${text:0:6}"
shot english-sequence
# shellcheck disable=SC2086
[ "$(probe "$shots/english-sequence.png" red $typed_shift)" -eq 0 ] || fail "sequence: the ${shift_name:-} Shift stays typed after the right keys"
xdotool type --delay 40 "${text:6}"
wait_for "form FrmMsgBox" 3 || exit 1
xdotool key Return
wait_for "form frmLesson" 2 || exit 1
shot english-menu
file=$(ls -d "$tmp/t/vorpel/User/Hindi/"* | head -n 1)
line=$(sed -n 8p "$file" | tr -d '\r')
[ "${line:0:3}" = 111 ] && [ "${line:100}" = 3 ] || fail "progress line 8 is \"$line\""
xdotool key Escape
wait_for "form frmTutor" 3

end_vorpel

[ "$failures" -eq 0 ] && echo "English key practice window session passed"
exit $((failures > 0))
