# What every real-window test shares (sourced): a virtual display (Xvfb), the
# program under test's output in $tmp/out (its errors in $tmp/err), waits on
# that output, screenshots, and xdotool's clicks.
#
# Set before sourcing, all optional: tmp (a scratch folder, made when unset),
# screen (the display, default 640x480x24), shots (where shot keeps its
# pictures, default $SHOTS or $tmp), patience (the seconds each wait allows
# before it counts a failure, default $VORPEL_WINDOW_PATIENCE, which the
# build sets, else 180). Sets pid (the program, for the script to fill) and
# failures. Exits with 77 (skipped) without Xvfb or xdotool. A script ends
# with status 1 whenever a failure was counted, whatever it exits with.
#
# No step waits a fixed time: each waits for what the program says (a line of
# its output, a screenshot written) or for a condition, with one generous
# deadline, so that a busy machine makes a test slower, never wrong. A
# screenshot request is answered once the program has handled the input sent
# before it, so that a picture or a check after a key or click sees its
# effect.
#
# The build registers each script with vorpel_window_test (cmake/
# window_tests.cmake), which hands it its time limit (VORPEL_WINDOW_LIMIT,
# seconds), the patience of a wait and, for a script of several subjects, the
# one to run (VORPEL_WINDOW_SUBJECT; see subjects below). All the waits of a
# run share that limit: none goes on past it less the closing minute, so that
# a program that hangs is reported here, with what it was doing, and never
# killed by CTest with nothing said. Run by hand, without the limit, each
# wait has its patience alone.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
# The scratch folder is in memory where the machine has room there for
# programs to run from: the programs write their settings and registry each
# with an fsync, which waits for a busy disk, and a demo's start alone (its
# servers registered) makes several hundred.
in_memory() {
  [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] || return 1
  case ",$(findmnt -n -o OPTIONS --target /dev/shm | tail -n 1)," in *,noexec,*) return 1 ;; esac
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 2000000 ]
}
[ -n "${tmp:-}" ] || { in_memory && tmp=$(mktemp -d -p /dev/shm); } || tmp=$(mktemp -d)
screen=${screen:-640x480x24}
patience=${patience:-${VORPEL_WINDOW_PATIENCE:-180}}
shots=${shots-${SHOTS:-$tmp}}
xvfb=
pid=
failures=0
# The time limit of the run, and the point (in $SECONDS) past which no wait
# goes on: the closing minute is for the diagnostics and the clean-up.
limit=${VORPEL_WINDOW_LIMIT:-0}
closing=0
[ "$limit" -gt 0 ] && closing=$((limit > 120 ? limit - 60 : limit / 2))
cleanup() {
  local status=$?
  # The run is over: nothing is left to ask of the program.
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
  [ "$failures" -gt 0 ] && status=1
  exit "$status"
}
trap cleanup EXIT
# Counts a failure and goes on.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# wait_deadline [SECONDS]: sets the caller's until to SECONDS from now (default
# the patience), or to the closing point of the run when that comes first.
wait_deadline() {
  until=$((SECONDS + ${1:-$patience}))
  [ "$closing" -gt 0 ] && [ "$until" -gt "$closing" ] && until=$closing
  return 0
}
# gave_up WHAT: a wait that passed its deadline: a failure saying what did not
# happen and why the wait ended, and what the program was doing. Past the
# run's closing point the script ends, as every later wait would give up too.
gave_up() {
  if [ "$closing" -gt 0 ] && [ "$SECONDS" -ge "$closing" ]; then
    fail "$1: not before the run's time limit of $limit seconds ran out"
    program_state
    exit 1
  fi
  fail "$1: not within $patience seconds"
  program_state
}
# program_state: what the program is doing, for a failure's log: the end of
# its output and of its error output, whether it runs or how it ended, and
# each thread's state with where it waits in the kernel; the first time,
# with gdb installed, each thread's stack as well.
stacks_shown=
program_state() {
  [ -n "$pid" ] || return 0
  local stat code t name
  # Its last output, without the lines the waits themselves ask for.
  echo "the program's last output: $(grep -v -E '^(screenshot .* written|settled|wake|repaint)$' "$tmp/out" 2>/dev/null |
    tail -n 20 | tr '\n' '|')"
  echo "its error output: $(tail -c 3000 "$tmp/err" 2>/dev/null)"
  if ! read -r stat 2>/dev/null <"/proc/$pid/stat"; then
    echo "the program ($pid) is gone"
    return 0
  fi
  stat=${stat##*) }
  if [ "${stat%% *}" = Z ]; then
    # An ended program not yet waited for: its wait status is the last field.
    code=${stat##* }
    if [ $((code & 127)) -ne 0 ]; then echo "the program ended on signal $((code & 127))"; else echo "the program ended with status $((code >> 8))"; fi
    return 0
  fi
  for t in /proc/"$pid"/task/*; do
    read -r stat 2>/dev/null <"$t/stat" || continue
    read -r name 2>/dev/null <"$t/comm"
    stat=${stat##*) }
    echo "thread ${t##*/} ($name): ${stat%% *} in $(cat "$t/wchan" 2>/dev/null)"
  done
  if [ -z "$stacks_shown" ] && command -v gdb >/dev/null; then
    stacks_shown=1
    timeout 45 gdb -p "$pid" -batch -nx -ex "thread apply all bt 15" 2>/dev/null | grep -E '^(Thread|#)'
  fi
  return 0
}

