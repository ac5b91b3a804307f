#!/usr/bin/env bash
# Runs the staged vorpel from a copy of its tree (its own machine root, the
# staged suite) with input scripts, and checks the trace it writes, its exit
# status and the files it leaves.
set -u
stage=$1
scripts=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

. "$(dirname "$0")/tree.sh"
fresh() { fresh_tree "$tmp/t" "$stage"; }

# run SCRIPT EXPECTED-STATUS: runs vorpel, output in $tmp/out.
run() {
  TARVO_ROOT="$tmp/t/root" VORPEL_RECORD_OPEN=1 "$tmp/t/vorpel/vorpel" --script "$scripts/$1" \
    >"$tmp/out" 2>"$tmp/err"
  local status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2 ($(cat "$tmp/err"))"
}

# expect SCRIPT LINE-NUMBER TEXT: line N of the trace contains TEXT.
expect() {
  local line
  line=$(sed -n "$2p" "$tmp/out")
  case "$line" in
    *"$3"*) ;;
    *) fail "$1: trace line $2 is \"$line\", expected \"$3\"" ;;
  esac
}

fresh
run session.txt 0
t=$tmp/t
expect session 1 "form frmTutor"
expect session 2 "state panel=1 option=Hindi menu=none exit=1 marks=10/00 special=2 layout=0 hindi=1 menutype=0"
expect session 2 "fonts=ZR3.ttf,ZR34.ttf,ZR39.ttf,ZR23.ttf"
expect session 3 "form frmInfo"
expect session 4 "form frmTutor"
expect session 5 "state panel=0 option=English menu=lbrMenuEng exit=1 marks=10/00 special=2 layout=2 hindi=0"
expect session 5 "user=Student"
expect session 6 "form frmInfo"
expect session 7 "form frmLesson"
expect session 8 "form frmLayout"
expect session 9 "form frmLesson"
expect session 10 "form frmTutor"
expect session 11 "state panel=0 option=English menu=lbrMenuEng exit=1 marks=10/10 special=2 layout=0 hindi=0"
expect session 12 "open $t/vorpel/Help_English.rtf"
expect session 13 "form FrmMsgBox"
expect session 14 "notice Wish to exit from the Session?"
expect session 15 "form frmTutor"
expect session 16 "state panel=1 option=Hindi menu=none exit=1 marks=10/00 special=2 layout=0 hindi=1"
expect session 17 "end"
grep -q "^Name=Student" "$t/vorpel/User/English/Student" 2>/dev/null || fail "session: no user file for Student"

fresh
mkdir -p "$tmp/t/root/registry"
printf '[SOFTWARE\\ZTOPW1.0\\Menu]\n"Type"=sz:1\n' >"$tmp/t/root/registry/HKEY_LOCAL_MACHINE.reg"
run exit_english_box.txt 0
expect exit_english_box 2 "menutype=1"
expect exit_english_box 3 "form FrmMsgBox: Wish to exit from Typing Tutor?"
expect exit_english_box 4 "notice Wish to exit from Typing Tutor?"
expect exit_english_box 5 "form frmTutor"
expect exit_english_box 6 "form FrmMsgBox: Wish to exit from Typing Tutor?"
expect exit_english_box 7 "notice Wish to exit from Typing Tutor?"
expect exit_english_box 8 "end"

fresh
run alt_f4.txt 0
expect alt_f4 2 "end"

fresh
run unfinished.txt 1
grep -q "script ended while frmTutor waits" "$tmp/err" || fail "unfinished: $(cat "$tmp/err")"

# The five lesson menus from the main menu, an exercise started in each.
fresh
run lesson_menus.txt 0
t=$tmp/t
n=0
for line in "form frmLesson" "menu frmLesson layout=0 lesson=1 selected=0" "form frmTyping" "form frmLesson" \
  "form frmTutor" "form frmLesson" "menu frmLesson layout=1 lesson=1" "form frmKeyPrac" "form frmLesson" \
  "form frmTutor" "form frmInfo" "form frmLesson" "menu frmLesson layout=2 lesson=1" "form frmGame" \
  "form frmLesson" "form frmTutor" "form frmSplChar" "menu frmSplChar layout=0 lesson=1" "form frmTyping" \
  "form frmSplChar" "form frmTutor" "form frmNumPad" "menu frmNumPad layout=0 lesson=1" "form frmKeyPrac" \
  "form frmNumPad" "form frmTutor" "state panel=0 option=Hindi menu=lbrMenu"; do
  expect lesson_menus $((n + 5)) "$line"
  n=$((n + 1))
