# What the window tests of the suite's staged controls share (sourced after
# platform/tests/wnd/xvfb_session.sh): the demo run in a machine root of the
# test's own, a copy of the staged one; its places read back; its end checked.

# copy_root STAGE: the staged machine root copied to $tmp/root.
copy_root() {
  mkdir -p "$tmp/root"
  cp -r "$1/root/windows" "$tmp/root/"
}
# start_demo COMMAND...: the demo in that root, its output in $tmp/out and
# $tmp/err, its process in $pid; returns once it is ready, its window focused.
start_demo() {
  ASAN_OPTIONS=detect_leaks=0 TMPDIR="$tmp" TARVO_ROOT="$tmp/root" "$@" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_for '^ready' || exit 1
  focus_window
}
# rect_of NAME: left, top, width and height of the demo's "rect NAME" line.
rect_of() { awk -v n="$1" '$1 == "rect" && $2 == n { print $3, $4, $5, $6 }' "$tmp/out"; }
# demo_ended WHAT: waits for the demo's end; it must end with status 0.
demo_ended() {
  reap "the $1 ending"
  [ "$status" -eq 0 ] || fail "the $1 ended with status $status: $(cat "$tmp/err")"
}
# end_demo WHAT: ends the demo (SIGTERM); it must end well, having said "end".
end_demo() {
  kill -TERM "$pid"
  demo_ended "$1"
  grep -q '^end$' "$tmp/out" || fail "no end: $(cat "$tmp/out")"
}
# close_demo WHAT: closes the demo's window as a window manager closes it
# (WM_DELETE_WINDOW): the host ends as its Close ends it, having said "end".
close_demo() {
  close_window Vorpel || return 1
  demo_ended "$1"
  grep -q '^end$' "$tmp/out" || fail "no end: $(cat "$tmp/out")"
  echo "the $1 ended $(since "$closed_at") s after its window's close"
}
