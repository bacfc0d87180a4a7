#!/usr/bin/env bash
# TITLE.VUD in every damaged shape. A file of the right size whose header is
# damaged draws no picture, one whose header announces rows past its end
# draws the rows it holds; a file of any other size brings the damaged-title
# box; a title that cannot be opened at all the text-mode report. No shape
# crashes the program, and each run ends with exit code 0.
#   bash fault_title.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"
mkdir "$work/run" "$work/shots"
title="$work/run/TITLE.VUD"

# Writes the bytes given as hex pairs ("ff7f") into the title at an offset.
patch() {
  local offset=$1 hex=$2 escaped=""
  for ((i = 0; i < ${#hex}; i += 2)); do escaped+="\\x${hex:i:2}"; done
  printf "$escaped" | dd of="$title" bs=1 seek="$offset" conv=notrunc status=none
}
fresh() {
  rm -rf "$title"
  cp "$source/data/TITLE.VUD" "$title"
}

# Runs the program to the menu, takes a shot of it and leaves; the shot is
# $work/shots/NAME.png. Fails when the program does not end with 0.
menu_shot() {
  local name=$1 status=0
  "$runner" --dir "$work/run" --shots "$work/shots" --trace "$work/trace" \
    --keys "shot:$name Esc Esc" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { fail "$name: exit code $status"; cat "$work/out"; return 1; }
  grep -q "Runtime error" "$work/out" && fail "$name: $(cat "$work/out")"
  [ -s "$work/shots/$name.png" ] || fail "$name: the menu was not shown"
}
same() { cmp -s "$work/shots/$1.png" "$work/shots/$2.png"; }

fresh
menu_shot good
head -c 30144 /dev/zero >"$title"
menu_shot blank
same good blank && fail "the shipped title draws nothing"

# Damaged headers in a file of the right size: nothing is drawn.
header_cases=(
  "length-byte 0 1f"
  "signature-letter 5 66"
  "signature-spacing 10 5f"
  "row-bytes-over-buffer 38 4701"
  "row-bytes-too-small 38 0300"
  "row-bytes-huge 38 ffff"
  "last-row-negative 40 ffff"
)
for c in "${header_cases[@]}"; do
  read -r name offset hex <<<"$c"
  fresh
  patch "$offset" "$hex"
  menu_shot "$name" || continue
  same "$name" blank || fail "$name: a damaged header drew something"
done

# A header that announces more rows than the file holds: the rows that are
# there are drawn, then the drawing stops.
fresh
patch 40 ff7f
menu_shot rows-past-end && { same rows-past-end good || fail "rows-past-end: not the whole picture"; }
# Fewer rows announced than there are: only those.
fresh
patch 40 0a00
menu_shot eleven-rows && {
  same eleven-rows good && fail "eleven-rows: drew all the rows"
  same eleven-rows blank && fail "eleven-rows: drew nothing"
}
# A row record that claims to be wider than its bytes: only its bytes.
fresh
patch 42 ffff
menu_shot wide-row || true

# Any other size: the damaged-title box, which Enter closes with 0.
box_lines() {
  awk -F'\t' '$2 == "text" && $5 == 14 && ($4 == 110 || $4 == 135) { n++ } END { print n + 0 }' \
    "$work/trace"
}
size_cases=(
  "empty 0"
  "one-byte 1"
  "header-only 42"
  "one-short 30143"
  "one-long 30145"
  "doubled 60288"
)
for c in "${size_cases[@]}"; do
  read -r name size <<<"$c"
  fresh
  if [ "$size" -le 30144 ]; then
    head -c "$size" "$source/data/TITLE.VUD" >"$title"
  else
    head -c "$((size - 30144))" "$source/data/TITLE.VUD" >>"$title"
  fi
  status=0
  "$runner" --dir "$work/run" --trace "$work/trace" --keys "Enter" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { fail "$name: exit code $status"; cat "$work/out"; continue; }
  [ "$(box_lines)" -eq 2 ] || fail "$name: no damaged-title box"
done

# Cannot be opened at all (a folder of that name): the text-mode report.
rm -f "$title"
mkdir "$title"
status=0
"$runner" --dir "$work/run" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "title folder: exit code $status"
grep -q "^file TITLE.VUD not found$" "$work/out" || fail "title folder: no report: $(cat "$work/out")"

# A title that reports no length and cannot be read (a window on memory):
# the size test refuses it.
rmdir "$title"
ln -s /proc/self/mem "$title"
status=0
"$runner" --dir "$work/run" --trace "$work/trace" --keys "Enter" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "unreadable title: exit code $status"
[ "$(box_lines)" -eq 2 ] || fail "unreadable title: no damaged-title box"

passed "damaged title shapes: ok"