done
# Progress in the user's file, as the exercise screens mark it, is ticked
# when the program is started again: Inscript slots 8 to 10 done, 10 marked
# last, so lesson 2 opens with its exercises 2.1 and 2.2 ticked.
user=$(ls "$t/vorpel/User/Hindi" | head -n 1)
flags=$(printf '0%.0s' $(seq 7))111$(printf '0%.0s' $(seq 90))
{
  printf '%s10\r\n' "$flags"
  for _ in 5 6 7 8 9 10; do printf '%s\r\n' "$(printf '0%.0s' $(seq 100))"; done
} >>"$t/vorpel/User/Hindi/$user"
run lesson_ticks.txt 0
expect lesson_ticks 3 "menu frmLesson layout=0 lesson=2 selected=3 ticked=0110000"

# A lesson's first unit typed right, its clock, Back; a one-minute test to its
# end, the report and the test options again. The test text is the fresh
# tree's own.
fresh
rm "$tmp/t/vorpel/Txt"
cp -r "$stage/vorpel/Txt" "$tmp/t/vorpel/Txt"
chmod -R u+w "$tmp/t/vorpel/Txt"
mkdir -p "$tmp/t/vorpel/Txt/En"
printf 'the sky is blue and the sun is bright\r\n' >"$tmp/t/vorpel/Txt/En/aeroplane.txt"
# The script types the keys of exercise 1.2's first word where it says
# "type FIRST-WORD".
first_keys=$(tr -d '\r' <"$scripts/../../../../data/tutor/Txt-keys/Ta/T0102.txt" | awk '{print $1; exit}')
KEYS=$first_keys awk '$0 == "type FIRST-WORD" { print "type " ENVIRON["KEYS"]; next } { print }' \
  "$scripts/typing_session.txt" >"$tmp/typing_session.txt"
scripts_dir=$scripts
scripts=$tmp
run typing_session.txt 0
scripts=$scripts_dir
# The first unit of exercise 1.2 is selected at its start; its first word
# typed right leaves no red and no error, and the unit after it selected. As
# the trace prints bytes: \xNN beyond ASCII and for the backslash.
printable() { perl -ne 'chomp; s/\r$//; s/([^\x20-\x5B\x5D-\x7E])/sprintf("\\x%02X", ord($1))/ge; print'; }
first_word=$(tr -d '\r' <"$stage/vorpel/Txt/Ta/T0102.txt" | awk '{print $1; exit}' | printable)
first_unit=$(sed -n 's/^typing unit=\(.*\) at=0 typed= red=0 .*/\1/p' "$tmp/out" | head -n 1)
[ -n "$first_unit" ] && [ "${first_word#"$first_unit"}" != "$first_word" ] ||
  fail "typing: the first unit is not selected ($first_unit of $first_word)"
units=".*"
[ "$first_unit" = "$first_word" ] && units=1
grep "^typing unit=.* at=[1-9][0-9]* typed=" "$tmp/out" | grep -F " typed=$first_word red=0 clock= " |
  grep -q " units=$units errors=0" ||
  fail "typing: the first word was not typed right: $(grep '^typing' "$tmp/out" | tr '\n' '|')"
grep -q "^typing unit=.* at=[1-9][0-9]* typed=.* clock=00:03" "$tmp/out" || fail "typing: the clock did not run"
grep -q "^typing closed" "$tmp/out" || fail "typing: Esc did not close the screen"
grep -q "form FrmMsgBox: Time expired" "$tmp/out" || fail "test: no time-out"
grep -q "^typing closed .*units=15 errors=0 words=4 speed=4 accuracy=100 grade=Beginner" "$tmp/out" ||
  fail "test: report $(grep '^typing closed' "$tmp/out" | tail -n 1)"
[ "$(grep -c "form frmTestOption" "$tmp/out")" -ge 2 ] || fail "test: the test options did not come back"

