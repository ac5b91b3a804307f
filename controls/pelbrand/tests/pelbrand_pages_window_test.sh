#!/usr/bin/env bash
# The three property pages of the language controls in the platform's
# property frame, in the real window on a virtual display (Xvfb), each the
# first page its process makes: its tab shows the page's title, and every
# label holds its text, laid out in the label's font and width. Skipped (status 77)
# without Xvfb or xdotool. The screenshots are kept in the folder the last
# argument names ($SHOTS when set).
set -u
demo=$1
server=$2
editor=$3
stage=$4
keep=${5:-}
source "$(dirname "$0")/../../../platform/tests/wnd/xvfb_session.sh"
source "$(dirname "$0")/../../../tests/support/staged_demo.sh"
[ -n "$keep" ] && [ -z "${SHOTS:-}" ] && shots=$keep && mkdir -p "$shots"

copy_root "$stage"
for page in check:Appearance list:Style button:ILButton; do
  kind=${page%%:*}
  : >"$tmp/out"
  start_demo "$demo" page "$kind" "$tmp/shot.png" "$server" "$editor"
  title=$(sed -n 's/^title //p' "$tmp/out")
  [ "$title" = "${page#*:}" ] || fail "the $kind page's tab: \"$title\""
  # label width height neededwidth neededheight text
  while read -r _ width height wide high text; do
    [ "$width" -ge "$wide" ] && [ "$height" -ge "$high" ] ||
      fail "the $kind page's \"$text\" is cut off: it takes $wide x $high pixels, its label is $width x $height"
  done < <(grep '^label ' "$tmp/out")
  [ "$(grep -c '^label ' "$tmp/out")" -ge 4 ] || fail "the $kind page's labels: $(grep -c '^label ' "$tmp/out")"
  shot "pelbrand-page-$kind"
  kill -TERM "$pid"
  demo_ended "$kind page demo"
  grep -q '^end$' "$tmp/out" || fail "the $kind page demo did not end"
done
[ "$failures" -eq 0 ] && echo "the three property pages were shown with their titles and whole labels"
