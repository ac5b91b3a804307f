# Sourced by the program tests: fresh TREE STAGE makes a fresh tree in TREE
# from the staged installation: program folder with its pictures, machine
# root with the ini pair and the fonts, the keystroke engine where programs
# find it. An empty help document lets the menu's help item open something.
fresh_tree() {
  local t=$1 stage=$2
  rm -rf "$t"
  mkdir -p "$t/vorpel/User/Hindi" "$t/vorpel/User/English" "$t/root/windows/system32" "$t/root/windows/Fonts"
  ln -s "$stage/lib" "$t/lib"
  cp "$stage/vorpel/vorpel" "$t/vorpel/"
  [ -d "$stage/vorpel/Gra" ] && ln -s "$stage/vorpel/Gra" "$t/vorpel/Gra"
  [ -d "$stage/vorpel/Txt" ] && ln -s "$stage/vorpel/Txt" "$t/vorpel/Txt"
  cp "$stage/root/windows/"*.ini "$t/root/windows/"
  cp "$stage/root/windows/Fonts/"*.ttf "$t/root/windows/Fonts/"
  ln -s "$stage/suite/dakrove.so" "$t/root/windows/system32/dakrove.so"
  printf '{\\rtf1}' >"$t/vorpel/Help_English.rtf"
}

# memory_limits PROGRAM: sets limit (a command prefix) and ulimit_kb, the
# bounds a run of PROGRAM is held to: ulimit -v for a plain build; a sanitized
# build maps terabytes of shadow memory, so there the allocator's own limits
# stand in.
memory_limits() {
  if ldd "$1" | grep -q libasan; then
    limit=(env ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=1500:max_allocation_size_mb=512:allocator_may_return_null=0)
    ulimit_kb=unlimited
  else
    limit=(env)
    ulimit_kb=2000000
  fi
}

# probe ARGS: png_probe.py, beside this file, on a screenshot. It needs the
# standard library alone: without the site's set-up (-S) a look starts in a
# third of the time.
tree_sh_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
probe() { "${python:-python3}" -S "$tree_sh_dir/png_probe.py" "$@"; }

# For the window tests (after platform/tests/wnd/xvfb_session.sh):
# start_vorpel: a fresh tree from $stage in $tree (default $tmp/t), changed
# by the function $prepare_tree (given the tree) when one is named, and the
# program in it on the display, with its trace in $tmp/out; then its window
# focused.
start_vorpel() {
  local t=${tree:-$tmp/t}
  fresh_tree "$t" "$stage"
  [ -z "${prepare_tree:-}" ] || "$prepare_tree" "$t"
  # No leak checking: libraries that SDL2 loads and unloads again leave
  # allocations whose owners cannot be named any more.
  TARVO_ROOT="$t/root" ASAN_OPTIONS=detect_leaks=0 "$t/vorpel/vorpel" --trace --screenshot "$tmp/shot.png" \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for "form frmTutor" || exit 1
  focus_window
  full_screen
  move_to 1 1
}
# signed_in: start_vorpel, then a new Hindi user at the main menu, by keys:
# the name typed on the Inscript keys, Enter, and Enter on the welcome page.
signed_in() {
  start_vorpel
  xdotool type --delay 60 kenk
  xdotool key Return
  wait_for "form frmInfo"
  xdotool key Return
  wait_for "form frmTutor" 2
}
# reach_slot LINE SLOT: the signed-in learner's progress line LINE (4
# Inscript, 6 typewriter, 8 English) marks SLOT as the one reached last, so
# that the course's menu opens at that slot's lesson.
reach_slot() {
  local user file
  user=$(ls "$tmp/t/vorpel/User/Hindi" | head -n 1)
  file=$tmp/t/vorpel/User/Hindi/$user
  awk -v line="$1" -v slot="$2" 'BEGIN { flags = sprintf("%0100d", 0) }
    { sub(/\r$/, "") } NR != line { printf "%s\r\n", $0 } NR == line { printf "%s%s\r\n", flags, slot } END {
      for (n = NR + 1; n <= line; n++) printf "%s%s\r\n", flags, n == line ? slot : "" }' "$file" >"$file.new" &&
    mv "$file.new" "$file" || fail "the progress of $file not written"
}
# look NAME: a screenshot of the screen shown, and its cut and covered texts
# (the program's own check, written before each screenshot) counted as
# failures.
look() {
  local before i n=0
  out_count '^\(cut\|covered\) '
  before=$counted
  shot "$1" || return
  out_count '^\(cut\|covered\) '
  [ "$counted" -eq "$before" ] && return 0
  for ((i = 0; i < ${#out_lines[@]}; i++)); do
    [[ ${out_lines[i]} =~ ^(cut|covered)\  ]] || continue
    n=$((n + 1))
    [ "$n" -gt "$before" ] && echo "FAIL: $1: ${out_lines[i]}"
  done
  failures=$((failures + 1))
}
# end_vorpel [WHAT]: Alt+F4 ends the program with status 0 (a failure names
# WHAT).
end_vorpel() {
  local what=${1:+$1: }
  xdotool key alt+F4
  reap "${what}Alt+F4 ending the program"
  [ "$status" -eq 0 ] || fail "${what}exit status $status ($(cat "$tmp/err"))"
}
# close_vorpel [WHAT]: the window closed as a window manager closes it (its
# title bar's close button): the program ends as its Close button ends it,
# with status 0 and "end" traced; took is then the seconds from the close to
# the end.
close_vorpel() {
  local what=${1:+$1: }
  close_window Vorpel || return 1
  reap "${what}the window's close ending the program"
  took=$(since "$closed_at")
  [ "$status" -eq 0 ] || fail "${what}exit status $status ($(cat "$tmp/err"))"
  grep -q "^end$" "$tmp/out" || fail "${what}no end in the trace"
}
# to_report N SHOT [R]: the Space that ends a typing screen's text, the
# completion notice answered and the report shown (the notice the Nth time,
# the report the Rth, N unless given), screenshot SHOT; $report is the
# report's trace line.
to_report() {
  xdotool key space
  wait_for "form FrmMsgBox" "$1" || exit 1
  xdotool key Return
  wait_for "form frmReport" "${3:-$1}" || exit 1
  shot "$2"
  out_last "^typing"
  report=$found
}