# Two Hindi learners whose names are one letter case apart in the Hindi
# font's code, गन and वन (ग and व are one ASCII letter in two cases), each
# typing the name on the Inscript keys (i v and b v). गन signs in first; its
# file, given Inscript slots 8 to 10 and then the earlier naming (the name's
# own bytes), keeps them: वन signs in as a new learner with nothing ticked and
# leaves गन's file as it was; गन then opens lesson 2 with 2.1 and 2.2 ticked,
# its file named the present way, beside वन's.
with_keys() { KEYS=$1 awk '$0 == "type NAME-KEYS" { print "type " ENVIRON["KEYS"]; next } { print }' "$scripts_dir/$2" \
  >"$tmp/$2"; }
fresh
t=$tmp/t
scripts_dir=$scripts
with_keys iv hindi_new_learner.txt
scripts=$tmp
run hindi_new_learner.txt 0
gan_file=$(ls "$t/vorpel/User/Hindi" | head -n 1)
gan=$(head -n 1 "$t/vorpel/User/Hindi/$gan_file" | tr -d '\r' | sed 's/^Name=//')
{
  printf '%s10\r\n' "$flags"
  for _ in 5 6 7 8 9 10; do printf '%s\r\n' "$(printf '0%.0s' $(seq 100))"; done
} >>"$t/vorpel/User/Hindi/$gan_file"
[ "$gan_file" = "$gan" ] || mv "$t/vorpel/User/Hindi/$gan_file" "$t/vorpel/User/Hindi/$gan"
cp "$t/vorpel/User/Hindi/$gan" "$tmp/gan-before"
with_keys bv hindi_new_learner.txt
run hindi_new_learner.txt 0
grep -q "^form frmInfo" "$tmp/out" || fail "hindi pair: the second learner was not welcomed as new"
grep -q "^menu frmLesson layout=0 lesson=1 .*ticked=0000000" "$tmp/out" ||
  fail "hindi pair: the second learner's menu: $(grep '^menu' "$tmp/out")"
cmp -s "$tmp/gan-before" "$t/vorpel/User/Hindi/$gan" || fail "hindi pair: the first learner's file was changed"
for f in "$t/vorpel/User/Hindi/"*; do
  name=$(head -n 1 "$f" | tr -d '\r' | sed 's/^Name=//')
  [ "$name" = "$gan" ] || van=$name
done
[ "$van" != "$gan" ] && [ "$(printf '%s' "$van" | tr A-Z a-z)" = "$(printf '%s' "$gan" | tr A-Z a-z)" ] ||
  fail "hindi pair: the names are not one letter case apart"
with_keys iv hindi_learner.txt
run hindi_learner.txt 0
grep -q "^form frmInfo" "$tmp/out" && fail "hindi pair: the first learner was welcomed as new"
grep -q "^menu frmLesson layout=0 lesson=2 selected=3 ticked=0110000" "$tmp/out" ||
  fail "hindi pair: the first learner's menu: $(grep '^menu' "$tmp/out")"
[ "$(ls "$t/vorpel/User/Hindi" | wc -l)" -eq 2 ] || fail "hindi pair: files $(ls "$t/vorpel/User/Hindi")"
[ -e "$t/vorpel/User/Hindi/$gan" ] && [ "$gan_file" != "$gan" ] &&
  fail "hindi pair: the first learner's file keeps its earlier name"
scripts=$scripts_dir

fresh
run bad_control.txt 3
grep -q "line 1: no control" "$tmp/err" || fail "bad_control: $(cat "$tmp/err")"

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

fresh
(cd "$tmp" && run screens.txt 0)
for shot in start menu; do
  grep -q "screenshot $shot.png written" "$tmp/out" || fail "screens: $shot.png not written"
  [ "$(png_size "$tmp/$shot.png")" = "800 600" ] || fail "screens: $shot.png is not 800 x 600"
done
cmp -s "$tmp/start.png" "$tmp/menu.png" && fail "screens: the menu looks like the start screen"

(unset DISPLAY WAYLAND_DISPLAY; "$tmp/t/vorpel/vorpel" >/dev/null 2>"$tmp/err")
[ $? -ne 0 ] || fail "no script: exit status 0"
grep -q -- "--script FILE" "$tmp/err" || fail "no script: no usage"

[ "$failures" -eq 0 ] && echo "all vorpel runs passed"
exit $((failures > 0))
