#!/usr/bin/env bash
# The window tests' reading of a program's output (xvfb_session.sh): the
# lines that match a grep pattern are counted as grep -c counts them, and the
# last one found as grep | tail -n 1 shows it, for every pattern below, as
# the output grows a piece at a time (a line left unfinished, then ended),
# and again from the first line for another program. grep is the rule:
# each answer is compared with grep's over the same file, at the steps
# marked below (every step would start a grep per pattern each time).
set -u
. "$(dirname "$0")/xvfb_session.sh"

# Patterns of every kind the tests write: plain, anchored, with a dot, a
# bracket (a ^ and a ] inside it, a class), grep's groups and alternation,
# letters that are operators only in an extended pattern, an escaped $, and
# those read by grep itself (a ^ or $ inside, a leading *, an interval).
patterns=(
  'form frmTutor' '^form ' '^focus frmTutor.txtName$' 'form FrmMsgBox: '
  '^game text=[^ ]' '^game text= ' '^game text= score=10$' '[]x]' '^rect [[:alpha:]]* '
  '^\(cut\|covered\) ' '^game text=\|^form FrmMsgBox' 'x\|^cut' '\(^focus\)' 'a+b' 'f(x)' '{1}' 'a|b' 'x?' 'cost \$5' '^screenshot .* written'
  'mid^dle' 'a$b' '*star' '^*star' 'ab\{2\}' '\(a\)\1' ''
)
# The output, written in pieces: each piece is appended, and at the pieces
# checked (an unfinished line among them) every pattern is asked.
pieces=(
  $'form frmTutor\nfocus frmTutor.txtName\n'
  $'game text=ab score=0\ngame text= score=10\nrect lblA 1 2 3 4\n'
  $'cut lblA\ncovered lblB by lblC\ncutting\n'
  'screenshot /x.png wri'
  $'tten\na+b f(x) {1} a|b x? cost $5 ]x\n'
  $'mid^dle a$b *star\nabb aa\nform FrmMsgBox: Vorpel\n'
  'game text=u score=10'
)

checked=" 0 3 4 6 "
check_all() {
  local p want lines
  for p in "${patterns[@]}"; do
    mapfile -t lines < <(grep -- "$p" "$tmp/out")
    want=${#lines[@]}
    out_count "$p"
    [ "$counted" = "$want" ] || fail "$1: \"$p\" counted $counted, grep counts $want"
    want=
    [ "${#lines[@]}" -eq 0 ] || want=${lines[${#lines[@]} - 1]}
    out_last "$p"
    [ "$found" = "$want" ] || fail "$1: \"$p\" found \"$found\", grep finds \"$want\""
  done
}

pid=1
: >"$tmp/out"
check_all "empty output"
for i in "${!pieces[@]}"; do
  printf '%s' "${pieces[i]}" >>"$tmp/out"
  [[ $checked == *" $i "* ]] && check_all "after piece $i"
done
# A wait's count grows with the output and says when it did.
watch_output '^game text='
before=$watched
watch_more && fail "nothing written, yet watch_more saw more"
printf '\ngame text=x score=0\n' >>"$tmp/out"
watch_more || fail "watch_more did not see the output grow"
[ "$watched" -eq $((before + 1)) ] || fail "watched $watched after one more line, was $before"
# Another program writing to a fresh output: read from its first line.
pid=2
printf 'form frmTutor\n' >"$tmp/out"
check_all "another program"
# A program started whose shell has not yet opened (and emptied) the output:
# the last program's lines are not its own. Held before the opening, it has
# written nothing; let go, its one line is read.
printf 'form old\nform old\n' >"$tmp/out"
(
  kill -STOP "$BASHPID"
  exec printf 'form new\n' >"$tmp/out"
) &
pid=$!
stopped() { local stat; read -r stat <"/proc/$pid/stat" && stat=${stat##*) } && [ "${stat%% *}" = T ]; }
wait_until "the program held before its output" stopped
out_count '^form '
[ "$counted" -eq 0 ] || fail "a program not yet started is counted $counted lines of the last one's output"
kill -CONT "$pid"
wait_until "the held program ending" ended
out_count '^form '
out_last '^form '
[ "$counted" -eq 1 ] && [ "$found" = "form new" ] || fail "the started program's output: $counted lines, the last \"$found\""
wait "$pid"
pid=

[ "$failures" -eq 0 ] && echo "the output is counted and searched as grep does"
exit $((failures > 0))
