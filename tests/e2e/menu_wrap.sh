#!/usr/bin/env bash
# The main menu's highlight wraps at both ends and its description follows
# it, on both adapters; Esc twice then leaves through the exit screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
cp "$source/data/TITLE.VUD" "$work/"

# The x of every item description drawn (item 1: 208, item 2: 164, item 3: 168).
descriptions() { awk -F'\t' '$2 == "text" && $4 == 326 { printf "%s ", $3 }' "$1"; }

for adapter in colour mono; do
  flags=()
  [ "$adapter" = mono ] && flags=(--mono)
  status=0
  "$build/khosob-headless" "${flags[@]}" --dir "$work" --trace "$work/trace" \
    --keys "Left Left Right Right Right KP4 Esc Esc" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { echo "$adapter: exit code $status"; cat "$work/out"; exit 1; }
  # Item 1's: on the hidden page behind the title at start, twice as the menu
  # is built; then 3, 2, 3, 1, 2 and (keypad 4) 1.
  got=$(descriptions "$work/trace")
  want="208 208 208 168 164 168 208 164 208 "
  [ "$got" = "$want" ] || { echo "$adapter: descriptions '$got', want '$want'"; exit 1; }
  # The exit screen's first line, then the end.
  awk -F'\t' '$2 == "text" && $4 == 125 && $5 == 15 { found = 1 } END { exit !found }' \
    "$work/trace" || { echo "$adapter: no exit screen"; exit 1; }
  [ "$(tail -n 1 "$work/trace" | cut -f2-)" = "$(printf 'exit\t0')" ] ||
    { echo "$adapter: the trace does not end with exit 0"; exit 1; }
done
echo "menu wrap: ok"
