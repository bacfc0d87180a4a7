#!/usr/bin/env bash
# khosob-vud: a screen-image file shown as a picture and made back from it is
# the same file, byte for byte; the shipped title is made from its picture.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
tool=$build/khosob-vud

# 3 x 2 pixels in six colours: rows of 4 + 2 bytes.
{
  printf '\x20QOR_*.FIG  save screen for  QOR '
  printf '\x00\x00\x00\x00\x00'
  printf '\x06\x00\x01\x00'                 # rowBytes 6, lastRow 1
  printf '\x02\x00\x00\x00\x01\x20'         # 0 1 2: colours 0, 1 / 2, (pad)
  printf '\x02\x00\x00\x00\xfe\xd0'         # 15 14 13
} >"$work/SMALL.VUD"
"$tool" show "$work/SMALL.VUD" "$work/small.png"
# Made under the title's name, a picture becomes a title's screen image.
mkdir "$work/again"
"$tool" make "$work/small.png" "$work/again/title.vud" 2>"$work/note"
cmp "$work/SMALL.VUD" "$work/again/title.vud" || { echo "the round trip changed the file"; exit 1; }
grep -q "30,144\|30144" "$work/note" || { echo "no note that a title must be 30,144 bytes"; exit 1; }

# The shipped title comes from its picture in data/src, and is accepted as it is.
"$tool" make "$source/data/src/title.png" "$work/TITLE.VUD" 2>"$work/note"
cmp "$source/data/TITLE.VUD" "$work/TITLE.VUD" || { echo "data/TITLE.VUD is not made from data/src/title.png"; exit 1; }
[ ! -s "$work/note" ] || { echo "a note for the title: $(cat "$work/note")"; exit 1; }

# Files it cannot show are refused with a message.
printf 'not a picture' >"$work/BAD.VUD"
status=0
"$tool" show "$work/BAD.VUD" "$work/bad.png" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q "khosob-vud: " "$work/err" || { echo "a bad file was not refused"; exit 1; }
head -c 48 "$work/SMALL.VUD" >"$work/CUT.VUD"  # the first row and no more
"$tool" show "$work/CUT.VUD" "$work/cut.png" 2>"$work/err"
grep -q "1 of its 2 rows" "$work/err" || { echo "no warning for a file that ends early"; exit 1; }
status=0
"$tool" frob a b 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "an unknown command gave $status"; exit 1; }
echo "vud tool: ok"
