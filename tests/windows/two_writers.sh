#!/usr/bin/env bash
# Two khosob-headless.exe under wine append to one results file at once, as
# two computers of a lab with the same name do on a shared drive: every
# record arrives whole, one line each, after the header written once.
#   bash two_writers.sh BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
d=$work/lab
mkdir -p "$d"
cp "$source_dir/data/TITLE.VUD" "$d/"
printf '%s\r\n' "2 + 2 = ?" "A. 3" "B. 4" "C. 5" "" "" "" "" "" "B" \
  "3 + 3 = ?" "A. 6" "B. 7" "C. 8" "" "" "" "" "" "A" >"$d/MAIN.TST"
# Two lines of computers, each taking the test again and again while the
# other does: their appends meet. Each session shuffles the two questions
# its own way, so a record holds the answers 12 or 21 in the file's order.
keys="Enter Right Enter Right Right Enter Ctrl-C y Enter Esc Esc"
sessions=6
failures=0
pids=()
for _ in 1 2; do
  (
    for _ in $(seq $sessions); do
      TZ=ICT-7 wine "$win_build/khosob-headless.exe" --dir "$(win_path "$d")" --keys "$keys" \
        >/dev/null 2>&1 || exit $?
    done
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { echo "FAIL: a writer ended with $?"; failures=$((failures + 1)); }; done
file=$(ls "$d"/RESULTS/*.csv 2>/dev/null | head -1)
[ -n "$file" ] || { echo "FAIL: no results file"; exit 1; }
lines=$(grep -c . "$file")
records=$(grep -Ec '^2,2026-01-05T09:[0-9:]{5}\+07:00,2026-01-05T09:[0-9:]{5}\+07:00,[^,]*,[^,]*,,MAIN.TST,[0-9a-f]{64},2,[0-9]+,[0-9]+,[1-5],[0-9]+,(12|21),21,0,0,0,0'$'\r''$' "$file")
[ "$lines" -eq $((1 + 2 * sessions)) ] || { echo "FAIL: $lines lines, not $((1 + 2 * sessions))"; failures=$((failures + 1)); }
[ "$records" -eq $((2 * sessions)) ] || { echo "FAIL: $records whole records, not $((2 * sessions))"; failures=$((failures + 1)); }
[ "$(grep -c $'\xef\xbb\xbf' "$file")" -eq 1 ] || { echo "FAIL: the byte-order mark is not once at the start"; failures=$((failures + 1)); }
head -c 3 "$file" | cmp -s - <(printf '\xef\xbb\xbf') || { echo "FAIL: the file does not begin with the byte-order mark"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "two writers under wine: $records whole records in one file"
[ "$failures" -eq 0 ]