# nap: a twentieth of a second between two looks at a condition, without a
# process of its own (a read that times out on a pipe nobody writes to): on a
# busy machine every process started costs, and a wait that starts three a
# look notices late what it waits for.
exec {nap_fd}<> <(:)
nap() { read -rt 0.05 -u "$nap_fd" || :; }
# A wait that has gone on for a while looks less often: a look that starts a
# process (a grep of the output, an xdotool query) costs the program under
# test its time on a busy machine. The first second at every nap, then at
# every fifth (a quarter of a second); the caller counts its looks.
# nap_after LOOKS: the nap before the next look, after LOOKS looks.
nap_after() {
  local i=$(($1 < 20 ? 1 : 5))
  while [ "$i" -gt 0 ]; do
    nap
    i=$((i - 1))
  done
}

# The program's output, read as it grows through a descriptor of the
# script's own: its finished lines in out_lines, an unfinished last one in
# out_part. Counting the lines that match, or finding the last one, thus
# starts no process (on a busy machine each process started costs the
# program under test tens of milliseconds of the processor), and a line is
# matched against a pattern once, however often it is counted. The output
# of another program (a new pid) is read from its first line.
#
# Patterns are grep's (basic, as grep -c PATTERN counts): the shell matches
# them as extended ones written from them (a bracket expression as it is;
# \( \) \| as the groups and alternation they are, a ^ at the start of
# either an anchor; other ( ) { } | + ? as letters). A pattern whose two
# readings might differ otherwise (a backslash before { } + ? or inside a
# bracket, any other ^, a $ but at the end, a leading *) is counted by a
# grep of the whole output.
out_fd=
out_of=
out_part=
out_lines=()
declare -A out_re=() out_seen=() out_hits=()
# out_read: reads what the program wrote since; status 0 when it wrote
# anything (a line finished or begun).
out_read() {
  local line grew=1
  if [ -z "$out_fd" ] || [ "$out_of" != "$pid" ]; then
    [ -n "$out_fd" ] && exec {out_fd}<&-
    out_fd= out_part= out_lines=() out_seen=() out_hits=()
    # A program just started may not have its output yet: the shell that
    # starts it opens the file (emptying the last program's) and then runs
    # the program. Until then, nothing was written.
    [ -n "$pid" ] && [ "/proc/$pid/exe" -ef "/proc/$$/exe" ] && ! [ "/proc/$pid/fd/1" -ef "$tmp/out" ] && return 1
    out_of=$pid
    [ -e "$tmp/out" ] && exec {out_fd}<"$tmp/out" || return 1
  fi
  while IFS= read -r -u "$out_fd" line; do
    grew=0
    out_lines+=("$out_part$line")
    out_part=
  done
  [ -n "$line" ] && grew=0 && out_part+=$line
  return "$grew"
}
# out_ere PATTERN: sets ere to the extended pattern the shell matches for
# grep's PATTERN; status 1 when there is none.
out_ere() {
  local p=$1 k="=$1" c i e=
  if [ -n "${out_re[$k]+set}" ]; then
    ere=${out_re[$k]#=}
    [ "${out_re[$k]:0:1}" = "=" ]
    return
  fi
  out_re[$k]=!
  for ((i = 0; i < ${#p}; i++)); do
    c=${p:i:1}
    case $c in
      \\)
        i=$((i + 1))
        c=${p:i:1}
        case $c in
          '(' | '|') [ "${p:i+1:1}" != '*' ] || return 1; e+=$c ;;
          ')') e+=$c ;;
          '{' | '}' | '+' | '?' | [0-9] | '') return 1 ;;
          *) e+=\\$c ;;
        esac
        ;;
      '^')
        # An anchor at the start, or of a group or alternative.
        [ "$i" -eq 0 ] || { [[ $e == *[\(\|] && $e != *\\[\(\|] ]] && [ "${p:i-2:1}" = \\ ]; } || return 1
        e+=$c
        ;;
      '$') [ "$i" -eq $((${#p} - 1)) ] || return 1; e+=$c ;;
      '*') [ -n "${e#^}" ] || return 1; e+=$c ;;
      '[')
        # A bracket expression reads the same both ways: up to its ], which
        # may stand first (after a ^), and past any [: :] [= =] [. .] in it.
        e+=$c
        i=$((i + 1))
        [ "${p:i:1}" = '^' ] && e+=^ && i=$((i + 1))
        [ "${p:i:1}" = ']' ] && e+=']' && i=$((i + 1))
        while [ "$i" -lt "${#p}" ] && [ "${p:i:1}" != ']' ]; do
          c=${p:i:1}
          [ "$c" = \\ ] && return 1
          if [ "$c" = '[' ] && [[ ${p:i+1:1} == [:=.] ]]; then
            local kind=${p:i+1:1} rest=${p:i+2}
            [[ $rest == *"$kind]"* ]] || return 1
            rest=${rest%%"$kind]"*}
            e+="[$kind$rest$kind]"
            i=$((i + ${#rest} + 4))
            continue
          fi
          e+=$c
          i=$((i + 1))
        done
        [ "$i" -lt "${#p}" ] || return 1
        e+=']'
        ;;
      '(' | ')' | '{' | '}' | '|' | '+' | '?') e+=\\$c ;;
      *) e+=$c ;;
    esac
  done
  ere=$e
  out_re[$k]==$e
}
# out_count PATTERN: sets counted to the lines of the output that match, as
# grep -c PATTERN counts them (an unfinished last line among them).
out_count() {
  local ere i n c k="=$1"
  out_read
  if ! out_ere "$1"; then
    counted=0
    [ -s "$tmp/out" ] && counted=$(grep -c -- "$1" "$tmp/out")
    return 0
  fi
  n=${#out_lines[@]}
  c=${out_hits[$k]:-0}
  for ((i = ${out_seen[$k]:-0}; i < n; i++)); do
    [[ ${out_lines[i]} =~ $ere ]] && c=$((c + 1))
  done
  out_seen[$k]=$n
  out_hits[$k]=$c
  counted=$c
  [ -n "$out_part" ] && [[ $out_part =~ $ere ]] && counted=$((c + 1))
  return 0
}
# out_last PATTERN: sets found to the last line of the output that matches
# (empty when none does), as grep PATTERN | tail -n 1 shows it.
out_last() {
  local ere i
  found=
  out_read
  if ! out_ere "$1"; then
    found=$(grep -- "$1" "$tmp/out" 2>/dev/null | tail -n 1)
    return 0
  fi
  [ -n "$out_part" ] && [[ $out_part =~ $ere ]] && found=$out_part && return 0
  for ((i = ${#out_lines[@]} - 1; i >= 0; i--)); do
    [[ ${out_lines[i]} =~ $ere ]] && found=${out_lines[i]} && return 0
  done
  return 0
}
# watch_output PATTERN: the wait's count of lines that match (in watched);
# watch_more counts again with what was written since and answers whether
# anything was.
watch_pattern=
watched=0
watch_output() {
  watch_pattern=$1
  out_count "$1"
  watched=$counted
}
watch_more() {
  out_read || return 1
  out_count "$watch_pattern"
  watched=$counted
}
# nap_watch: naps until the program writes or ends; a second at the most.
nap_watch() {
  local i
  for ((i = 0; i < 20; i++)); do
    nap
    watch_more && return 0
    running || return 0
  done
}

# The server repeats no key (-r): a key that xdotool presses and, on a busy
# machine, releases only after the repeat delay would otherwise be typed
# again and again, as a key held down is. Nor has it GL (-extension GLX),
# which nothing draws with (see SDL_RENDER_DRIVER below) and whose loading is
# a third of the server's start.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -r -extension GLX >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
until [ -s "$tmp/display" ] || [ "$SECONDS" -ge "$patience" ]; do
  kill -0 "$xvfb" 2>/dev/null || break
  nap
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 77; }
# No shader cache: the display's GL library would keep one in the home folder,
# which a test must not change, and its writer thread held up the program's
# exit for minutes on a busy machine.
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
# The window's pixels go to the display as they are, without GL: the virtual
# display's GL is the processor's (llvmpipe), which compiles its shaders at
# each start and draws each frame in threads of its own, a third of a demo's
# time. The screen is painted by the program either way, and screenshots are
# taken from that painting, not from the display.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# The Python the tests' helpers run on: the first python3 on the PATH that is
# a program, not a script. A version manager's wrapper (a shell script that
# finds the version to run) costs two seconds of the processor a start, even
# when only asked where the real one lies. Without such a program, the
# interpreter python3 names.
python=
IFS=: read -r -a path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  [ -f "${dir:-.}/python3" ] && [ -x "${dir:-.}/python3" ] || continue
  magic=
  read -r -n 2 magic 2>/dev/null <"${dir:-.}/python3"
  [ "$magic" = "#!" ] && continue
  python=${dir:-.}/python3
  break
done
[ -n "$python" ] || { python=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) && [ -n "$python" ]; } ||
  python=python3

# wait_for PATTERN [COUNT]: until the output holds COUNT lines (default 1)
# that match; a failure (status 1) when the program ends or the deadline
# passes first.
wait_for() {
  watch_output "$1"
  wait_watched "${2:-1}"
}
# wait_watched COUNT: until the count that watch_output began reaches COUNT; as
# wait_for.
wait_watched() {
  local n=$1 until
  wait_deadline
  while [ "$SECONDS" -lt "$until" ]; do
    [ "$watched" -ge "$n" ] && return 0
    running || break
    nap_watch
  done
  # The program may have written the line just before it ended.
  watch_more
  [ "$watched" -ge "$n" ] && return 0
  set -- "$watch_pattern"
  if running; then
    gave_up "waited in vain for \"$1\" ($n)"
  else
    fail "waited in vain for \"$1\" ($n): the program ended"
    program_state
  fi
  return 1
}
# wait_until WHAT COMMAND...: until COMMAND succeeds; a failure (status 1)
# saying WHAT did not happen when the deadline passes first.
wait_until() {
  local what=$1 until looks=0
  shift
  wait_deadline
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || { gave_up "$what"; return 1; }
    looks=$((looks + 1))
    nap_after "$looks"
  done
}
# reap WHAT: waits for the program, asked to end, to end (a failure saying
# WHAT did not happen when it does not, and then it is killed); sets status
# to its exit status and clears pid.
reap() {
  wait_until "$1" ended || kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  pid=
}
# running: the program has not ended (an ended one that nobody waited for
# yet still answers kill -0); ended: the opposite (for wait_until).
running() {
  local stat
  [ -n "$pid" ] && read -r stat 2>/dev/null <"/proc/$pid/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
ended() { ! running; }
# own_window NAME: a shown window of that title that is the program's ($pid).
# The window of a program that ended just before may still be shown for a
# while (the server closes it when it gets to the ended connection), with the
# same title; a window that names no process is taken too.
own_window() {
  local w owner
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    owner=$(xdotool getwindowpid "$w" 2>/dev/null)
    [ -z "$owner" ] || [ "$owner" = "$pid" ] && { echo "$w"; return 0; }
  done
  return 1
}
# close_window NAME: the program's window of that title asked to close as a
# window manager asks when its close button is clicked (WM_DELETE_WINDOW);
# closed_at is then the time ($EPOCHREALTIME) it was asked. A failure when
# there is no such window.
xvfb_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
close_window() {
  local w
  w=$(own_window "$1") || { fail "no window \"$1\" to close"; return 1; }
  closed_at=$EPOCHREALTIME
  "$python" -S "$xvfb_session_dir/close_window.py" "$w" || { fail "the window \"$1\" could not be asked to close"; return 1; }
}
# since SECONDS_AT: the seconds from then to now, to the hundredth.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
# focus_window [NAME]: the program's window (title NAME, default Vorpel)
# focused; the script ends when there is none. A window found may be gone by
# the time it is focused (one the program replaces): then it looks again.
focus_window() {
  local until looks=0
  wait_deadline
  until window=$(own_window "${1:-Vorpel}") && xdotool windowfocus --sync "$window" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || { gave_up "no window on the display"; exit 1; }
    looks=$((looks + 1))
    nap_after "$looks"
  done
}
# fills_display: the focused window covers the whole display (for wait_until).
fills_display() {
  [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = "${screen%x*}" ]
}
# full_screen: once the program's window fills the display and the program
# has taken its new size (places on the screen count from then on).
full_screen() {
  wait_until "the window filling the display" fills_display && settle
}
# Asks the program for a screenshot (SIGUSR1, written to $tmp/shot.png) and
# keeps a copy at $1 when given. Waits for one more "written" line than
# before the request, so that a later shot is never answered by an earlier
# one's line.
screenshot() {
  watch_output '^screenshot .* written'
  kill -USR1 "$pid"
  wait_watched $((watched + 1)) || return 1
  [ -n "${1:-}" ] && cp "$tmp/shot.png" "$1"
  return 0
}
# shot NAME: a screenshot kept as $shots/NAME.png.
shot() { screenshot "$shots/$1.png"; }
# shot_until NAME COMMAND...: screenshots kept as $shots/NAME.png until
# COMMAND (which looks at that file) succeeds, for what the program shows in
# its own time (a tool tip, a game's moves); a failure when the deadline
# passes first.
shot_until() {
  local name=$1 until
  shift
  wait_deadline
  while :; do
    shot "$name" || return 1
    "$@" && return 0
    [ "$SECONDS" -lt "$until" ] || { gave_up "$name: the screen did not show it"; return 1; }
  done
}
# answers_shots: the program takes screenshot requests (it catches SIGUSR1);
# settles_by_word is then 1 when it also answers a request to settle
# (SIGRTMIN+1) with the line "settled", which costs it no picture. A program
# that took them once takes them from then on: it is not asked again (each
# settle asks). It is known by its process and that process's start, so
# that another program given the same number later is asked.
answering=
settles_by_word=0
settle_signal=$(kill -l RTMIN+1 2>/dev/null) || settle_signal=
answers_shots() {
  local key caught= stat fields
  read -r stat 2>/dev/null <"/proc/$pid/stat" || return 1
  read -r -a fields <<<"${stat##*) }"
  stat="$pid ${fields[19]}"
  [ "$answering" = "$stat" ] && return 0
  while read -r key caught; do
    [ "$key" = SigCgt: ] && break
    caught=
  done 2>/dev/null <"/proc/$pid/status" || return 1
  [ -n "$caught" ] && [ $(( (16#$caught >> 9) & 1 )) -eq 1 ] || return 1
  settles_by_word=0
  [ -n "$settle_signal" ] && settles_by_word=$(( (16#$caught >> (settle_signal - 1)) & 1 ))
  answering=$stat
}
# settle: returns once the program has handled the input sent so far, for a
# program that answers screenshot requests (a request to settle, or for a
# picture, which waits for that input); otherwise at once.
# A program that ends on that input (a click on OK, say) has settled too.
settle() {
  answers_shots || return 0
  local n until answer='^screenshot .* written' signal=USR1
  wait_deadline
  [ "$settles_by_word" -eq 1 ] && answer='^settled$' signal=$settle_signal
  watch_output "$answer"
  n=$watched
  kill -s "$signal" "$pid" 2>/dev/null || return 0
  while [ "$watched" -le "$n" ]; do
    running || return 0
    [ "$SECONDS" -lt "$until" ] || { gave_up "the program settling"; return 1; }
    nap_watch
  done
}
# move_to X Y: the pointer at X Y, once the server has it there. xdotool's
# --sync waits for the pointer to move, which a pointer already at X Y never
# does: xdotool then waits out a deadline of its own, seconds long.
move_to() {
  local key value x= y=
  while IFS== read -r key value; do
    case $key in
      X) x=$value ;;
      Y) y=$value ;;
    esac
  done < <(xdotool getmouselocation --shell 2>/dev/null)
  [ "$x $y" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}
# click X Y: the left button clicked at X Y, then settle. One xdotool moves
# the pointer and clicks: the server takes a client's requests in order, so
# the click comes where the move left the pointer, and xdotool ends only once
# the server has taken them.
click() {
  xdotool mousemove "$1" "$2" click 1
  settle
}
# centre NAME: the middle of a rectangle the program printed ("rect NAME x y w h").
centre() { awk -v n="$1" '$1 == "rect" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$tmp/out"; }
rect() { awk -v n="$1" -v f="$2" '$1 == "rect" && $2 == n { print $f }' "$tmp/out"; }

# subjects: runs the script's subjects, its functions subject_NAME, each of
# which starts and ends programs of its own: the one VORPEL_WINDOW_SUBJECT
# names (the build registers an entry a subject, and CTest runs them side by
# side), or, run by hand, every one in the script's order.
subjects() {
  local names name
  names=$(sed -n 's/^subject_\([A-Za-z0-9_]*\)().*/\1/p' "$0")
  if [ -n "${VORPEL_WINDOW_SUBJECT:-}" ]; then
    declare -F "subject_$VORPEL_WINDOW_SUBJECT" >/dev/null || { fail "$0 has no subject $VORPEL_WINDOW_SUBJECT"; exit 1; }
    names=$VORPEL_WINDOW_SUBJECT
  fi
  for name in $names; do
    "subject_$name"
    # A subject that gave up early leaves its program to the next no more.
    if [ -n "$pid" ]; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      pid=
    fi
  done
}
