#!/usr/bin/env bash
# Leaving: Esc or item 3 asks first; Enter in the question brings the menu
# back with the same item, Esc leaves through the exit screen, which waits
# about three seconds or until a key.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
cp "$source/data/TITLE.VUD" "$work/"

run() {
  local status=0
  "$build/khosob-headless" --dir "$work" --trace "$work/trace" --keys "$1" >"$work/out" 2>&1 ||
    status=$?
  [ "$status" -eq 0 ] || { echo "keys '$1': exit code $status"; cat "$work/out"; exit 1; }
}
count() { awk -F'\t' -v x="$1" -v y="$2" '$2 == "text" && $3 == x && $4 == y { n++ } END { print n + 0 }' "$work/trace"; }
# Milliseconds from the exit screen's first line to the end.
exit_wait() {
  awk -F'\t' '$2 == "text" && $4 == 125 && $5 == 15 { t = $1 } $2 == "exit" { print $1 - t }' "$work/trace"
}

# Item 3 with Enter asks the same question as Esc (at x 212, 11 below the bar).
run "Left Enter Enter Esc Esc"
[ "$(count 212 131)" -eq 2 ] || { echo "item 3 and Esc should both ask"; exit 1; }
# The menu came back with item 3 highlighted: its description (x 168) was
# drawn on the move and twice by the second display; item 1's only behind the
# title at start and twice by the first display.
[ "$(count 168 326)" -eq 3 ] || { echo "the menu did not come back on item 3"; exit 1; }
[ "$(count 208 326)" -eq 3 ] || { echo "item 1 was highlighted again"; exit 1; }
wait=$(exit_wait)
[ "$wait" -ge 3000 ] && [ "$wait" -lt 3200 ] || { echo "exit screen stayed $wait ms without a key"; exit 1; }

# A key ends the exit screen at once.
run "Esc Esc Space"
wait=$(exit_wait)
[ "$wait" -lt 100 ] || { echo "exit screen stayed $wait ms after a key"; exit 1; }

# Only Enter and Esc answer the question: with other keys alone the program
# is still asking when the script ends.
status=0
"$build/khosob-headless" --dir "$work" --keys "Esc y n Space" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 3 ] || { echo "other keys answered the question (exit code $status)"; exit 1; }
echo "menu exit: ok"
