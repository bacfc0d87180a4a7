#!/usr/bin/env bash
# A title file one byte too short or too long: the damaged-title box, which
# only Enter closes, with exit code 0; no menu, no tune, no exit screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

for size in 30143 30145; do
  head -c "$size" /dev/zero >"$work/TITLE.VUD"
  status=0
  "$build/khosob-headless" --dir "$work" --keys "Esc x F1" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 3 ] || { echo "$size bytes: a key other than Enter closed the box ($status)"; exit 1; }

  status=0
  "$build/khosob-headless" --dir "$work" --trace "$work/trace" --keys "Esc x F1 Enter" \
    >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { echo "$size bytes: exit code $status"; cat "$work/out"; exit 1; }
  # The box's two lines in yellow, at y 110 and 135.
  lines=$(awk -F'\t' '$2 == "text" && $5 == 14 && ($4 == 110 || $4 == 135) { n++ } END { print n + 0 }' "$work/trace")
  [ "$lines" -eq 2 ] || { echo "$size bytes: the box's lines are missing"; exit 1; }
  # No menu (nothing in the description bar), no exit screen, only the beep.
  if awk -F'\t' '$2 == "text" && ($4 == 326 || $4 == 125) { found = 1 } END { exit !found }' "$work/trace"; then
    echo "$size bytes: the menu or the exit screen was shown"; exit 1
  fi
  tones=$(awk -F'\t' '$2 == "sound" { print $3 }' "$work/trace" | sort -u | tr '\n' ' ')
  [ "$tones" = "440 " ] || { echo "$size bytes: tones '$tones', want the alert beep alone"; exit 1; }
done

# The same size test passes a file of 30,144 bytes whatever it holds.
head -c 30144 /dev/zero >"$work/TITLE.VUD"
"$build/khosob-headless" --dir "$work" --trace "$work/trace" --keys "Esc Esc" >/dev/null
awk -F'\t' '$2 == "text" && $4 == 326 { found = 1 } END { exit !found }' "$work/trace" ||
  { echo "a 30,144-byte file was refused"; exit 1; }
echo "damaged title: ok"
